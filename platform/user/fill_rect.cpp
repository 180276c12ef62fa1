// FillRect: a rectangle in one brush's colour, clipped to the bitmap.
#include "platform/gdi/batch.h"
#include "platform/user/user.h"

namespace sf {

using namespace gdi;

namespace {

// Brush handle values 1 .. 31 stand for the system colour brushes
// (COLOR_xxx + 1), as Windows lets FillRect take them. Real handles carry a
// generation of at least 1 in their high word, so they never fall in here.
constexpr uint32_t kLastSysColorBrush = kSystemColorCount;

// The ink of a brush; false when the handle is not a brush.
bool FillInk(HBRUSH brush, bool* hollow, Ink* ink) {
  *hollow = false;
  if (brush.value >= 1 && brush.value <= kLastSysColorBrush) {
    *ink = Ink::For(GetSysColor(static_cast<int>(brush.value) - 1));
    return true;
  }
  const Brush* b = FindBrush(brush);
  if (!b) return false;
  *hollow = b->hollow;
  *ink = Ink::For(b->color);
  return true;
}

}  // namespace

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  const DrawTarget target = FindTarget(hdc);
  bool hollow = false;
  Ink ink;
  if (!target.dc || !rect || !FillInk(brush, &hollow, &ink)) return 0;
  // A null brush and a DC without a surface paint nothing, successfully; a
  // reversed rectangle holds no pixel and paints nothing too.
  if (hollow || !target.bitmap) return 1;
  Draw(*target.bitmap, FillCall{rect->left, rect->top, rect->right, rect->bottom, ink, target.clip});
  return 1;
}

}  // namespace sf
