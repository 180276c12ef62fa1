// Windows of the sf:: API over user32: real windows that each keep a
// retained image, the persistent image of the run time's surfaces and
// picture boxes (AutoRedraw). The window's own DC (GetDC) is a memory DC
// holding that image, so drawing on it stays when the window is covered,
// hidden or not on screen at all; the window paints the image whenever the
// system asks it to.
//
// Windows that this layer did not make (a host's, passed to a Gradient's
// Draw) are the platform's own: GetDC and ReleaseDC pass through for them.
#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/user/user.h"
#include "platform/win32/gdi/object_counts.h"
#include "platform/win32/user/retained_window.h"
#include "platform/win32/windows_api.h"

namespace sf {

using win32::FromNative;
using win32::Narrow;
using win32::Native;
using win32::WindowMessageHandler;

namespace {

constexpr wchar_t kWindowClass[] = L"SheenframeRetainedWindow";
// Larger windows are refused, as the run time refuses them everywhere.
constexpr int kMaxWindowSide = 16384;

struct RetainedImage {
  ::HDC dc = nullptr;
  ::HBITMAP image = nullptr;
  ::HGDIOBJ previous = nullptr;  // the DC's own bitmap, selected back before the DC goes
  int width = 0;
  int height = 0;
  WindowMessageHandler handler;  // the maker's, for a framed window
};

std::unordered_map<uint32_t, RetainedImage>& Retained() {
  static std::unordered_map<uint32_t, RetainedImage> windows;
  return windows;
}

LRESULT CALLBACK RetainedWindowProc(::HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

RetainedImage* FindRetained(::HWND hwnd) {
  const auto it = Retained().find(Narrow(hwnd));
  return it == Retained().end() ? nullptr : &it->second;
}

HINSTANCE ThisModule() { return win32::ModuleOf(reinterpret_cast<const void*>(&RetainedWindowProc)); }

// A white image of the size, keeping the old image's pixels at the top-left.
bool ResizeImage(RetainedImage& retained, int width, int height) {
  ::HBITMAP image = nullptr;
  if (width > 0 && height > 0) {
    ::HDC screen = ::GetDC(nullptr);
    image = ::CreateCompatibleBitmap(screen, width, height);
    ::ReleaseDC(nullptr, screen);
    if (!image) return false;
  }
  const ::HGDIOBJ old = image ? ::SelectObject(retained.dc, image) : ::SelectObject(retained.dc, retained.previous);
  if (image) {
    ::PatBlt(retained.dc, 0, 0, width, height, WHITENESS);
    if (retained.image) {
      const ::HDC from = ::CreateCompatibleDC(retained.dc);
      const ::HGDIOBJ fromPrevious = ::SelectObject(from, retained.image);
      ::BitBlt(retained.dc, 0, 0, std::min(width, retained.width), std::min(height, retained.height), from, 0, 0,
               SRCCOPY);
      ::SelectObject(from, fromPrevious);
      ::DeleteDC(from);
    }
  }
  if (!retained.previous) retained.previous = old;
  if (retained.image) ::DeleteObject(retained.image);
  retained.image = image;
  retained.width = width;
  retained.height = height;
  return true;
}

void FreeRetained(::HWND hwnd) {
  RetainedImage* retained = FindRetained(hwnd);
  if (!retained) return;
  if (retained->previous) ::SelectObject(retained->dc, retained->previous);
  if (retained->image) ::DeleteObject(retained->image);
  ::DeleteDC(retained->dc);
  Retained().erase(Narrow(hwnd));
  win32::CountReleased(ObjectKind::Window);
}

// The class goes with the last window, so that the library can be unloaded
// and loaded again without a class left pointing into it. (A window being
// destroyed still holds its class: this runs once DestroyWindow returns.)
void UnregisterUnusedClass() {
  if (Retained().empty()) ::UnregisterClassW(kWindowClass, ThisModule());
}

void PaintRetained(::HWND hwnd) {
  PAINTSTRUCT paint{};
  const ::HDC dc = ::BeginPaint(hwnd, &paint);
  if (const RetainedImage* retained = FindRetained(hwnd); retained && retained->image)
    ::BitBlt(dc, 0, 0, retained->width, retained->height, retained->dc, 0, 0, SRCCOPY);
  ::EndPaint(hwnd, &paint);
}

LRESULT CALLBACK RetainedWindowProc(::HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (const RetainedImage* retained = FindRetained(hwnd); retained && retained->handler) {
    // A copy, which stays while it runs whatever becomes of the window's.
    const WindowMessageHandler handler = retained->handler;
    LRESULT result = 0;
    if (handler(hwnd, message, wParam, lParam, &result)) return result;
  }
  switch (message) {
    case WM_ERASEBKGND: return 1;  // the image covers the whole client area
    case WM_PAINT: PaintRetained(hwnd); return 0;
    case WM_SIZE:
      if (RetainedImage* retained = FindRetained(hwnd))
        ResizeImage(*retained, static_cast<int>(LOWORD(lParam)), static_cast<int>(HIWORD(lParam)));
      return 0;
    case WM_NCDESTROY: FreeRetained(hwnd); break;
    default: break;
  }
  return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

bool RegisterWindowClass() {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  if (::GetClassInfoExW(ThisModule(), kWindowClass, &wc)) return true;
  wc.lpfnWndProc = &RetainedWindowProc;
  wc.hInstance = ThisModule();
  wc.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.lpszClassName = kWindowClass;
  return ::RegisterClassExW(&wc) != 0;
}

// A retained window of the styles whose client area is clientWidth x
// clientHeight and whose whole window is `place` (in the parent's client
// coordinates, the screen's without one).
::HWND CreateRetained(DWORD style, DWORD exStyle, ::HWND parent, const ::RECT& place, int clientWidth, int clientHeight,
                      const wchar_t* title, WindowMessageHandler handler) {
  clientWidth = std::max(clientWidth, 0);
  clientHeight = std::max(clientHeight, 0);
  if (clientWidth > kMaxWindowSide || clientHeight > kMaxWindowSide || !RegisterWindowClass()) return nullptr;
  RetainedImage retained;
  retained.dc = ::CreateCompatibleDC(nullptr);
  if (!retained.dc || !ResizeImage(retained, clientWidth, clientHeight)) {
    if (retained.dc) ::DeleteDC(retained.dc);
    return nullptr;
  }
  retained.handler = std::move(handler);
  // The messages that creation sends find no image yet and need none: it
  // has the client area's size already.
  const ::HWND hwnd =
      ::CreateWindowExW(exStyle, kWindowClass, title, style, place.left, place.top, place.right - place.left,
                        place.bottom - place.top, parent, nullptr, ThisModule(), nullptr);
  if (!hwnd) {
    if (retained.previous) ::SelectObject(retained.dc, retained.previous);
    if (retained.image) ::DeleteObject(retained.image);
    ::DeleteDC(retained.dc);
    UnregisterUnusedClass();
    return nullptr;
  }
  Retained()[Narrow(hwnd)] = std::move(retained);
  win32::CountCreated(ObjectKind::Window);
  return hwnd;
}

}  // namespace

// A window of the parent's client area (or, without a parent, a hidden
// top-level window: a surface no container has placed does not show).
HWND CreateWindowEx(HWND parent, int x, int y, int cx, int cy) {
  cx = std::max(cx, 0);
  cy = std::max(cy, 0);
  const DWORD style = parent ? WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN : WS_POPUP | WS_CLIPCHILDREN;
  return FromNative<HWND>(
      CreateRetained(style, 0, Native<::HWND>(parent), ::RECT{x, y, x + cx, y + cy}, cx, cy, L"", {}));
}

namespace win32 {

::HWND CreateFramedWindow(const FramedWindowSpec& spec, WindowMessageHandler handler) {
  ::RECT place = spec.client;
  if (!::AdjustWindowRectEx(&place, spec.style, FALSE, spec.exStyle)) return nullptr;
  const ::HWND hwnd = CreateRetained(spec.style, spec.exStyle, spec.owner, place, spec.client.right - spec.client.left,
                                     spec.client.bottom - spec.client.top, spec.title, std::move(handler));
  if (!hwnd) return nullptr;
  // Where the system's frame turns out other than its own measure said,
  // the window is sized again so that the client area is what was asked.
  ::RECT client{};
  ::GetClientRect(hwnd, &client);
  const int wantWidth = spec.client.right - spec.client.left;
  const int wantHeight = spec.client.bottom - spec.client.top;
  if (client.right != wantWidth || client.bottom != wantHeight)
    ::SetWindowPos(hwnd, nullptr, 0, 0, place.right - place.left + wantWidth - client.right,
                   place.bottom - place.top + wantHeight - client.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return hwnd;
}

}  // namespace win32

BOOL DestroyWindow(HWND hwnd) {
  const BOOL ok = ::DestroyWindow(Native<::HWND>(hwnd));
  UnregisterUnusedClass();
  return ok;
}
BOOL IsWindow(HWND hwnd) { return ::IsWindow(Native<::HWND>(hwnd)); }

BOOL MoveWindow(HWND hwnd, int x, int y, int cx, int cy, BOOL repaint) {
  if (cx > kMaxWindowSide || cy > kMaxWindowSide) return 0;
  return ::MoveWindow(Native<::HWND>(hwnd), x, y, std::max(cx, 0), std::max(cy, 0), repaint);
}

BOOL ShowWindow(HWND hwnd, BOOL visible) {
  return ::ShowWindow(Native<::HWND>(hwnd), visible ? SW_SHOWNA : SW_HIDE) ? 1 : 0;
}

BOOL IsWindowVisible(HWND hwnd) { return ::IsWindowVisible(Native<::HWND>(hwnd)); }
HWND GetParent(HWND hwnd) { return FromNative<HWND>(::GetParent(Native<::HWND>(hwnd))); }

BOOL GetClientRect(HWND hwnd, RECT* rect) {
  ::RECT native{};
  if (!rect || !::GetClientRect(Native<::HWND>(hwnd), &native)) return 0;
  *rect = RECT{0, 0, static_cast<int32_t>(native.right), static_cast<int32_t>(native.bottom)};
  return 1;
}

// In the parent's client coordinates (the screen's for a top-level window).
BOOL GetWindowRect(HWND hwnd, RECT* rect) {
  ::RECT native{};
  const ::HWND window = Native<::HWND>(hwnd);
  if (!rect || !::GetWindowRect(window, &native)) return 0;
  if (const ::HWND parent = ::GetAncestor(window, GA_PARENT); parent && parent != ::GetDesktopWindow())
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<::POINT*>(&native), 2);
  *rect = RECT{static_cast<int32_t>(native.left), static_cast<int32_t>(native.top), static_cast<int32_t>(native.right),
               static_cast<int32_t>(native.bottom)};
  return 1;
}

HDC GetDC(HWND hwnd) {
  if (const RetainedImage* retained = FindRetained(Native<::HWND>(hwnd)); hwnd && retained)
    return FromNative<HDC>(retained->dc);
  const HDC dc = FromNative<HDC>(::GetDC(Native<::HWND>(hwnd)));
  if (dc && !hwnd) win32::CountCreated(ObjectKind::DC);  // the screen's, which ReleaseDC(0, dc) frees
  return dc;
}

int ReleaseDC(HWND hwnd, HDC hdc) {
  if (const RetainedImage* retained = FindRetained(Native<::HWND>(hwnd)); hwnd && retained)
    return retained->dc == Native<::HDC>(hdc) ? 1 : 0;
  const int released = ::ReleaseDC(Native<::HWND>(hwnd), Native<::HDC>(hdc));
  if (released && !hwnd) win32::CountReleased(ObjectKind::DC);
  return released;
}

HBITMAP GetWindowImage(HWND hwnd) {
  const RetainedImage* retained = FindRetained(Native<::HWND>(hwnd));
  return retained ? FromNative<HBITMAP>(retained->image) : HBITMAP{};
}

HBITMAP CopyWindowImage(HWND hwnd) {
  const HBITMAP image = GetWindowImage(hwnd);
  BITMAP info;
  if (!image || GetObject(image, sizeof info, &info) == 0) return HBITMAP{};
  std::vector<uint32_t> pixels(static_cast<size_t>(info.bmWidth) * static_cast<size_t>(info.bmHeight));
  const auto bytes = static_cast<LONG>(pixels.size() * sizeof(uint32_t));
  if (GetBitmapBits(image, bytes, pixels.data()) != bytes) return HBITMAP{};
  return CreateBitmap(info.bmWidth, info.bmHeight, 1, 32, pixels.data());
}

}  // namespace sf
