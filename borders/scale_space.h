// The scale members of a run-time object (the control's surface or its draw
// area) that the painters read: its inner size in its own scale units, that
// unit, and conversions between units.
#pragma once

#include <cstdint>

#include "platform/base/scale_mode.h"

namespace sf {

class ScaleSpace {
 public:
  virtual ~ScaleSpace() = default;

  virtual float ScaleWidth() const = 0;
  virtual float ScaleHeight() const = 0;
  virtual int16_t ScaleMode() const = 0;
  // A horizontal or vertical length converted from one scale mode to another.
  virtual float ScaleX(float value, int16_t fromScale, int16_t toScale) const = 0;
  virtual float ScaleY(float value, int16_t fromScale, int16_t toScale) const = 0;
};

}  // namespace sf
