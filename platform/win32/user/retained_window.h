// The native layer's windows with a retained image (window.cpp) beyond
// the sf:: API: a top-level window with a frame of the system's around its
// retained client area, whose maker hears its messages first. The forms
// run time's dialogs are such windows. Internal to platform/win32.
#pragma once

#include <functional>

#include "platform/win32/windows_api.h"

namespace sf::win32 {

// Handles one message of the window before the window itself does: true
// when it has handled it, with the result in *result. It may not destroy
// the window.
using WindowMessageHandler =
    std::function<bool(::HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)>;

struct FramedWindowSpec {
  DWORD style = 0;
  DWORD exStyle = 0;
  ::HWND owner = nullptr;  // null: the desktop's
  const wchar_t* title = L"";
  // Its client area, in screen pixels.
  RECT client{};
};

// A hidden window with the system's frame for its styles around a client
// area of the given size and place, which shows its retained image and
// keeps it the size of the client area. Null when it cannot be made.
::HWND CreateFramedWindow(const FramedWindowSpec& spec, WindowMessageHandler handler);

}  // namespace sf::win32
