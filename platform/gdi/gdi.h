// The software GDI: the Windows GDI calls the system uses, by their Windows
// names and argument orders, drawing into 32-bit colour and 1-bit monochrome
// bitmaps held in memory.
//
// Every object lives in one handle table. A handle is a 32-bit value made of
// a slot index and the slot's generation; a handle that is stale, deleted or
// of the wrong type makes the call fail the way GDI fails (0, NULL or
// CLR_INVALID), and never reaches freed memory. Only the thread that uses the
// UI calls in, one call at a time, as on Windows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/base/color.h"
#include "platform/base/geometry.h"
#include "platform/gdi/gdi_api.h"

namespace sf {

using BOOL = int32_t;
using UINT = uint32_t;
using DWORD = uint32_t;
using LONG = int32_t;
using RECT = Rect;
using POINT = Point;
using SIZE = Size;

// ---------------------------------------------------------------------------
// Handles
// ---------------------------------------------------------------------------

// The kinds of object the handle table holds (USER's windows and icons live
// in the same table, so that one count covers every leak).
enum class ObjectKind : uint8_t { DC, Bitmap, Pen, Brush, Palette, Font, Icon, Window, Region, Count };
inline constexpr size_t kObjectKindCount = static_cast<size_t>(ObjectKind::Count);

struct HGDIOBJ {
  uint32_t value = 0;
  constexpr explicit operator bool() const { return value != 0; }
  friend constexpr bool operator==(HGDIOBJ, HGDIOBJ) = default;
};

// A handle of one kind. It converts to HGDIOBJ freely and back only
// explicitly, as the Windows handle types do.
template <ObjectKind K>
struct TypedHandle {
  uint32_t value = 0;
  constexpr TypedHandle() = default;
  constexpr explicit TypedHandle(uint32_t v) : value(v) {}
  constexpr explicit TypedHandle(HGDIOBJ h) : value(h.value) {}
  // NOLINTNEXTLINE(google-explicit-constructor): every typed handle is an HGDIOBJ, as on Windows.
  constexpr operator HGDIOBJ() const { return HGDIOBJ{value}; }
  constexpr explicit operator bool() const { return value != 0; }
  friend constexpr bool operator==(TypedHandle, TypedHandle) = default;
};

using HDC = TypedHandle<ObjectKind::DC>;
using HBITMAP = TypedHandle<ObjectKind::Bitmap>;
using HPEN = TypedHandle<ObjectKind::Pen>;
using HBRUSH = TypedHandle<ObjectKind::Brush>;
using HPALETTE = TypedHandle<ObjectKind::Palette>;
using HFONT = TypedHandle<ObjectKind::Font>;
using HICON = TypedHandle<ObjectKind::Icon>;
using HWND = TypedHandle<ObjectKind::Window>;
using HRGN = TypedHandle<ObjectKind::Region>;

// Live objects per kind, for leak checks. Stock objects are not counted.
using GdiObjectCounts = std::array<int, kObjectKindCount>;
SF_GDI_API GdiObjectCounts GdiLiveObjectCounts();
// How many objects the handle table holds at once (every kind together, as
// a session's GDI handles on Windows): creating one more fails.
inline constexpr int kGdiHandleCapacity = 0xFFFF;
SF_GDI_API int GdiLiveObjectCount(ObjectKind kind);

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------

inline constexpr int PS_SOLID = 0;
inline constexpr int PS_NULL = 5;

inline constexpr int WHITE_BRUSH = 0;
inline constexpr int BLACK_BRUSH = 4;
inline constexpr int NULL_BRUSH = 5;
inline constexpr int HOLLOW_BRUSH = NULL_BRUSH;
inline constexpr int WHITE_PEN = 6;
inline constexpr int BLACK_PEN = 7;
inline constexpr int NULL_PEN = 8;
inline constexpr int DEFAULT_PALETTE = 15;
inline constexpr int DEFAULT_GUI_FONT = 17;

inline constexpr int OBJ_PEN = 1;
inline constexpr int OBJ_BRUSH = 2;
inline constexpr int OBJ_DC = 3;
inline constexpr int OBJ_PAL = 5;
inline constexpr int OBJ_FONT = 6;
inline constexpr int OBJ_BITMAP = 7;
inline constexpr int OBJ_REGION = 8;
inline constexpr int OBJ_MEMDC = 10;

inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

// Ternary raster operations (the high word is the operation index, the low
// word GDI's encoding of it, which nothing here interprets).
inline constexpr DWORD SRCCOPY = 0x00CC0020;
inline constexpr DWORD SRCPAINT = 0x00EE0086;
inline constexpr DWORD SRCAND = 0x008800C6;
inline constexpr DWORD SRCINVERT = 0x00660046;
inline constexpr DWORD SRCERASE = 0x00440328;
inline constexpr DWORD NOTSRCCOPY = 0x00330008;
inline constexpr DWORD NOTSRCERASE = 0x001100A6;
inline constexpr DWORD MERGECOPY = 0x00C000CA;
inline constexpr DWORD MERGEPAINT = 0x00BB0226;
inline constexpr DWORD PATCOPY = 0x00F00021;
inline constexpr DWORD PATPAINT = 0x00FB0A09;
inline constexpr DWORD PATINVERT = 0x005A0049;
inline constexpr DWORD DSTINVERT = 0x00550009;
inline constexpr DWORD BLACKNESS = 0x00000042;
inline constexpr DWORD WHITENESS = 0x00FF0062;
// Destination AND NOT source.
inline constexpr DWORD DSna = 0x00220326;

// ---------------------------------------------------------------------------
// Structures
// ---------------------------------------------------------------------------

struct BITMAP {
  LONG bmType = 0;
  LONG bmWidth = 0;
  LONG bmHeight = 0;
  LONG bmWidthBytes = 0;
  uint16_t bmPlanes = 0;
  uint16_t bmBitsPixel = 0;
  void* bmBits = nullptr;
};

struct LOGPEN {
  UINT lopnStyle = 0;
  POINT lopnWidth{};
  COLORREF lopnColor{};
};

// ---------------------------------------------------------------------------
// Device contexts
// ---------------------------------------------------------------------------

// A memory DC compatible with hdc (or with the screen for a null hdc). It
// starts with GDI's defaults: a 1 x 1 monochrome bitmap, the black pen, the
// white brush, the default palette and font, white background, black text,
// opaque background mode and the current position at (0, 0).
SF_GDI_API HDC CreateCompatibleDC(HDC hdc);
SF_GDI_API BOOL DeleteDC(HDC hdc);

// Selects a bitmap, pen, brush or font and returns the one selected before,
// or a null handle on failure (a bitmap already selected into another DC, or
// one whose format the DC cannot take). Palettes go through SelectPalette.
SF_GDI_API HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj);
SF_GDI_API HGDIOBJ GetCurrentObject(HDC hdc, UINT type);
SF_GDI_API HGDIOBJ GetStockObject(int index);
// Deletes a pen, brush, bitmap, font or palette. Fails (returns 0) and keeps
// the object while it is selected into a DC. Stock objects are never deleted.
SF_GDI_API BOOL DeleteObject(HGDIOBJ obj);
// OBJ_PEN, OBJ_BRUSH, OBJ_MEMDC, ... or 0 for an invalid handle.
SF_GDI_API DWORD GetObjectType(HGDIOBJ obj);
// For a bitmap fills BITMAP (bmBits stays null); for a pen LOGPEN. Returns
// the bytes written, 0 on failure.
SF_GDI_API int GetObject(HGDIOBJ obj, int size, void* out);

