// The sf:: GDI API over the real platform's gdi32: every call goes to the
// call of the same name, with the handles and structures converted.
#include "platform/gdi/gdi.h"

#include "platform/win32/windows_api.h"

namespace sf {

using win32::FromNative;
using win32::Native;

namespace {

::HDC N(HDC h) { return Native<::HDC>(h); }
::HGDIOBJ N(HGDIOBJ h) { return static_cast<::HGDIOBJ>(win32::Widen(h.value)); }
::HBITMAP N(HBITMAP h) { return Native<::HBITMAP>(h); }
::HPALETTE N(HPALETTE h) { return Native<::HPALETTE>(h); }
::HRGN N(HRGN h) { return Native<::HRGN>(h); }
::COLORREF N(COLORREF c) { return c.value; }
COLORREF FromNativeColor(::COLORREF c) { return Rgb{static_cast<uint32_t>(c)}; }
HGDIOBJ FromNativeObject(::HGDIOBJ h) { return HGDIOBJ{win32::Narrow(h)}; }

}  // namespace

// The real platform counts GDI objects per process, not per kind: every
// kind reads the process's total, so that a count that changes is a leak
// of some kind.
GdiObjectCounts GdiLiveObjectCounts() {
  GdiObjectCounts counts{};
  counts.fill(static_cast<int>(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS)));
  return counts;
}

int GdiLiveObjectCount(ObjectKind /*kind*/) {
  return static_cast<int>(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS));
}

// ---------------------------------------------------------------------------
// Device contexts
// ---------------------------------------------------------------------------

HDC CreateCompatibleDC(HDC hdc) { return FromNative<HDC>(::CreateCompatibleDC(N(hdc))); }
BOOL DeleteDC(HDC hdc) { return ::DeleteDC(N(hdc)); }

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj) { return FromNativeObject(::SelectObject(N(hdc), N(obj))); }
HGDIOBJ GetCurrentObject(HDC hdc, UINT type) { return FromNativeObject(::GetCurrentObject(N(hdc), type)); }
HGDIOBJ GetStockObject(int index) { return FromNativeObject(::GetStockObject(index)); }
BOOL DeleteObject(HGDIOBJ obj) { return ::DeleteObject(N(obj)); }
DWORD GetObjectType(HGDIOBJ obj) { return static_cast<DWORD>(::GetObjectType(N(obj))); }

int GetObject(HGDIOBJ obj, int size, void* out) {
  if (!out) return 0;
  switch (::GetObjectType(N(obj))) {
    case OBJ_BITMAP: {
      ::BITMAP native{};
      if (size < static_cast<int>(sizeof(BITMAP)) || !::GetObjectW(N(obj), sizeof native, &native)) return 0;
      *static_cast<BITMAP*>(out) = BITMAP{native.bmType,     native.bmWidth,  native.bmHeight, native.bmWidthBytes,
                                          native.bmPlanes,   native.bmBitsPixel, nullptr};
      return sizeof(BITMAP);
    }
    case OBJ_PEN: {
      ::LOGPEN native{};
      if (size < static_cast<int>(sizeof(LOGPEN)) || !::GetObjectW(N(obj), sizeof native, &native)) return 0;
      *static_cast<LOGPEN*>(out) = LOGPEN{native.lopnStyle, POINT{native.lopnWidth.x, native.lopnWidth.y},
                                          FromNativeColor(native.lopnColor)};
      return sizeof(LOGPEN);
    }
    default: return 0;
  }
}

COLORREF GetBkColor(HDC hdc) { return FromNativeColor(::GetBkColor(N(hdc))); }
COLORREF SetBkColor(HDC hdc, COLORREF color) { return FromNativeColor(::SetBkColor(N(hdc), N(color))); }
COLORREF GetTextColor(HDC hdc) { return FromNativeColor(::GetTextColor(N(hdc))); }
COLORREF SetTextColor(HDC hdc, COLORREF color) { return FromNativeColor(::SetTextColor(N(hdc), N(color))); }
int GetBkMode(HDC hdc) { return ::GetBkMode(N(hdc)); }
int SetBkMode(HDC hdc, int mode) { return ::SetBkMode(N(hdc), mode); }

