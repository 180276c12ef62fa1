#include "platform/base/numerics.h"

#include <cfenv>
#include <cmath>
#include <cstdint>

#include "platform/base/automation_error.h"

namespace sf {

double RoundHalfEvenToDouble(double v) {
  // nearbyint honours the current rounding mode, which nothing in the
  // project changes from its default, round-to-nearest-even.
  return std::nearbyint(v);
}

int32_t RoundHalfEven(double v) {
  const double r = std::nearbyint(v);
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) throw AutomationError(kErrOverflow);
  return static_cast<int32_t>(r);
}

int16_t RoundHalfEvenToInt16(double v) {
  const double r = std::nearbyint(v);
  if (!(r >= -32768.0 && r <= 32767.0)) throw AutomationError(kErrOverflow);
  return static_cast<int16_t>(r);
}

int32_t CheckedLong(int64_t v) {
  if (v < INT32_MIN || v > INT32_MAX) throw AutomationError(kErrOverflow);
  return static_cast<int32_t>(v);
}

int32_t FloorToLong(double v) {
  const double r = std::floor(v);
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) throw AutomationError(kErrOverflow);
  return static_cast<int32_t>(r);
}

}  // namespace sf
