// The draw area as the border painters see it: its device context for the
// pixel-by-pixel painters, its scale members, and the two forms of its Line
// method for the classic painters.
#pragma once

#include "borders/scale_space.h"
#include "platform/base/color.h"
#include "platform/gdi/gdi.h"

namespace sf {

class BorderCanvas : public ScaleSpace {
 public:
  // The device context that holds the draw area's persistent image.
  virtual HDC hDC() const = 0;
  // Colours the straight segment from the first point up to, but not
  // including, the second. Coordinates are in the canvas's scale units.
  virtual void Line(float x1, float y1, float x2, float y2, Rgb color) = 0;
  // Colours the one-pixel outline of the rectangle with these opposite
  // corners, both corner points included; the inside is left alone.
  virtual void Box(float x1, float y1, float x2, float y2, Rgb color) = 0;
};

}  // namespace sf