// ---------------------------------------------------------------------------
// Bitmaps
// ---------------------------------------------------------------------------

HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy) {
  return FromNative<HBITMAP>(::CreateCompatibleBitmap(N(hdc), cx, cy));
}
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitCount, const void* bits) {
  return FromNative<HBITMAP>(::CreateBitmap(width, height, planes, bitCount, bits));
}
LONG GetBitmapBits(HBITMAP bitmap, LONG size, void* bits) { return ::GetBitmapBits(N(bitmap), size, bits); }
LONG SetBitmapBits(HBITMAP bitmap, DWORD size, const void* bits) { return ::SetBitmapBits(N(bitmap), size, bits); }

// ---------------------------------------------------------------------------
// Pens, brushes, palettes
// ---------------------------------------------------------------------------

HPEN CreatePen(int style, int width, COLORREF color) { return FromNative<HPEN>(::CreatePen(style, width, N(color))); }
HBRUSH CreateSolidBrush(COLORREF color) { return FromNative<HBRUSH>(::CreateSolidBrush(N(color))); }
HPALETTE CreateHalftonePalette(HDC hdc) { return FromNative<HPALETTE>(::CreateHalftonePalette(N(hdc))); }
HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL forceBackground) {
  return FromNative<HPALETTE>(::SelectPalette(N(hdc), N(palette), forceBackground));
}
UINT RealizePalette(HDC hdc) { return ::RealizePalette(N(hdc)); }

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------

COLORREF GetPixel(HDC hdc, int x, int y) { return FromNativeColor(::GetPixel(N(hdc), x, y)); }
BOOL SetPixelV(HDC hdc, int x, int y, COLORREF color) { return ::SetPixelV(N(hdc), x, y, N(color)); }

BOOL MoveToEx(HDC hdc, int x, int y, POINT* previous) {
  ::POINT native{};
  const BOOL ok = ::MoveToEx(N(hdc), x, y, &native);
  if (ok && previous) *previous = POINT{native.x, native.y};
  return ok;
}
BOOL LineTo(HDC hdc, int x, int y) { return ::LineTo(N(hdc), x, y); }
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  return ::Rectangle(N(hdc), left, top, right, bottom);
}
BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) { return ::Ellipse(N(hdc), left, top, right, bottom); }

BOOL BitBlt(HDC dst, int x, int y, int cx, int cy, HDC src, int x1, int y1, DWORD rop) {
  return ::BitBlt(N(dst), x, y, cx, cy, N(src), x1, y1, rop);
}

// The platform's stretches are nearest-neighbour: each destination pixel
// takes one source pixel, as the COLORONCOLOR mode does.
BOOL StretchBlt(HDC dst, int xDst, int yDst, int wDst, int hDst, HDC src, int xSrc, int ySrc, int wSrc, int hSrc,
                DWORD rop) {
  const int previous = ::SetStretchBltMode(N(dst), COLORONCOLOR);
  const BOOL ok = ::StretchBlt(N(dst), xDst, yDst, wDst, hDst, N(src), xSrc, ySrc, wSrc, hSrc, rop);
  if (previous) ::SetStretchBltMode(N(dst), previous);
  return ok;
}

// ---------------------------------------------------------------------------
// Clipping
// ---------------------------------------------------------------------------

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  return FromNative<HRGN>(::CreateRectRgn(left, top, right, bottom));
}
int SelectClipRgn(HDC hdc, HRGN region) { return ::SelectClipRgn(N(hdc), N(region)); }
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
  return ::IntersectClipRect(N(hdc), left, top, right, bottom);
}

BOOL GdiFlush() { return ::GdiFlush(); }

}  // namespace sf
