// The sf:: USER calls over user32, but for windows (window.cpp): system
// colours, FillRect, DrawTextA, icons, metrics and the window-update lock.
#include "platform/user/user.h"

#include <vector>

#include "platform/win32/gdi/object_counts.h"
#include "platform/win32/windows_api.h"

namespace sf {

using win32::FromNative;
using win32::Native;

namespace {

::HDC N(HDC h) { return Native<::HDC>(h); }
::RECT N(const RECT& r) { return ::RECT{r.left, r.top, r.right, r.bottom}; }
RECT FromNativeRect(const ::RECT& r) {
  return RECT{static_cast<int32_t>(r.left), static_cast<int32_t>(r.top), static_cast<int32_t>(r.right),
              static_cast<int32_t>(r.bottom)};
}

// The window that LockWindowUpdate gave the lock to, as the platform does
// not say.
HWND& LockedWindow() {
  static HWND locked{};
  return locked;
}

}  // namespace

COLORREF GetSysColor(int index) { return Rgb{static_cast<uint32_t>(::GetSysColor(index))}; }

BOOL SetSysColors(int count, const int* indices, const COLORREF* colors) {
  if (count < 0 || (count > 0 && (!indices || !colors))) return 0;
  std::vector<::COLORREF> native(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) native[static_cast<size_t>(i)] = colors[i].value;
  return ::SetSysColors(count, indices, native.data());
}

BOOL LockWindowUpdate(HWND hwnd) {
  const BOOL ok = ::LockWindowUpdate(Native<::HWND>(hwnd));
  if (ok) LockedWindow() = hwnd;
  return ok;
}

HWND GetLockedWindow() { return LockedWindow(); }

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  if (!rect) return 0;
  const ::RECT native = N(*rect);
  return ::FillRect(N(hdc), &native, Native<::HBRUSH>(brush));
}

int GetSystemMetrics(int index) { return ::GetSystemMetrics(index); }

HICON CreateIconIndirect(const ICONINFO* info) {
  if (!info) return HICON{};
  ::ICONINFO native{info->fIcon, info->xHotspot, info->yHotspot, Native<::HBITMAP>(info->hbmMask),
                    Native<::HBITMAP>(info->hbmColor)};
  const HICON icon = FromNative<HICON>(::CreateIconIndirect(&native));
  if (icon) win32::CountCreated(ObjectKind::Icon);
  return icon;
}

BOOL GetIconInfo(HICON icon, ICONINFO* info) {
  if (!info) return 0;
  ::ICONINFO native{};
  if (!::GetIconInfo(Native<::HICON>(icon), &native)) return 0;
  *info = ICONINFO{native.fIcon, static_cast<DWORD>(native.xHotspot), static_cast<DWORD>(native.yHotspot),
                   FromNative<HBITMAP>(native.hbmMask), FromNative<HBITMAP>(native.hbmColor)};
  // The copies are the caller's to delete.
  win32::CountCreated(ObjectKind::Bitmap, (native.hbmMask ? 1 : 0) + (native.hbmColor ? 1 : 0));
  return 1;
}

BOOL DestroyIcon(HICON icon) {
  const BOOL ok = ::DestroyIcon(Native<::HICON>(icon));
  if (ok) win32::CountReleased(ObjectKind::Icon);
  return ok;
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) { return ::DrawIcon(N(hdc), x, y, Native<::HICON>(icon)); }

// Text draws its glyphs only, as the sf:: API promises: the run time's
// picture boxes draw text transparently.
int DrawTextA(HDC hdc, const char* text, int count, RECT* rect, UINT format) {
  if (!rect || (!text && count != 0)) return 0;
  ::RECT native = N(*rect);
  const int previous = ::SetBkMode(N(hdc), TRANSPARENT);
  const int height = ::DrawTextA(N(hdc), text ? text : "", count, &native, format);
  if (previous) ::SetBkMode(N(hdc), previous);
  *rect = FromNativeRect(native);
  return height;
}

}  // namespace sf
