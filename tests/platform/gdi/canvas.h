// A small drawing surface for the GDI tests: a memory DC with its own bitmap
// (colour or monochrome), and scoped pens and brushes. Everything is selected
// out and deleted on destruction, so that the leak check stays quiet.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_owners.h"

namespace sf::test {

class Canvas {
 public:
  // bitsPerPixel 32 or 1; every pixel starts as `background`.
  Canvas(int width, int height, int bitsPerPixel = 32, Rgb background = Rgb{0xFFFFFF})
      : width_(width),
        height_(height),
        mono_(bitsPerPixel == 1),
        canvas_(width, height, static_cast<UINT>(bitsPerPixel)) {
    Clear(background);
  }

  HDC dc() const { return canvas_.dc(); }
  HBITMAP bitmap() const { return canvas_.bitmap(); }
  int width() const { return width_; }
  int height() const { return height_; }

  // Black or white for a monochrome canvas (nearer white is white).
  void Clear(Rgb color) {
    if (mono_) {
      const bool white = color.Red() * 30 + color.Green() * 59 + color.Blue() * 11 >= 12800;
      std::vector<uint8_t> bits(static_cast<size_t>((width_ + 15) / 16 * 2) * height_, white ? 0xFF : 0x00);
      SetBitmapBits(bitmap(), static_cast<DWORD>(bits.size()), bits.data());
      return;
    }
    // Memory words are 0x00RRGGBB.
    const uint32_t word = (color.Red() << 16) | (color.Green() << 8) | color.Blue();
    std::vector<uint32_t> pixels(static_cast<size_t>(width_) * height_, word);
    SetBitmapBits(bitmap(), static_cast<DWORD>(pixels.size() * 4), pixels.data());
  }
  Rgb At(int x, int y) const { return GetPixel(dc(), x, y); }
  // Every pixel, row by row, as COLORREF values.
  std::vector<uint32_t> Pixels() const { return Window(0, 0, width_, height_); }
  // The pixels of the w x h window at (x, y), row by row.
  std::vector<uint32_t> Window(int x, int y, int w, int h) const {
    std::vector<uint32_t> out;
    out.reserve(static_cast<size_t>(w) * h);
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) out.push_back(GetPixel(dc(), x + i, y + j).value);
    return out;
  }
  // One character per pixel: `legend` maps colours to characters, anything
  // else shows as '?'. Rows end in '\n'. For readable pixel-map goldens.
  std::string Map(const std::vector<std::pair<Rgb, char>>& legend) const {
    std::string s;
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        char c = '?';
        for (const auto& [color, ch] : legend)
          if (At(x, y) == color) c = ch;
        s += c;
      }
      s += '\n';
    }
    return s;
  }

 private:
  int width_;
  int height_;
  bool mono_;
  MemoryCanvas canvas_;
};

// Selects an object for its own lifetime and deletes it afterwards.
class ScopedObject {
 public:
  ScopedObject(HDC dc, HGDIOBJ object) : dc_(dc), object_(object), previous_(SelectObject(dc, object)) {}
  ~ScopedObject() {
    SelectObject(dc_, previous_);
    DeleteObject(object_);
  }
  ScopedObject(const ScopedObject&) = delete;
  ScopedObject& operator=(const ScopedObject&) = delete;

 private:
  HDC dc_;
  HGDIOBJ object_;
  HGDIOBJ previous_;
};

// A memory DC with a bitmap the test does not own selected into it, for
// reading or drawing on that bitmap; the bitmap is selected out on exit.
using BitmapDC = MemoryCanvas;

inline HGDIOBJ SolidPen(Rgb color) { return CreatePen(PS_SOLID, 1, color); }
inline HGDIOBJ NullPen() { return CreatePen(PS_NULL, 1, Rgb{0}); }
inline HGDIOBJ SolidBrush(Rgb color) { return CreateSolidBrush(color); }

}  // namespace sf::test
