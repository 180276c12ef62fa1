// The border painter: the eight border appearances, the flat, 3D and etched
// ones in a classic scheme (solid lines in the border colour set) and a
// blended one (every border pixel is the pixel beneath, made lighter or
// darker), and the bevel, which is always blended.
//
// The painters are functions of what they read: the draw area (its device
// context, scale members and Line method), the control's scale members, the
// border colour set and the few border properties. Coordinates are pixels of
// the draw area, origin at its top-left pixel; offset is the distance of the
// outermost ring from the draw area's edges (DrawBorder passes 0).
#pragma once

#include <cstdint>
#include <functional>

#include "borders/border_canvas.h"
#include "borders/border_colors.h"
#include "borders/scale_space.h"
#include "typelib/enumerations.h"  // sfAppearance, which the painter dispatches on

namespace sf {

// What the classic painters read: the control's scale members (their
// coordinates are computed in the control's units), the draw area they draw
// on, and the border colour set.
struct ClassicBorderTarget {
  const ScaleSpace& control;
  BorderCanvas& drawArea;
  const BorderColorSet& colors;
};

// Everything DrawBorder and the three dispatchers read from the panel.
struct BorderPanel {
  const ScaleSpace& control;
  BorderCanvas& drawArea;
  const BorderColorSet& colors;
  int32_t Appearance = sfaEtched;
  // A boolean: 0 is false, any other value true.
  int16_t UseClassicBorders = 0;
  int32_t BevelWidth = 3;
  // Read by the bevel at its start and again after every ring.
  std::function<int32_t()> BevelIntensity;
};

// Dispatches on Appearance; a value outside 0..7 draws the etched border.
void DrawBorder(const BorderPanel& panel);

// The dispatchers: classic when UseClassicBorders is true, else blended.
void DrawFlatBorder(const BorderPanel& panel, int32_t offset, bool inset);
void Draw3DBorder(const BorderPanel& panel, int32_t offset, bool inset);
void DrawEtchedBorder(const BorderPanel& panel, int32_t offset);

// The blended painters shade the pixels of the draw area's image one by one.
void DrawFlatBorderBlended(BorderCanvas& drawArea, int32_t offset, bool inset);
void Draw3DBorderBlended(BorderCanvas& drawArea, int32_t offset, bool inset);
void DrawEtchedBorderBlended(BorderCanvas& drawArea, int32_t offset);

// The classic painters draw boxes and lines with the draw area's Line method.
void DrawFlatBorderClassic(const ClassicBorderTarget& target, int32_t offset, bool inset);
void Draw3DBorderClassic(const ClassicBorderTarget& target, int32_t offset, bool inset);
void DrawEtchedBorderClassic(const ClassicBorderTarget& target, int32_t offset);

// width + 1 rings from the inside out, the ring at inset offset + j shaded by
// (width + 1 - j) x BevelIntensity: added on the top and left edges and
// subtracted on the bottom and right ones when raised, the reverse when
// inset. BevelIntensity is read at the start and after every ring, except
// that a run of inner rings with no pixel in the image (a band wider than
// the area) is stepped over with one read standing for each of them. A
// negative width runs the one pass at inset offset + width (outside the
// image when offset is 0) and stops.
void DrawBevelBorder(BorderCanvas& drawArea, const std::function<int32_t()>& BevelIntensity, int32_t offset,
                     int32_t width, bool inset);

}  // namespace sf
