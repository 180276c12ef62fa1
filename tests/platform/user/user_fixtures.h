// Owners for what the USER tests create: windows, icons, a changed colour
// scheme and the update lock, each put back on destruction so that the leak
// check after every test stays quiet.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/user/user.h"

namespace sf::test {

// A bitmap memory word 0xAARRGGBB for a COLORREF and an alpha.
constexpr uint32_t Word(Rgb c, uint32_t alpha = 0) {
  return (alpha << 24) | (c.Red() << 16) | (c.Green() << 8) | c.Blue();
}

// The monochrome rule: nearer white than black is white.
constexpr bool IsWhiteInMono(Rgb c) { return c.Red() * 30 + c.Green() * 59 + c.Blue() * 11 >= 12800; }

class ScopedWindow {
 public:
  ScopedWindow(HWND parent, int x, int y, int cx, int cy) : hwnd_(CreateWindowEx(parent, x, y, cx, cy)) {}
  explicit ScopedWindow(int cx, int cy) : ScopedWindow(HWND{}, 0, 0, cx, cy) {}
  ~ScopedWindow() {
    if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
  }
  ScopedWindow(const ScopedWindow&) = delete;
  ScopedWindow& operator=(const ScopedWindow&) = delete;

  HWND get() const { return hwnd_; }
  HDC dc() const { return GetDC(hwnd_); }

 private:
  HWND hwnd_;
};

// Puts the classic colour scheme back.
struct ScopedColorScheme {
  ScopedColorScheme() = default;
  ~ScopedColorScheme() { ResetSysColors(); }
  ScopedColorScheme(const ScopedColorScheme&) = delete;
  ScopedColorScheme& operator=(const ScopedColorScheme&) = delete;
};

// Releases the window-update lock whatever a test left locked.
struct ScopedLockRelease {
  ScopedLockRelease() = default;
  ~ScopedLockRelease() { LockWindowUpdate(HWND{}); }
  ScopedLockRelease(const ScopedLockRelease&) = delete;
  ScopedLockRelease& operator=(const ScopedLockRelease&) = delete;
};

class ScopedBitmap {
 public:
  explicit ScopedBitmap(HBITMAP bitmap) : bitmap_(bitmap) {}
  ~ScopedBitmap() { DeleteObject(bitmap_); }
  ScopedBitmap(const ScopedBitmap&) = delete;
  ScopedBitmap& operator=(const ScopedBitmap&) = delete;
  HBITMAP get() const { return bitmap_; }

 private:
  HBITMAP bitmap_;
};

// A 32-bit bitmap from a memory word per pixel.
inline HBITMAP ColorBitmap(int w, int h, const std::function<uint32_t(int, int)>& word) {
  std::vector<uint32_t> pixels;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) pixels.push_back(word(x, y));
  return CreateBitmap(w, h, 1, 32, pixels.data());
}

// A monochrome bitmap from one bit per pixel, in GDI's layout (rows padded
// to 16 bits, most significant bit first).
inline HBITMAP MonoBitmap(int w, int h, const std::function<bool(int, int)>& bit) {
  const int stride = (w + 15) / 16 * 2;
  std::vector<uint8_t> bits(static_cast<size_t>(stride) * h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (bit(x, y)) bits[static_cast<size_t>(y) * stride + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
  return CreateBitmap(w, h, 1, 1, bits.data());
}

// An icon made from a colour image and an AND mask (true = transparent);
// the two bitmaps are deleted once the icon holds its copies.
class ScopedIcon {
 public:
  ScopedIcon(int w, int h, const std::function<uint32_t(int, int)>& word,
             const std::function<bool(int, int)>& transparent) {
    ScopedBitmap color(ColorBitmap(w, h, word));
    ScopedBitmap mask(MonoBitmap(w, h, transparent));
    ICONINFO info;
    info.hbmColor = color.get();
    info.hbmMask = mask.get();
    icon_ = CreateIconIndirect(&info);
  }
  ~ScopedIcon() { DestroyIcon(icon_); }
  ScopedIcon(const ScopedIcon&) = delete;
  ScopedIcon& operator=(const ScopedIcon&) = delete;
  HICON get() const { return icon_; }

 private:
  HICON icon_{};
};

}  // namespace sf::test
