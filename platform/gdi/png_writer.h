// PNG output of bitmaps, for the host program's pictures and for tests.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_api.h"

namespace sf {

// How hard the encoder works for a smaller file. Every choice stores the
// same pixels; only the bytes of the file differ.
enum class PngCompression : uint8_t {
  Fast,     // a fixed cheap filter and light compression: the default, a few times quicker
  Default,  // libpng's own settings (its filter search on every row, zlib level 6)
  Small,    // the smallest file libpng makes (every filter tried, zlib level 9), for pictures kept in the tree
};

// The names the command line takes, one row per choice.
struct PngCompressionName {
  std::string_view name;
  PngCompression compression;
};
inline constexpr PngCompressionName kPngCompressionNames[] = {
    {"fast", PngCompression::Fast},
    {"default", PngCompression::Default},
    {"small", PngCompression::Small},
};

// The choice of that name, or none.
SF_GDI_API std::optional<PngCompression> PngCompressionNamed(std::string_view name);

// Writes the bitmap as an 8-bit PNG: RGB, or RGBA when alpha is given (one
// byte per pixel, rows top-down, width x height bytes). A monochrome bitmap
// comes out black and white. The file appears complete or not at all: it is
// written under a temporary name in the same folder and then renamed.
// False for a handle that is not a bitmap or a file that cannot be written.
SF_GDI_API bool WritePng(const std::string& path, HBITMAP bitmap, const uint8_t* alpha = nullptr,
                         PngCompression compression = PngCompression::Fast);

// Writes the bitmap as WritePng does, into an open file (which stays open),
// for a caller that decides itself where and how the file is put.
SF_GDI_API bool WritePngToFile(std::FILE* file, HBITMAP bitmap, const uint8_t* alpha = nullptr,
                               PngCompression compression = PngCompression::Fast);

// Writes the bitmap selected into (or backing) the DC, as WritePng does.
SF_GDI_API bool WriteDcPng(const std::string& path, HDC hdc, PngCompression compression = PngCompression::Fast);

// The bytes that WritePng writes for the bitmap; empty for a handle that is
// not a bitmap.
SF_GDI_API std::vector<uint8_t> EncodePng(HBITMAP bitmap, const uint8_t* alpha = nullptr,
                                          PngCompression compression = PngCompression::Fast);

// The PNG encoding of width x height RGBA pixels (4 bytes each, rows
// top-down); empty for a size below 1 or a null buffer.
SF_GDI_API std::vector<uint8_t> EncodePngRgba(int width, int height, const uint8_t* rgba,
                                              PngCompression compression = PngCompression::Fast);

}  // namespace sf
