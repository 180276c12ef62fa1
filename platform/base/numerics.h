// The number conversions every layer shares.
//
// Automation converts a floating value to an integer by rounding to the
// nearest integer with halves going to the even neighbour (42.5 -> 42,
// 43.5 -> 44, -1.5 -> -2). A value whose rounding does not fit the target
// type, and any NaN or infinity, raises the overflow error 6. No code of the
// project casts a double to an integer by hand; it calls these.
#pragma once

#include <cstdint>

namespace sf {

// rnd(v) as a signed 32-bit value; overflow error 6 outside the range.
int32_t RoundHalfEven(double v);

// rnd(v) as a signed 16-bit value; overflow error 6 outside the range.
int16_t RoundHalfEvenToInt16(double v);

// rnd(v) as a double (no range check): 2.5 -> 2.0, 3.5 -> 4.0.
double RoundHalfEvenToDouble(double v);

// floor(v) as a signed 32-bit value; overflow error 6 outside the range.
int32_t FloorToLong(double v);

// A 64-bit integer (a sum or difference of 32-bit ones) as a signed 32-bit
// value; overflow error 6 outside the range.
int32_t CheckedLong(int64_t v);

// a rem b with the sign of the dividend (-370 rem 360 = -10). b must not be 0.
constexpr int32_t Rem(int32_t a, int32_t b) {
  // INT32_MIN rem -1 is 0, but the C++ operator would overflow.
  return b == -1 ? 0 : a % b;
}

}  // namespace sf
