// USER: system colours, windows with a client area and a device context,
// the system-wide window-update lock, the screen DC, FillRect, icons and
// DrawTextA, by their Windows names.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/user/user_api.h"

namespace sf {

// ---------------------------------------------------------------------------
// System colours
// ---------------------------------------------------------------------------

inline constexpr int COLOR_SCROLLBAR = 0;
inline constexpr int COLOR_BACKGROUND = 1;
inline constexpr int COLOR_ACTIVECAPTION = 2;
inline constexpr int COLOR_INACTIVECAPTION = 3;
inline constexpr int COLOR_MENU = 4;
inline constexpr int COLOR_WINDOW = 5;
inline constexpr int COLOR_WINDOWFRAME = 6;
inline constexpr int COLOR_MENUTEXT = 7;
inline constexpr int COLOR_WINDOWTEXT = 8;
inline constexpr int COLOR_CAPTIONTEXT = 9;
inline constexpr int COLOR_ACTIVEBORDER = 10;
inline constexpr int COLOR_INACTIVEBORDER = 11;
inline constexpr int COLOR_APPWORKSPACE = 12;
inline constexpr int COLOR_HIGHLIGHT = 13;
inline constexpr int COLOR_HIGHLIGHTTEXT = 14;
inline constexpr int COLOR_BTNFACE = 15;
inline constexpr int COLOR_BTNSHADOW = 16;
inline constexpr int COLOR_GRAYTEXT = 17;
inline constexpr int COLOR_BTNTEXT = 18;
inline constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
inline constexpr int COLOR_BTNHIGHLIGHT = 20;
inline constexpr int COLOR_3DDKSHADOW = 21;
inline constexpr int COLOR_3DLIGHT = 22;
inline constexpr int COLOR_INFOTEXT = 23;
inline constexpr int COLOR_INFOBK = 24;
inline constexpr int COLOR_HOTLIGHT = 26;
inline constexpr int COLOR_GRADIENTACTIVECAPTION = 27;
inline constexpr int COLOR_GRADIENTINACTIVECAPTION = 28;
inline constexpr int COLOR_MENUHILIGHT = 29;
inline constexpr int COLOR_MENUBAR = 30;
inline constexpr int kSystemColorCount = 31;

// The colour of a system colour index in the current scheme; 0 for an index
// that names no system colour.
SF_USER_API COLORREF GetSysColor(int index);
// Changes entries of the current scheme (as the Windows call does).
SF_USER_API BOOL SetSysColors(int count, const int* indices, const COLORREF* colors);
// Puts the classic scheme back (button face 0xC0C0C0 and so on).
SF_USER_API void ResetSysColors();

// ---------------------------------------------------------------------------
// Windows
// ---------------------------------------------------------------------------

// A window with a client area of cx x cy pixels at (x, y) of its parent's
// client area (of the screen for a null parent). Its device context (GetDC)
// draws into the window's retained image, a 32-bit bitmap the size of the
// client area, which starts white. Our windows have no frame: the window is
// its client area.
SF_USER_API HWND CreateWindowEx(HWND parent, int x, int y, int cx, int cy);
SF_USER_API BOOL DestroyWindow(HWND hwnd);
SF_USER_API BOOL IsWindow(HWND hwnd);
// Moves and resizes. A new size gets a new retained image that keeps the old
// pixels at the top-left and is white elsewhere.
SF_USER_API BOOL MoveWindow(HWND hwnd, int x, int y, int cx, int cy, BOOL repaint);
SF_USER_API BOOL ShowWindow(HWND hwnd, BOOL visible);
SF_USER_API BOOL IsWindowVisible(HWND hwnd);
SF_USER_API HWND GetParent(HWND hwnd);
// (0, 0, width, height) of the client area; non-zero on success.
SF_USER_API BOOL GetClientRect(HWND hwnd, RECT* rect);
// The window's rectangle in its parent's client coordinates.
SF_USER_API BOOL GetWindowRect(HWND hwnd, RECT* rect);

// GetDC(0) hands out a new screen DC (1920 x 1080, true colour) that
// ReleaseDC(0, dc) frees. GetDC(hwnd) returns the window's own DC, which
// lives as long as the window; ReleaseDC of it does nothing.
SF_USER_API HDC GetDC(HWND hwnd);
SF_USER_API int ReleaseDC(HWND hwnd, HDC hdc);
// The window's retained image (the bitmap its DC draws into).
SF_USER_API HBITMAP GetWindowImage(HWND hwnd);
// A new colour bitmap holding a copy of that image, for the caller to
// delete; null for a window without one, or when there is no memory.
SF_USER_API HBITMAP CopyWindowImage(HWND hwnd);

// One window in the system can be locked at a time. Locking fails while
// another window is locked; NULL releases the lock.
SF_USER_API BOOL LockWindowUpdate(HWND hwnd);
SF_USER_API HWND GetLockedWindow();

// Fills left <= x < right, top <= y < bottom with the brush.
SF_USER_API int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);

// ---------------------------------------------------------------------------
// Icons
// ---------------------------------------------------------------------------

inline constexpr int SM_CXICON = 11;
inline constexpr int SM_CYICON = 12;
inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
SF_USER_API int GetSystemMetrics(int index);

struct ICONINFO {
  BOOL fIcon = 1;
  DWORD xHotspot = 0;
  DWORD yHotspot = 0;
  HBITMAP hbmMask{};   // monochrome AND mask, 1 = transparent
  HBITMAP hbmColor{};  // 32-bit colour image; non-zero top bytes are alpha
};

// Copies the two bitmaps into a new icon (the caller keeps and deletes them).
SF_USER_API HICON CreateIconIndirect(const ICONINFO* info);
// Fills info with new copies of the icon's bitmaps, which the caller deletes.
SF_USER_API BOOL GetIconInfo(HICON icon, ICONINFO* info);
SF_USER_API BOOL DestroyIcon(HICON icon);
// Draws the icon at (x, y) at the standard icon size, 32 x 32: through its
// AND mask (and XOR image), or blended by its alpha when it has one.
SF_USER_API BOOL DrawIcon(HDC hdc, int x, int y, HICON icon);

// ---------------------------------------------------------------------------
// Text
// ---------------------------------------------------------------------------

inline constexpr UINT DT_LEFT = 0x0;
inline constexpr UINT DT_TOP = 0x0;
inline constexpr UINT DT_CENTER = 0x1;
inline constexpr UINT DT_RIGHT = 0x2;
inline constexpr UINT DT_VCENTER = 0x4;
inline constexpr UINT DT_BOTTOM = 0x8;
inline constexpr UINT DT_WORDBREAK = 0x10;
inline constexpr UINT DT_SINGLELINE = 0x20;
inline constexpr UINT DT_EXPANDTABS = 0x40;
inline constexpr UINT DT_NOCLIP = 0x100;
inline constexpr UINT DT_CALCRECT = 0x400;
inline constexpr UINT DT_NOPREFIX = 0x800;

// Draws or measures text in the DC's font and text colour; returns the
// height of the text, 0 on failure. text is in the Windows-1252 code page;
// count -1 means up to the terminating zero.
SF_USER_API int DrawTextA(HDC hdc, const char* text, int count, RECT* rect, UINT format);

}  // namespace sf
