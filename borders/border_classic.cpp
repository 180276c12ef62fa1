// The classic borders: boxes and lines in the four colours of the border
// colour set, drawn with the draw area's Line method.
//
// The points are pixels of the draw area, but they are handed to Line in the
// control's scale units: n pixels from the left or top edge is
// ScaleX(n, pixels, ScaleMode), and n pixels in from the right or bottom edge
// is ScaleWidth (or ScaleHeight) minus that. The draw area has the control's
// size and scale mode, so each lands on the pixel meant.
#include <span>

#include "borders/border_painter.h"

namespace sf {

namespace {

enum class Form { Line, Box };

// A coordinate n pixels beyond the offset from the near edge (left or top)
// or from the far edge (W or H). The far edge itself is outside the area:
// n = 1 is its last pixel.
struct Coord {
  bool far;
  int32_t n;
};
constexpr Coord Near(int32_t n) { return {false, n}; }
constexpr Coord Far(int32_t n) { return {true, n}; }

using SetColor = Rgb BorderColorSet::*;

struct ClassicStep {
  Form form;
  Coord x1, y1, x2, y2;
  SetColor raised;
  SetColor inset;
};

constexpr SetColor kShadow = &BorderColorSet::BorderShadow;
constexpr SetColor kDarkShadow = &BorderColorSet::BorderDarkShadow;
constexpr SetColor kLight = &BorderColorSet::BorderLight;
constexpr SetColor kHighlight = &BorderColorSet::BorderHighlight;

// Boxes first, then the top and left lines over them; a line stops one
// pixel short of its end, which leaves each ring's top-right and
// bottom-left corners in the box colour.
constexpr ClassicStep k3DSteps[] = {
    {Form::Box, Near(1), Near(1), Far(2), Far(2), kShadow, kHighlight},
    {Form::Box, Near(0), Near(0), Far(1), Far(1), kDarkShadow, kLight},
    {Form::Line, Near(0), Near(0), Far(1), Near(0), kHighlight, kDarkShadow},
    {Form::Line, Near(0), Near(0), Near(0), Far(1), kHighlight, kDarkShadow},
    {Form::Line, Near(1), Near(1), Far(2), Near(1), kLight, kShadow},
    {Form::Line, Near(1), Near(1), Near(1), Far(2), kLight, kShadow},
};

// The groove: two light boxes, the second one pixel in at the top left,
// under a dark box one pixel in at the bottom right.
constexpr ClassicStep kEtchedSteps[] = {
    {Form::Box, Near(0), Near(0), Far(1), Far(1), kHighlight, kHighlight},
    {Form::Box, Near(1), Near(1), Far(1), Far(1), kHighlight, kHighlight},
    {Form::Box, Near(0), Near(0), Far(2), Far(2), kDarkShadow, kDarkShadow},
};

constexpr ClassicStep kFlatSteps[] = {
    {Form::Box, Near(0), Near(0), Far(1), Far(1), kDarkShadow, kHighlight},
    {Form::Line, Near(0), Near(0), Near(0), Far(1), kHighlight, kDarkShadow},
    {Form::Line, Near(0), Near(0), Far(1), Near(0), kHighlight, kDarkShadow},
};

// The pixel counts stay exact in single precision as far as any image
// reaches; a wild offset only loses precision far outside it.
float PixelsFrom(const ScaleSpace& control, int32_t offset, Coord c, bool horizontal) {
  const auto n = static_cast<float>(int64_t{offset} + c.n);
  const int16_t mode = control.ScaleMode();
  const float length = horizontal ? control.ScaleX(n, vbPixels, mode) : control.ScaleY(n, vbPixels, mode);
  if (!c.far) return length;
  return (horizontal ? control.ScaleWidth() : control.ScaleHeight()) - length;
}

void DrawSteps(const ClassicBorderTarget& target, int32_t offset, bool inset, std::span<const ClassicStep> steps) {
  for (const ClassicStep& step : steps) {
    const float x1 = PixelsFrom(target.control, offset, step.x1, true);
    const float y1 = PixelsFrom(target.control, offset, step.y1, false);
    const float x2 = PixelsFrom(target.control, offset, step.x2, true);
    const float y2 = PixelsFrom(target.control, offset, step.y2, false);
    const Rgb color = target.colors.*(inset ? step.inset : step.raised);
    if (step.form == Form::Box)
      target.drawArea.Box(x1, y1, x2, y2, color);
    else
      target.drawArea.Line(x1, y1, x2, y2, color);
  }
}

}  // namespace

void DrawFlatBorderClassic(const ClassicBorderTarget& target, int32_t offset, bool inset) {
  DrawSteps(target, offset, inset, kFlatSteps);
}

void Draw3DBorderClassic(const ClassicBorderTarget& target, int32_t offset, bool inset) {
  DrawSteps(target, offset, inset, k3DSteps);
}

void DrawEtchedBorderClassic(const ClassicBorderTarget& target, int32_t offset) {
  DrawSteps(target, offset, false, kEtchedSteps);
}

}  // namespace sf
