#include "platform/base/scale_mode.h"

#include <array>

#include "platform/base/automation_error.h"
#include "platform/base/numerics.h"

namespace sf {

namespace {

// The size of one unit in twips as an exact fraction, so that conversions
// between the metric units and twips multiply whole numbers before the one
// division (2540 HiMetric give exactly 1440 twips).
struct UnitInTwips {
  int64_t numerator;
  int64_t denominator;
};

struct ScaleUnit {
  UnitInTwips horizontal;
  UnitInTwips vertical;
};

constexpr std::array<ScaleUnit, 9> kUnits{{
    {{1, 1}, {1, 1}},                // 0 user-defined: the object's own scale, twips
    {{1, 1}, {1, 1}},                // 1 twips
    {{20, 1}, {20, 1}},              // 2 points: 1440 / 72
    {{15, 1}, {15, 1}},              // 3 pixels
    {{120, 1}, {240, 1}},            // 4 characters
    {{1440, 1}, {1440, 1}},          // 5 inches
    {{14400, 254}, {14400, 254}},    // 6 millimetres: 1440 / 25.4
    {{144000, 254}, {144000, 254}},  // 7 centimetres: 1440 / 2.54
    {{1440, 2540}, {1440, 2540}},    // 8 HiMetric: 1440 / 2540
}};
static_assert(kUnits.size() == vbHimetric + 1);

const UnitInTwips& Unit(int mode, bool horizontal) {
  if (!IsScaleMode(mode)) throw AutomationError(kErrInvalidProcedureCall);
  const ScaleUnit& u = kUnits[static_cast<size_t>(mode)];
  return horizontal ? u.horizontal : u.vertical;
}

}  // namespace

bool IsScaleMode(int mode) { return mode >= vbUser && mode <= vbHimetric; }

double ScaleConvert(double value, int fromMode, int toMode, bool horizontal) {
  const UnitInTwips& from = Unit(fromMode, horizontal);
  const UnitInTwips& to = Unit(toMode, horizontal);
  if (fromMode == toMode) return value;
  // value * (from in twips) / (to in twips), as one exact fraction.
  const auto numerator = static_cast<double>(from.numerator * to.denominator);
  const auto denominator = static_cast<double>(from.denominator * to.numerator);
  return value * numerator / denominator;
}

float ScaleX(float value, int fromMode, int toMode) {
  return static_cast<float>(ScaleConvert(value, fromMode, toMode, true));
}

float ScaleY(float value, int fromMode, int toMode) {
  return static_cast<float>(ScaleConvert(value, fromMode, toMode, false));
}

int32_t TwipsToPixels(double twips) { return RoundHalfEven(twips / kTwipsPerPixel); }

}  // namespace sf
