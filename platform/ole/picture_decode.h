// Decoding BMP and ICO data into GDI bitmaps and icons: the work behind
// LoadPicture.
//
// The decoders trust nothing in the data. Every read is checked against the
// data's size, every loop is bounded by the data or the image size, and any
// malformed, truncated or absurd picture raises AutomationError 481
// ("Invalid picture") before anything is created.
//
// Choices where files leave room:
// - Widths and heights must be 1 to 16384 pixels, and a picture may have at
//   most 2^26 pixels (8192 x 8192): an RLE or PNG file of a few bytes could
//   otherwise demand gigabytes.
// - A palette index beyond the palette's entries (biClrUsed, or 2^bpp) makes
//   the picture invalid; nothing is clamped. biClrUsed above 2^bpp is refused.
// - RLE runs and deltas that leave a row or the image are clipped; pixels an
//   RLE stream never writes are black, as in a fresh GDI bitmap. A stream
//   that ends before its end-of-bitmap escape is valid only if it already
//   finished the last row; one that ends inside a command is truncated.
// - The last row of an uncompressed image may omit its padding.
// - A bitmap has alpha only through a BI_BITFIELDS alpha mask (the larger
//   headers); the fourth byte of a 32-bit BI_RGB bitmap is reserved. An
//   icon's 32-bit image carries alpha there. Alpha that is 0 everywhere
//   counts as none.
// - From an icon file the image nearest 32 x 32 (sum of the width and
//   height differences) is taken, and among equally near ones the deepest
//   colour (from the image's own header), then the first. Every entry's data
//   must lie inside the file. PNG-compressed entries are decoded with libpng;
//   their AND mask is where alpha is 0.
// - Icon images are bottom-up DIBs, BI_RGB or BI_BITFIELDS, of 1 to 32 bits,
//   with their AND mask after the colour image.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/ole/ole_decode_api.h"
#include "platform/user/user.h"

namespace sf {

// A decoded picture, top row first.
struct DecodedImage {
  int32_t width = 0;
  int32_t height = 0;
  // One 0xAARRGGBB word per pixel. The alpha byte means something only when
  // hasAlpha; without alpha it is 0, so the pixels are already in the layout
  // of a 32-bit GDI bitmap.
  std::vector<uint32_t> pixels;
  bool hasAlpha = false;
  // Icons only: one byte per pixel, 1 where the AND mask makes the pixel
  // transparent. Empty for bitmaps.
  std::vector<uint8_t> mask;
};

// A BMP file (BITMAPFILEHEADER and a DIB).
SF_OLE_DECODE_API DecodedImage DecodeBmp(std::span<const uint8_t> data);
// An ICO file: the image nearest 32 x 32 of its directory.
SF_OLE_DECODE_API DecodedImage DecodeIco(std::span<const uint8_t> data);

// A 32-bit GDI bitmap of the image (alpha dropped). The caller deletes it.
SF_OLE_DECODE_API HBITMAP CreateBitmapFromImage(const DecodedImage& image);
// An icon of the image: its colour (with alpha when it has some) and its AND
// mask (none: opaque). The caller destroys it.
SF_OLE_DECODE_API HICON CreateIconFromImage(const DecodedImage& image);

// What LoadPicture makes of a picture's bytes.
struct LoadedPicture {
  static constexpr int16_t kNone = 0;
  static constexpr int16_t kBitmap = 1;
  static constexpr int16_t kIcon = 3;

  int16_t type = kNone;
  // The HBITMAP or HICON value, owned by the caller; 0 for the empty picture.
  uint32_t handle = 0;
  // Size in pixels.
  int32_t width = 0;
  int32_t height = 0;
};

// Empty data gives the empty picture (type kNone); "BM" data a bitmap; data
// starting with an icon directory an icon; anything else, and any malformed
// BMP or ICO, raises 481.
SF_OLE_DECODE_API LoadedPicture LoadPictureData(std::span<const uint8_t> data);

// The size in pixels that LoadPictureData would give the data, read from
// its headers alone: what a host checks against its limits before it lets
// a picture be decoded. Empty data gives 0 x 0; data whose headers
// LoadPictureData would refuse raises 481. Pixel data is not looked at, so
// a picture that passes here may still be refused when it is decoded.
struct PictureExtent {
  int32_t width = 0;
  int32_t height = 0;
};
SF_OLE_DECODE_API PictureExtent PeekPictureExtent(std::span<const uint8_t> data);

// Deletes the bitmap or destroys the icon of a loaded picture.
SF_OLE_DECODE_API void DeleteLoadedPicture(const LoadedPicture& picture);

}  // namespace sf
