// The two enumerations of the Gradient class. Their names and values are part
// of the automation interface. The fields that hold them are plain signed
// 32-bit values, because a put stores any value without a test: the
// rasteriser draws nothing for a type outside GradType, and the colour table
// stays black for a blend mode outside GradBlendMode.
#pragma once

#include <cstdint>

namespace sf {

enum GradType : int32_t {
  gtNormal = 0,       // parallel one-pixel lines swept in the direction Angle
  gtElliptical = 1,   // concentric ellipses centred in the area
  gtRectangular = 2,  // concentric rectangles inset from the area's edge
};

enum GradBlendMode : int32_t {
  gbmRGB = 0,  // red, green and blue each interpolated linearly
  gbmHSL = 1,  // hue (along the shorter arc), saturation and lightness interpolated
};

}  // namespace sf
