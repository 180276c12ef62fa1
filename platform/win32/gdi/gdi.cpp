// The sf:: GDI API over the real platform's gdi32: every call goes to the
// call of the same name, with the handles and structures converted.
#include "platform/gdi/gdi.h"

#include "platform/win32/gdi/object_counts.h"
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

GdiObjectCounts& LiveCounts() {
  static GdiObjectCounts counts{};
  return counts;
}

// A handle the call made, counted when there is one.
template <class Handle>
Handle Counted(ObjectKind kind, Handle handle) {
  if (handle) win32::CountCreated(kind);
  return handle;
}

}  // namespace

namespace win32 {

void CountCreated(ObjectKind kind, int count) { LiveCounts()[static_cast<size_t>(kind)] += count; }
void CountReleased(ObjectKind kind) { --LiveCounts()[static_cast<size_t>(kind)]; }

bool KindOfObject(HGDIOBJ object, ObjectKind* kind) {
  // A stock object is never counted, nor deleted.
  for (int stock = WHITE_BRUSH; stock <= DEFAULT_GUI_FONT; ++stock)
    if (::GetStockObject(stock) == N(object)) return false;
  switch (::GetObjectType(N(object))) {
    case OBJ_PEN: *kind = ObjectKind::Pen; return true;
    case OBJ_BRUSH: *kind = ObjectKind::Brush; return true;
    case OBJ_BITMAP: *kind = ObjectKind::Bitmap; return true;
    case OBJ_PAL: *kind = ObjectKind::Palette; return true;
    case OBJ_FONT: *kind = ObjectKind::Font; return true;
    case OBJ_REGION: *kind = ObjectKind::Region; return true;
    case OBJ_DC:
    case OBJ_MEMDC: *kind = ObjectKind::DC; return true;
    default: return false;
  }
}

}  // namespace win32

GdiObjectCounts GdiLiveObjectCounts() { return LiveCounts(); }
int GdiLiveObjectCount(ObjectKind kind) { return LiveCounts()[static_cast<size_t>(kind)]; }

// ---------------------------------------------------------------------------
// Device contexts
// ---------------------------------------------------------------------------

HDC CreateCompatibleDC(HDC hdc) { return Counted(ObjectKind::DC, FromNative<HDC>(::CreateCompatibleDC(N(hdc)))); }

BOOL DeleteDC(HDC hdc) {
  const BOOL ok = ::DeleteDC(N(hdc));
  if (ok) win32::CountReleased(ObjectKind::DC);
  return ok;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj) { return FromNativeObject(::SelectObject(N(hdc), N(obj))); }
HGDIOBJ GetCurrentObject(HDC hdc, UINT type) { return FromNativeObject(::GetCurrentObject(N(hdc), type)); }
HGDIOBJ GetStockObject(int index) { return FromNativeObject(::GetStockObject(index)); }
BOOL DeleteObject(HGDIOBJ obj) {
  ObjectKind kind{};
  const bool counted = win32::KindOfObject(obj, &kind);
  const BOOL ok = ::DeleteObject(N(obj));
  if (ok && counted) win32::CountReleased(kind);
  return ok;
}
DWORD GetObjectType(HGDIOBJ obj) { return static_cast<DWORD>(::GetObjectType(N(obj))); }

int GetObject(HGDIOBJ obj, int size, void* out) {
  if (!out) return 0;
  switch (::GetObjectType(N(obj))) {
    case OBJ_BITMAP: {
      ::BITMAP native{};
      if (size < static_cast<int>(sizeof(BITMAP)) || !::GetObjectW(N(obj), sizeof native, &native)) return 0;
      *static_cast<BITMAP*>(out) = BITMAP{native.bmType,   native.bmWidth,     native.bmHeight, native.bmWidthBytes,
                                          native.bmPlanes, native.bmBitsPixel, nullptr};
      return sizeof(BITMAP);
    }
    case OBJ_PEN: {
      ::LOGPEN native{};
      if (size < static_cast<int>(sizeof(LOGPEN)) || !::GetObjectW(N(obj), sizeof native, &native)) return 0;
      *static_cast<LOGPEN*>(out) =
          LOGPEN{native.lopnStyle, POINT{native.lopnWidth.x, native.lopnWidth.y}, FromNativeColor(native.lopnColor)};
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
  return Counted(ObjectKind::Bitmap, FromNative<HBITMAP>(::CreateCompatibleBitmap(N(hdc), cx, cy)));
}
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitCount, const void* bits) {
  return Counted(ObjectKind::Bitmap, FromNative<HBITMAP>(::CreateBitmap(width, height, planes, bitCount, bits)));
}
LONG GetBitmapBits(HBITMAP bitmap, LONG size, void* bits) { return ::GetBitmapBits(N(bitmap), size, bits); }
LONG SetBitmapBits(HBITMAP bitmap, DWORD size, const void* bits) { return ::SetBitmapBits(N(bitmap), size, bits); }

// ---------------------------------------------------------------------------
// Pens, brushes, palettes
// ---------------------------------------------------------------------------

HPEN CreatePen(int style, int width, COLORREF color) {
  return Counted(ObjectKind::Pen, FromNative<HPEN>(::CreatePen(style, width, N(color))));
}
HBRUSH CreateSolidBrush(COLORREF color) {
  return Counted(ObjectKind::Brush, FromNative<HBRUSH>(::CreateSolidBrush(N(color))));
}
HPALETTE CreateHalftonePalette(HDC hdc) {
  return Counted(ObjectKind::Palette, FromNative<HPALETTE>(::CreateHalftonePalette(N(hdc))));
}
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

BOOL PatBlt(HDC hdc, int x, int y, int cx, int cy, DWORD rop) { return ::PatBlt(N(hdc), x, y, cx, cy, rop); }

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
  return Counted(ObjectKind::Region, FromNative<HRGN>(::CreateRectRgn(left, top, right, bottom)));
}
int SelectClipRgn(HDC hdc, HRGN region) { return ::SelectClipRgn(N(hdc), N(region)); }
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
  return ::IntersectClipRect(N(hdc), left, top, right, bottom);
}

BOOL GdiFlush() { return ::GdiFlush(); }

}  // namespace sf
