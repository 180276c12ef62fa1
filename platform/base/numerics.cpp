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

}  // namespace sf
