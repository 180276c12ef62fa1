// The size of a window's client area, as the forms, picture boxes and user
// controls report it (internal to platform/runtime).
#pragma once

#include <cstdint>

#include "platform/user/user.h"

namespace sf::runtime {

// In pixels; 0 for a handle that is no window.
inline int32_t ClientWidth(HWND window) {
  RECT rc;
  return GetClientRect(window, &rc) ? rc.right : 0;
}

inline int32_t ClientHeight(HWND window) {
  RECT rc;
  return GetClientRect(window, &rc) ? rc.bottom : 0;
}

}  // namespace sf::runtime
