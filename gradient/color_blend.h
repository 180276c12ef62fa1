// The gradient's colour arithmetic: the channel split of a packed colour,
// RGB to HSL and back on a 0 to 255 scale for all three components, and the
// colour table that the rasteriser reads one entry per line, ring or
// rectangle from.
//
// Packed colours are signed 32-bit values 0x00BBGGRR (red in the low byte).
// Every operation is written in the order its arithmetic is meant to happen:
// products are formed from the left and the build forbids fused multiply-add,
// so the doubles, and therefore the rounded channels, are the same on every
// machine. rnd is RoundHalfEven and floor is FloorToLong (platform/base), both
// raising the overflow error 6 outside the signed 32-bit range.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "platform/base/color.h"

namespace sf {

// a if a > b, else b. Equal operands, and any NaN, give b.
double MaxOf(double a, double b);
// a if a < b, else b. Equal operands, and any NaN, give b.
double MinOf(double a, double b);

// a / b, or 0 where the division would fail: a zero divisor, or a quotient
// that is not a finite number.
double SafeDivide(double a, double b);

// Hue, saturation and lightness, each on a scale of 0 to 255. The hue is a
// circle of 255 units (0 red, 85 green, 170 blue, and 255 is 0 again); a
// lightness of 127.5 is the full colour.
struct HSLColor {
  double H = 0;
  double S = 0;
  double L = 0;
};

HSLColor RGBtoHSL(int32_t c);

// Clamps every component of h to 0 .. 255 in the caller's triple, then
// converts it.
int32_t HSLtoRGB(HSLColor& h);

// One channel of the HSL to RGB conversion, for the hue H (corrected once by
// 255 into the circle). FA and FB are taken by reference, as the automation
// member passes them, and are left unchanged.
int32_t HUEtoRGB(double& FA, double& FB, double H);

// One entry of the colour table: a packed colour as the blend computes it,
// a signed 32-bit 0x00BBGGRR. The entries copied from c1 and c2 keep those
// values as the caller gave them, top byte included, and 0 is also the value
// of an entry no run wrote. It becomes a pen's colour only through ToRgb.
struct PackedColor {
  constexpr PackedColor() = default;
  constexpr explicit PackedColor(int32_t value) : packed(value) {}

  constexpr Rgb ToRgb() const { return Rgb{static_cast<uint32_t>(packed)}; }
  friend constexpr bool operator==(PackedColor, PackedColor) = default;
  friend std::ostream& operator<<(std::ostream& out, PackedColor c) { return out << c.packed; }

  int32_t packed = 0;
};

// The colour table: packed colours at indices 0 .. 2 * s.
using ColorTable = std::vector<PackedColor>;

// The table for s steps (raised to 2 when smaller), repetition count p and
// blend mode `mode` (GradBlendMode; any other value leaves every entry 0).
// Throws AutomationError(6) where a count does not fit 32 bits (p at or
// above 2147483647, an infinite or NaN p, or s / p at or above 2^31).
//
// Two cases the arithmetic leaves open are settled so:
// - gbmHSL with N = floor(s / p) = 0 (p above s) cannot divide the run into
//   N steps; entries 0 and 1 get c2, as gbmRGB gives them.
// - For p below 1 the base run reaches past 2 * s; writes beyond the last
//   entry are dropped, so the table shows the first 2 * s + 1 entries of the
//   longer run.
ColorTable BuildColorTable(int32_t c1, int32_t c2, int32_t s, double p, int32_t mode);

}  // namespace sf
