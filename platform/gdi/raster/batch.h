// Drawing calls held back and carried out together (GDI's raster back
// end, private to platform_gdi).
//
// LineTo, Rectangle, Ellipse, SetPixelV and FillRect do not draw at once.
// Each call is recorded with everything it paints (its coordinates and the
// inks of the pen and brush of the moment, so that the objects themselves
// may change or go), and the recorded calls are carried out together, in the
// order they were made, before anything can observe the bitmap: any access
// to its pixels (every accessor in objects.h carries them out first),
// selecting the bitmap out of its DC, deleting the DC, GdiFlush, and a
// batch reaching kMaxBatchedCalls calls. Only one bitmap at a time has calls
// held back: drawing on another carries out the first one's. So the memory
// a batch takes is bounded, and no reader, whatever it reads, can tell that
// a call was held back.
//
// Carrying out one call on its own and carrying out a batch give the same
// pixels; batch_test.cpp checks that with random streams of calls, run once
// batched and once with batching off (SetBatching, gdi_testing.h).
#pragma once

#include <cstddef>
#include <iterator>
#include <variant>
#include <vector>

#include "platform/gdi/gdi_testing.h"
#include "platform/gdi/raster/raster.h"

namespace sf::gdi {

// A line from (x0, y0) towards (x1, y1), the end point left out. Every call
// keeps the box of the bitmap it may change (the bitmap cut to the DC's clip
// rectangle of the moment).
struct LineCall {
  int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  Ink ink;
  Rect clip;
};

// Lines each one pixel beside the one before along the same axis, as
// sweeps of parallel lines draw them, recorded as one call: the first line,
// the step from each line to the next, and the colour of each line. Only
// colour bitmaps keep them together, and only lines of the same clip.
struct LineRunCall {
  LineCall first;  // its ink is pixels[0]
  int dx = 0, dy = 0;
  std::vector<uint32_t> pixels;
};

// Outlined rectangles each one pixel inside the one before on every side,
// as rectangular gradients draw them, recorded as one call: the first one,
// the colour of each one's outline, and the inside of the last, the only
// inside that shows (each rectangle paints over the whole inside of the one
// before). Only colour bitmaps keep them together, and only rectangles of
// the same clip with a brush or all without.
struct RectRunCall {
  ShapeCall first;
  std::vector<uint32_t> pens;
  Ink brush;
};

// The five hollow ellipses of one pen that make a ring of an elliptical
// gradient, recorded as one call: the outer box, then four boxes each one
// pixel inside it on two of its sides, in the order kRingInsets gives. The
// five paint one colour, so which of them paints a pixel last does not
// matter: the ring paints, row by row, the union of their outlines. Only
// colour bitmaps keep them together, and only ellipses of the same clip,
// the outer box narrower and lower than kNarrowEllipseLimit.
struct RingCall {
  ShapeCall outer;
};

// How far each box of a ring lies inside the outer one on each side.
struct RingInset {
  int left, top, right, bottom;
};
inline constexpr RingInset kRingInsets[] = {
    {0, 0, 0, 0}, {1, 0, 1, 0}, {1, 1, 0, 0}, {0, 1, 0, 1}, {0, 0, 1, 1},
};
inline constexpr size_t kRingEllipses = std::size(kRingInsets);

// The k-th ellipse of the ring.
inline ShapeCall RingEllipse(const RingCall& ring, size_t k) {
  ShapeCall e = ring.outer;
  const RingInset& inset = kRingInsets[k];
  e.left += inset.left, e.top += inset.top, e.right -= inset.right, e.bottom -= inset.bottom;
  return e;
}

// A box of one ink, its sides in any 64-bit coordinates (FillRect).
struct FillCall {
  int64_t left = 0, top = 0, right = 0, bottom = 0;
  Ink ink;
  Rect clip;
};

// One pixel inside the bitmap and the clip.
struct PixelCall {
  int32_t x = 0, y = 0;
  Ink ink;
};

using DrawCall = std::variant<LineCall, LineRunCall, ShapeCall, RectRunCall, RingCall, FillCall, PixelCall>;

// Records the call for the bitmap, or carries it out at once when batching
// is off. A line or a rectangle joins the run the batch ends with where it
// can, an ellipse the four before it when the five make a ring. USER's
// FillRect records its fills here too, so that one is exported.
void Draw(Bitmap& bitmap, const LineCall& line);
void Draw(Bitmap& bitmap, const ShapeCall& shape);
void Draw(Bitmap& bitmap, const FillCall& fill);
void Draw(Bitmap& bitmap, const PixelCall& pixel);

// Carries out whatever is held back, on whichever bitmap.
void CarryOutAllPending();

// Forgets the calls held back for a bitmap that is going away.
void DiscardPending(Bitmap& bitmap);

}  // namespace sf::gdi
