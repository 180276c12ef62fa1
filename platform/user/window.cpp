// Windows: creation and destruction, position and size, visibility, and the
// device contexts that GetDC hands out.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "platform/user/window_objects.h"

namespace sf {

using namespace gdi;

namespace {

// Larger windows are refused: their image alone would take a gigabyte.
constexpr int32_t kMaxWindowSide = 16384;
constexpr uint32_t kWhitePixel = 0x00FFFFFF;

// The window rectangle for a position and size, sizes clamped to 0 as
// Windows clamps them; false when a side is too long or the far edge would
// leave the 32-bit plane.
bool WindowRect(int x, int y, int cx, int cy, Rect* rect) {
  cx = std::max(cx, 0);
  cy = std::max(cy, 0);
  if (cx > kMaxWindowSide || cy > kMaxWindowSide) return false;
  const int64_t right = int64_t{x} + cx;
  const int64_t bottom = int64_t{y} + cy;
  if (right > std::numeric_limits<int32_t>::max() || bottom > std::numeric_limits<int32_t>::max()) return false;
  *rect = Rect{x, y, static_cast<int32_t>(right), static_cast<int32_t>(bottom)};
  return true;
}

// A white 32-bit image; null for an empty size, which has no image.
HBITMAP NewImage(int32_t cx, int32_t cy) {
  if (cx <= 0 || cy <= 0) return {};
  return CreateFilledBitmap(cx, cy, kWhitePixel);
}

// Deletes an image the window owns. It is only ever selected into the
// window's DC, which has let go of it by now; should a caller have put it
// into a memory DC after deleting the window's DC by hand, the window still
// takes it away, and that DC simply loses its surface.
void DeleteImage(HBITMAP image) {
  if (image && !DeleteObject(image)) Handles().Erase(image.value);
}

// Gives the window an image of the new size that keeps the old pixels at
// the top-left and is white elsewhere, and points the window's DC at it.
bool ResizeImage(Window& window, int32_t cx, int32_t cy) {
  const HBITMAP image = NewImage(cx, cy);
  if (cx > 0 && cy > 0 && !image) return false;
  const Bitmap* from = FindBitmap(window.image);
  Bitmap* to = FindBitmap(image);
  if (from && to) {
    const int32_t w = std::min(from->width, to->width);
    const int32_t h = std::min(from->height, to->height);
    for (int32_t y = 0; y < h; ++y) std::copy_n(from->Row(y), w, to->Row(y));
  }
  SetWindowDCSurface(window.dc, image);
  DeleteImage(window.image);
  window.image = image;
  return true;
}

// The window and all its descendants, every child after its parent.
std::vector<HWND> WindowTree(HWND root) {
  std::vector<HWND> tree{root};
  for (size_t i = 0; i < tree.size(); ++i)
    if (const Window* w = FindWindowObject(tree[i])) tree.insert(tree.end(), w->children.begin(), w->children.end());
  return tree;
}

void DestroyOne(HWND hwnd) {
  Window* w = FindWindowObject(hwnd);
  if (!w) return;
  ReleaseLockOf(hwnd);
  if (FindDC(w->dc)) DeleteDC(w->dc);
  DeleteImage(w->image);
  Handles().Erase(hwnd.value);
}

}  // namespace

HWND CreateWindowEx(HWND parent, int x, int y, int cx, int cy) {
  Window* parentWindow = nullptr;
  if (parent && !(parentWindow = FindWindowObject(parent))) return {};
  Rect rect;
  if (!WindowRect(x, y, cx, cy, &rect)) return {};
  const HBITMAP image = NewImage(rect.right - rect.left, rect.bottom - rect.top);
  if (!rect.IsEmpty() && !image) return {};

  auto object = std::make_unique<Window>();
  Window* window = object.get();
  window->parent = parent;
  window->rect = rect;
  window->image = image;
  const HWND hwnd{Handles().Insert(std::move(object))};
  if (!hwnd) {
    DeleteImage(image);
    return {};
  }
  window->dc = CreateWindowDC(hwnd.value, image);
  if (!window->dc) {
    DestroyOne(hwnd);
    return {};
  }
  if (parentWindow) parentWindow->children.push_back(hwnd);
  return hwnd;
}

BOOL DestroyWindow(HWND hwnd) {
  const Window* w = FindWindowObject(hwnd);
  if (!w) return 0;
  if (Window* parent = FindWindowObject(w->parent)) std::erase(parent->children, hwnd);
  // Children go first, as Windows destroys them before their parent.
  const std::vector<HWND> tree = WindowTree(hwnd);
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) DestroyOne(*it);
  return 1;
}

BOOL IsWindow(HWND hwnd) { return FindWindowObject(hwnd) ? 1 : 0; }

BOOL MoveWindow(HWND hwnd, int x, int y, int cx, int cy, BOOL /*repaint*/) {
  Window* w = FindWindowObject(hwnd);
  Rect rect;
  if (!w || !WindowRect(x, y, cx, cy, &rect)) return 0;
  const int32_t newWidth = rect.right - rect.left;
  const int32_t newHeight = rect.bottom - rect.top;
  if ((newWidth != w->Width() || newHeight != w->Height()) && !ResizeImage(*w, newWidth, newHeight)) return 0;
  w->rect = rect;
  return 1;
}

BOOL ShowWindow(HWND hwnd, BOOL visible) {
  Window* w = FindWindowObject(hwnd);
  if (!w) return 0;
  const bool wasVisible = w->visible;
  w->visible = visible != 0;
  return wasVisible ? 1 : 0;
}

BOOL IsWindowVisible(HWND hwnd) {
  // A window shows only while it and every ancestor are shown.
  const Window* w = FindWindowObject(hwnd);
  if (!w) return 0;
  for (; w; w = FindWindowObject(w->parent))
    if (!w->visible) return 0;
  return 1;
}

HWND GetParent(HWND hwnd) {
  const Window* w = FindWindowObject(hwnd);
  return w ? w->parent : HWND{};
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
  const Window* w = FindWindowObject(hwnd);
  if (!w || !rect) return 0;
  *rect = Rect{0, 0, w->Width(), w->Height()};
  return 1;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
  const Window* w = FindWindowObject(hwnd);
  if (!w || !rect) return 0;
  *rect = w->rect;
  return 1;
}

HDC GetDC(HWND hwnd) {
  if (!hwnd) return CreateScreenDC();
  const Window* w = FindWindowObject(hwnd);
  return w ? w->dc : HDC{};
}

int ReleaseDC(HWND hwnd, HDC hdc) {
  if (hwnd) {
    const Window* w = FindWindowObject(hwnd);
    return w && w->dc == hdc ? 1 : 0;
  }
  // Only a screen DC that GetDC(0) handed out is freed here; memory and
  // window DCs are not ReleaseDC's to delete.
  const DeviceContext* dc = FindDC(hdc);
  if (!dc || dc->type != DcType::Screen) return 0;
  return DeleteDC(hdc) ? 1 : 0;
}

HBITMAP GetWindowImage(HWND hwnd) {
  const Window* w = FindWindowObject(hwnd);
  return w ? w->image : HBITMAP{};
}

// One copy of the pixels, straight into the new bitmap.
HBITMAP CopyWindowImage(HWND hwnd) {
  const HBITMAP image = GetWindowImage(hwnd);
  return image ? gdi::CreateBitmapCopy(image) : HBITMAP{};
}

}  // namespace sf
