// The gradient rasteriser: draws a whole gradient into a device context with
// one-pixel GDI outlines, one pen per line, ring or rectangle.
//
// Every type starts from the line list of the normal sweep: a segment through
// the centre, long enough to cross the area at any angle, is turned across
// the gradient's direction and stepped one pixel at a time over the area.
// The number of points in that list sets the colour table's step count, so
// the table's resolution follows the area's size and the angle for the
// elliptical and rectangular types too.
//
// Coordinates are device pixels, x to the right and y downwards, the area
// 0 <= x < W, 0 <= y < H. Angles are degrees counter-clockwise on screen.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "gradient/color_blend.h"
#include "platform/base/geometry.h"
#include "platform/gdi/gdi.h"
#include "typelib/enumerations.h"

namespace sf {

struct PointD {
  double X = 0;
  double Y = 0;
};

struct PointL {
  int32_t X = 0;
  int32_t Y = 0;
  friend constexpr bool operator==(PointL, PointL) = default;
};

// The six fields of a Gradient object, as it holds them (GradientType and
// BlendMode may hold values outside their enumerations).
struct GradientFields {
  int32_t Color1 = 0xFFFFFF;
  int32_t Color2 = 0;
  double Angle = 0;
  double Repetitions = 1;
  int32_t GradientType = gtNormal;
  int32_t BlendMode = gbmRGB;
};

// Draws the gradient over 0 <= x < W, 0 <= y < H of hdc. The result is above
// 0 when a gradient was drawn: for gtNormal the line-list index at which the
// drawing stopped (n for an even n, n - 1 for an odd one), 1 for the other
// two types. It is 0 for a type outside GradType and after any failure (a
// value that does not fit 32 bits, memory exhausted): the renderer then
// abandons the drawing, releases everything it made and never raises.
int32_t RenderGradient(HDC hdc, int32_t W, int32_t H, const GradientFields& f);

// ---------------------------------------------------------------------------
// The renderer's pieces, exposed so that each can be checked on its own.
// ---------------------------------------------------------------------------

// Turns point about centre by `degrees`, counter-clockwise on screen.
void RotatePoint(const PointD& centre, PointD& point, double degrees);

// The line list of the normal sweep over a W x H area at Angle: points 2i and
// 2i + 1 are the ends of line i; an odd last point has no partner. Throws
// AutomationError(6) where a coordinate or the count leaves 32 bits.
std::vector<PointL> BuildLineList(int32_t W, int32_t H, double Angle);

// The index before the table's last non-zero entry; -1 when every entry but
// perhaps the first is 0.
int32_t TableExtent(const ColorTable& T);

// Entry `index` of T, the index clamped to the table. Two layouts would read
// outside it: rectangles of an odd m, whose innermost index i * k can pass
// 2 * s (it gets the last entry), and a table with no non-zero entry after
// the first, whose stride k = -1 points below 0 (every ring gets entry 0).
Rgb TableEntry(const ColorTable& T, int64_t index);

// The five boxes of elliptical ring i with r = floor(m / 2): the area widened
// by r - i on every side, then that box one pixel narrower, one pixel less at
// the top left, one pixel shorter and one pixel less at the bottom right. The
// four extra outlines fill the gaps that concentric one-pixel rings would
// leave between each other.
std::array<Rect, 5> RingBoxes(int32_t i, int32_t r, int32_t W, int32_t H);

}  // namespace sf