SF_GDI_API COLORREF GetBkColor(HDC hdc);
SF_GDI_API COLORREF SetBkColor(HDC hdc, COLORREF color);
SF_GDI_API COLORREF GetTextColor(HDC hdc);
SF_GDI_API COLORREF SetTextColor(HDC hdc, COLORREF color);
SF_GDI_API int GetBkMode(HDC hdc);
SF_GDI_API int SetBkMode(HDC hdc, int mode);

// ---------------------------------------------------------------------------
// Bitmaps
// ---------------------------------------------------------------------------

// A bitmap of the format of the bitmap selected in hdc: 32-bit colour for a
// screen or window DC and for a memory DC holding a colour bitmap, 1-bit for
// a memory DC still holding its default monochrome bitmap. New pixels are
// black (0). Sizes of 0 give the 1 x 1 stock monochrome bitmap's format.
SF_GDI_API HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy);
// planes must be 1 and bitCount 1 or 32. bits, if given, holds rows in GDI's
// device layout: 32-bit pixels 0x00RRGGBB, or monochrome rows padded to a
// multiple of 16 bits, most significant bit first.
SF_GDI_API HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitCount, const void* bits);
// Whole-bitmap access in the same device layout.
SF_GDI_API LONG GetBitmapBits(HBITMAP bitmap, LONG size, void* bits);
SF_GDI_API LONG SetBitmapBits(HBITMAP bitmap, DWORD size, const void* bits);

