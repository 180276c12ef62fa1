// USER's objects in the GDI handle table (internal to platform/).
//
// A window lives in the same handle table as the GDI objects, so that the
// leak counts cover windows too and a destroyed window's handle stops
// resolving the way a deleted pen's does.
#pragma once

#include <vector>

#include "platform/gdi/objects.h"
#include "platform/user/user.h"

namespace sf::gdi {

// A window without a frame: its rectangle is its client area. It owns its
// retained image and its device context, which draws into that image. A
// window of zero width or height has neither image nor surface, only a DC
// that draws nowhere.
struct Window final : GdiObject {
  Window() : GdiObject(ObjectKind::Window) {}
  HWND parent{};
  std::vector<HWND> children;
  Rect rect{};  // in the parent's client coordinates
  bool visible = false;
  HBITMAP image{};
  HDC dc{};

  int32_t Width() const { return rect.right - rect.left; }
  int32_t Height() const { return rect.bottom - rect.top; }
};

inline Window* FindWindowObject(HWND h) { return Handles().Find<Window>(h.value, ObjectKind::Window); }

// Called by DestroyWindow: a window that goes away gives up the update lock
// if it holds it.
void ReleaseLockOf(HWND hwnd);

}  // namespace sf::gdi
