// The two colour types.
//
// Rgb is a plain colour packed as GDI's COLORREF, 0x00BBGGRR (red in the low
// byte). OleColor is the automation OLE_COLOR: the same packing, or, with
// bit 31 set, a system colour named by the index in its low bits. The two are
// distinct types so that a system colour cannot reach a pixel without being
// resolved (OleTranslateColor, AdjustColor).
#pragma once

#include <cstdint>

namespace sf {

struct Rgb {
  uint32_t value = 0;

  constexpr Rgb() = default;
  constexpr explicit Rgb(uint32_t v) : value(v) {}
  static constexpr Rgb FromChannels(uint32_t r, uint32_t g, uint32_t b) {
    return Rgb{(r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16)};
  }
  constexpr uint32_t Red() const { return value & 0xFF; }
  constexpr uint32_t Green() const { return (value >> 8) & 0xFF; }
  constexpr uint32_t Blue() const { return (value >> 16) & 0xFF; }
  friend constexpr bool operator==(Rgb, Rgb) = default;
};

using COLORREF = Rgb;

// GetPixel's answer for a pixel outside the bitmap, and the failure value of
// the colour calls.
inline constexpr Rgb CLR_INVALID{0xFFFFFFFF};

struct OleColor {
  uint32_t value = 0;

  constexpr OleColor() = default;
  constexpr explicit OleColor(uint32_t v) : value(v) {}
  // Every plain colour is also an OLE_COLOR.
  constexpr OleColor(Rgb c) : value(c.value) {}  // NOLINT(google-explicit-constructor): as said above

  constexpr bool IsSystemColor() const { return (value & 0x80000000u) != 0; }
  constexpr uint32_t SystemIndex() const { return value & 0x7FFFFFFFu; }
  constexpr int32_t AsLong() const { return static_cast<int32_t>(value); }
  static constexpr OleColor FromLong(int32_t v) { return OleColor{static_cast<uint32_t>(v)}; }
  static constexpr OleColor SystemColor(uint32_t index) { return OleColor{0x80000000u | index}; }
  friend constexpr bool operator==(OleColor, OleColor) = default;
};

using OLE_COLOR = OleColor;

}  // namespace sf