// ---------------------------------------------------------------------------
// Pens, brushes, palettes
// ---------------------------------------------------------------------------

// A solid (or null) cosmetic pen. Every width draws one pixel wide.
SF_GDI_API HPEN CreatePen(int style, int width, COLORREF color);
SF_GDI_API HBRUSH CreateSolidBrush(COLORREF color);

// Palettes are real objects, so that their ownership is checked; on our
// true-colour display realising one changes nothing.
SF_GDI_API HPALETTE CreateHalftonePalette(HDC hdc);
SF_GDI_API HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL forceBackground);
SF_GDI_API UINT RealizePalette(HDC hdc);

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------

// CLR_INVALID outside the bitmap or the clip rectangle.
SF_GDI_API COLORREF GetPixel(HDC hdc, int x, int y);
// No effect outside the bitmap or the clip rectangle.
SF_GDI_API BOOL SetPixelV(HDC hdc, int x, int y, COLORREF color);

SF_GDI_API BOOL MoveToEx(HDC hdc, int x, int y, POINT* previous);
// Draws from the current position to (x, y) with the selected pen, leaving
// out the end point, and moves the current position there.
SF_GDI_API BOOL LineTo(HDC hdc, int x, int y);

// The box is left <= x < right, top <= y < bottom (given in either order).
// The pen outlines it on its inside; the brush fills the rest.
SF_GDI_API BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
// The ellipse inscribed in the box, outlined by the pen on its inside and
// filled with the brush.
SF_GDI_API BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom);

// Any of the 256 ternary raster operations, with the destination DC's brush
// as the pattern (the null brush counts as pattern 0). A colour source into
// a monochrome destination gives 1 where it has the source DC's background
// colour; a monochrome source into a colour destination gives the
// destination DC's background colour for 1 and its text colour for 0. Only
// pixels inside both bitmaps change; a negative extent reaches back from
// its origin. src is not read (and may be null) when the operation has no
// source. Fails with 0, drawing nothing, for a DC that cannot be found. The
// destination DC's clip rectangle limits what changes; the source DC's
// does not limit what is read.
SF_GDI_API BOOL BitBlt(HDC dst, int x, int y, int cx, int cy, HDC src, int x1, int y1, DWORD rop);
// BitBlt without a source: the operations of the pattern (the DC's brush)
// and the destination alone, PATCOPY filling the box with the brush.
SF_GDI_API BOOL PatBlt(HDC hdc, int x, int y, int cx, int cy, DWORD rop);
// Nearest-neighbour stretch (COLORONCOLOR) with the same rules; opposite
// signs of the two widths or heights mirror the image. Equal sizes give
// BitBlt's result; an empty source rectangle fails when the operation
// reads the source.
SF_GDI_API BOOL StretchBlt(HDC dst, int xDst, int yDst, int wDst, int hDst, HDC src, int xSrc, int ySrc, int wSrc,
                           int hSrc, DWORD rop);

// ---------------------------------------------------------------------------
// Clipping
// ---------------------------------------------------------------------------

// A DC with a clip rectangle draws only inside it: pixels, lines, shapes,
// blits into the DC, text, FillRect and DrawIcon leave every pixel outside
// as it was. A new DC has none. Regions are rectangles. The calls return the
// clip's complexity: NULLREGION when it holds no pixel, SIMPLEREGION
// otherwise, and ERROR (drawing nothing changed) for a handle that is not a
// live DC or region.
inline constexpr int ERROR = 0;
inline constexpr int NULLREGION = 1;
inline constexpr int SIMPLEREGION = 2;

// The rectangle left <= x < right, top <= y < bottom (given in either order)
// as a region; DeleteObject frees it.
SF_GDI_API HRGN CreateRectRgn(int left, int top, int right, int bottom);
// Makes the clip a copy of the region (the caller keeps the region), or
// removes the clip for a null region.
SF_GDI_API int SelectClipRgn(HDC hdc, HRGN region);
// Narrows the clip to its intersection with the rectangle (given in either
// order); without a clip the rectangle becomes the clip.
SF_GDI_API int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);

// Drawing calls may be held back and carried out together; anything that
// reads or writes the pixels carries them out first, so no caller needs
// this. It carries them out now and returns nonzero.
SF_GDI_API BOOL GdiFlush();

}  // namespace sf
