#include "platform/base/numerics.h"

#include <cmath>
#include <cstdint>

#include "platform/base/automation_error.h"

namespace sf {

double RoundHalfEvenToDouble(double v) {
  // nearbyint honours the current rounding mode, which nothing in the
  // project changes from its default, round-to-nearest-even.
  return std::nearbyint(v);
}

void RaiseOverflow() { throw AutomationError(kErrOverflow); }

uint64_t MulAddDiv(uint64_t a, uint64_t b, uint64_t c, uint64_t d) {
#ifdef __SIZEOF_INT128__
  __extension__ using Wide = unsigned __int128;
  return static_cast<uint64_t>((Wide{a} * b + c) / d);
#else
  return detail::MulAddDivInHalves(a, b, c, d);
#endif
}

namespace detail {

uint64_t MulAddDivInHalves(uint64_t a, uint64_t b, uint64_t c, uint64_t d) {
  const uint64_t aLow = a & 0xFFFFFFFFu;
  const uint64_t aHigh = a >> 32;
  const uint64_t bLow = b & 0xFFFFFFFFu;
  const uint64_t bHigh = b >> 32;
  const uint64_t lowProduct = aLow * bLow;
  const uint64_t middle = aHigh * bLow + (lowProduct >> 32);
  const uint64_t middle2 = aLow * bHigh + (middle & 0xFFFFFFFFu);
  uint64_t high = aHigh * bHigh + (middle >> 32) + (middle2 >> 32);
  uint64_t low = (middle2 << 32) | (lowProduct & 0xFFFFFFFFu);
  low += c;
  if (low < c) ++high;
  uint64_t quotient = 0;
  uint64_t remainder = 0;
  for (int bit = 127; bit >= 0; --bit) {
    // The remainder stays below d, so one shift can carry out of 64 bits
    // only when d does not fit in 63.
    const bool carry = (remainder >> 63) != 0;
    remainder = (remainder << 1) | ((bit >= 64 ? high >> (bit - 64) : low >> bit) & 1u);
    quotient <<= 1;
    if (carry || remainder >= d) {
      remainder -= d;
      quotient |= 1;
    }
  }
  return quotient;
}

}  // namespace detail

}  // namespace sf
