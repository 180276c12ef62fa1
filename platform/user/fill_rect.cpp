// FillRect: a rectangle in one brush's colour, through GDI's PatBlt.
#include <algorithm>
#include <cstdint>

#include "platform/gdi/gdi_owners.h"
#include "platform/user/user.h"

namespace sf {

namespace {

// Brush handle values 1 .. 31 stand for the system colour brushes
// (COLOR_xxx + 1), as Windows lets FillRect take them. Real handles carry a
// generation of at least 1 in their high word, so they never fall in here.
constexpr uint32_t kLastSysColorBrush = kSystemColorCount;

// A side of the rectangle brought within 2^30 of the origin. No surface
// reaches that far, so the pixels the box covers stay the same, and its
// width and height fit PatBlt's extents.
constexpr int32_t kFarthestSide = int32_t{1} << 30;
constexpr int32_t Near(int32_t side) { return std::clamp(side, -kFarthestSide, kFarthestSide - 1); }

}  // namespace

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  if (!rect) return 0;
  OwnedBrush sysColorBrush;
  if (brush.value >= 1 && brush.value <= kLastSysColorBrush) {
    sysColorBrush = OwnedBrush(CreateSolidBrush(GetSysColor(static_cast<int>(brush.value) - 1)));
    brush = sysColorBrush.get();
  }
  const DWORD dcType = GetObjectType(hdc);
  if ((dcType != OBJ_DC && dcType != OBJ_MEMDC) || GetObjectType(brush) != OBJ_BRUSH) return 0;
  // The null brush paints nothing, successfully; a reversed rectangle
  // holds no pixel and paints nothing too.
  if (brush == HBRUSH(GetStockObject(NULL_BRUSH)) || rect->right <= rect->left || rect->bottom <= rect->top) return 1;
  const int32_t left = Near(rect->left), top = Near(rect->top);
  const ScopedSelect select(hdc, brush);
  // A DC without a surface paints nothing, and FillRect still succeeds.
  PatBlt(hdc, left, top, Near(rect->right) - left, Near(rect->bottom) - top, PATCOPY);
  return 1;
}

}  // namespace sf
