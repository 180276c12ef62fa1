// PNG output of bitmaps, for the host program's pictures and for tests.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"

namespace sf {

// Writes the bitmap as an 8-bit PNG: RGB, or RGBA when alpha is given (one
// byte per pixel, rows top-down, width x height bytes). A monochrome bitmap
// comes out black and white. The file appears complete or not at all: it is
// written under a temporary name in the same folder and then renamed.
// False for a handle that is not a bitmap or a file that cannot be written.
bool WritePng(const std::string& path, HBITMAP bitmap, const uint8_t* alpha = nullptr);

// Writes the bitmap as WritePng does, into an open file (which stays open),
// for a caller that decides itself where and how the file is put.
bool WritePngToFile(std::FILE* file, HBITMAP bitmap, const uint8_t* alpha = nullptr);

// Writes the bitmap selected into (or backing) the DC, as WritePng does.
bool WriteDcPng(const std::string& path, HDC hdc);

// The bytes that WritePng writes for the bitmap; empty for a handle that is
// not a bitmap.
std::vector<uint8_t> EncodePng(HBITMAP bitmap, const uint8_t* alpha = nullptr);

// The PNG encoding of width x height RGBA pixels (4 bytes each, rows
// top-down); empty for a size below 1 or a null buffer.
std::vector<uint8_t> EncodePngRgba(int width, int height, const uint8_t* rgba);

}  // namespace sf
