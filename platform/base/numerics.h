// The number conversions every layer shares.
//
// Automation converts a floating value to an integer by rounding to the
// nearest integer with halves going to the even neighbour (42.5 -> 42,
// 43.5 -> 44, -1.5 -> -2). A value whose rounding does not fit the target
// type, and any NaN or infinity, raises the overflow error 6. No code of the
// project casts a double to an integer by hand; it calls these.
//
// The conversions are inline: the gradient renderer calls them for every
// line, ring and colour it makes.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#endif

#include "platform/base/base_api.h"

namespace sf {

// Raises the overflow error 6; out of line, so that the checks stay small.
[[noreturn]] SF_BASE_API void RaiseOverflow();

namespace detail {

// rnd(v) as a 64-bit value, or a value outside every 32-bit range where v
// is NaN, infinite or too large. The processor's conversion rounds by the
// current rounding mode, which nothing in the project changes from its
// default, round-to-nearest-even; for values beyond 2^63 and NaN it gives
// the smallest 64-bit value.
inline int64_t RoundedToInt64(double v) {
#if defined(__SSE2__) && defined(__x86_64__)
  return _mm_cvtsd_si64(_mm_set_sd(v));
#else
  const double r = std::nearbyint(v);
  if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0)) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(r);
#endif
}

template <class Int>
inline Int Narrowed(int64_t v) {
  if (v < std::numeric_limits<Int>::min() || v > std::numeric_limits<Int>::max()) [[unlikely]]
    RaiseOverflow();
  return static_cast<Int>(v);
}

}  // namespace detail

// rnd(v) as a signed 32-bit value; overflow error 6 outside the range.
inline int32_t RoundHalfEven(double v) { return detail::Narrowed<int32_t>(detail::RoundedToInt64(v)); }

// rnd(v) as a signed 16-bit value; overflow error 6 outside the range.
inline int16_t RoundHalfEvenToInt16(double v) { return detail::Narrowed<int16_t>(detail::RoundedToInt64(v)); }

// rnd(v) as a double (no range check): 2.5 -> 2.0, 3.5 -> 4.0.
SF_BASE_API double RoundHalfEvenToDouble(double v);

// floor(v) as a signed 32-bit value; overflow error 6 outside the range.
inline int32_t FloorToLong(double v) {
  const double r = std::floor(v);
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) [[unlikely]]
    RaiseOverflow();
  return static_cast<int32_t>(r);
}

// A 64-bit integer (a sum or difference of 32-bit ones) as a signed 32-bit
// value; overflow error 6 outside the range.
inline int32_t CheckedLong(int64_t v) { return detail::Narrowed<int32_t>(v); }

// floor((a * b + c) / d) for d > 0, exact where a * b + c needs more than
// 64 bits (the quotient itself must fit in 64).
SF_BASE_API uint64_t MulAddDiv(uint64_t a, uint64_t b, uint64_t c, uint64_t d);

namespace detail {
// The same without 128-bit integers, which the 32-bit targets lack: the
// sum in two 64-bit halves, then long division a bit at a time.
SF_BASE_API uint64_t MulAddDivInHalves(uint64_t a, uint64_t b, uint64_t c, uint64_t d);
}  // namespace detail

// a rem b with the sign of the dividend (-370 rem 360 = -10). b must not be 0.
constexpr int32_t Rem(int32_t a, int32_t b) {
  // INT32_MIN rem -1 is 0, but the C++ operator would overflow.
  return b == -1 ? 0 : a % b;
}

}  // namespace sf
