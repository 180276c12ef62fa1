// The painter of one-pixel cosmetic lines (LineTo).
//
// Which pixels a line sets. Let the line run from (x0, y0) to (x1, y1), and
// call the axis along which it is longer its major axis (x when the two
// extents are equal). With L the major extent and S the minor one, the line
// sets L pixels, i = 0 .. L - 1 (the end point itself is left out): pixel i
// is i steps from the start along the major axis, and its minor coordinate
// is the line's exact minor coordinate there, minor0 + i S / L towards the
// end, rounded to the nearest integer with exact halves rounded down, to
// the smaller coordinate, whichever way the line runs. Counted in steps from
// the start along the minor axis that is
//
//     m(i) = floor((2 i S + L - 1) / (2 L))   when the minor axis runs towards
//                                              larger coordinates (halves
//                                              stay back towards the start),
//     m(i) = floor((2 i S + L) / (2 L))       when it runs towards smaller ones
//                                              (halves go on, away from it).
//
// Written as one rule, m(i) = floor((2 i S + L - t) / (2 L)) with t = 1 for a
// minor axis running towards larger coordinates and t = 0 otherwise. So in
// the four octants whose minor axis runs down or right, exact ties stay on
// the start's row or column; in the four whose minor axis runs up or left
// they take the step. Because halves always go to the smaller coordinate,
// a line and the same line drawn backwards set the same pixels (apart from
// the end point each leaves out), and shifting both ends by the same amount
// shifts the pixels by that amount, so parallel lines one pixel apart leave
// no gaps between them.
//
//     (0, 0) -> (4, 2):  o o . .        (0, 2) -> (4, 0):  . . . o
//                        . . o o                           . o o .
//                                                          o . . .
//                        the ties at i = 1, 3              the ties take
//                        stay on the start's row           the step up
//
// The rule is exact integer arithmetic, so the pixels depend on nothing but
// the two end points. Clipping never changes that set. Both m(i) and the
// major coordinate are monotonic in i, so the pixels inside the drawable
// box (the bitmap, cut to the DC's clip rectangle) are one run of steps
// i_first .. i_last, found in closed form; the walk starts there with the
// error term it would have had, and costs nothing for the steps outside.
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <vector>

#include "platform/gdi/raster/painters.h"

namespace sf::gdi {

namespace {

Int128 FloorDiv(Int128 a, Int128 b) {  // b > 0
  const Int128 q = a / b;
  return q * b > a ? q - 1 : q;
}
Int128 CeilDiv(Int128 a, Int128 b) { return -FloorDiv(-a, b); }

// One axis of a line: pixel coordinate start + sign * k after k steps, inside
// the drawable box while low <= coordinate < high.
struct Axis {
  int64_t start;
  int sign;
  int32_t low;
  int32_t high;
};

// The steps k >= 0 whose coordinate lies inside the box: [first, end).
struct StepRange {
  Int128 first;
  Int128 end;
};

StepRange InsideSteps(const Axis& a) {
  if (a.sign > 0) return {Int128{a.low} - a.start, Int128{a.high} - a.start};
  return {Int128{a.start} - a.high + 1, Int128{a.start} - a.low + 1};
}

// A general line in major and minor terms (see the rule above).
struct SlopedLine {
  Axis major;
  Axis minor;
  int64_t length;       // L, the major extent: the number of pixels
  int64_t minorLength;  // S, 1 <= S <= L
  bool xMajor;

  // L - t: the offset of the rounding, which sends exact halves to the
  // smaller coordinate.
  int64_t RoundingOffset() const { return minor.sign > 0 ? length - 1 : length; }
};

// The first step i with m(i) >= k: 2 i S + L - t >= 2 L k.
Int128 FirstStepReaching(const SlopedLine& line, Int128 k) {
  return CeilDiv(2 * Int128{line.length} * k - line.RoundingOffset(), 2 * Int128{line.minorLength});
}

// The steps of the line whose pixels lie inside the clip.
StepRange VisibleSteps(const SlopedLine& line) {
  const StepRange along = InsideSteps(line.major);
  const StepRange across = InsideSteps(line.minor);
  StepRange r{std::max<Int128>({0, along.first, FirstStepReaching(line, across.first)}),
              std::min<Int128>({line.length, along.end, FirstStepReaching(line, across.end)})};
  return r;
}

// The Bresenham walk: error is 2 i S + L - t - 2 L m(i), kept in [0, 2 L).
template <class Cursor>
void Walk(Cursor cursor, int64_t count, int64_t error, int64_t up, int64_t down) {
  for (; count > 0; --count) {
    cursor.Put();
    cursor.StepMajor();
    error += up;
    if (error >= down) {
      error -= down;
      cursor.StepMinor();
    }
  }
}

// Collects a walk's pixels as runs of columns, one per row, in the order the
// walk reaches the rows.
class RunCursor {
 public:
  RunCursor(int64_t x, int64_t y, int dx, int dy, bool xMajor, LineRows* rows)
      : x_(x),
        y_(y),
        majorX_(xMajor ? dx : 0),
        majorY_(xMajor ? 0 : dy),
        minorX_(xMajor ? 0 : dx),
        minorY_(xMajor ? dy : 0),
        rows_(rows) {}
  void Put() {
    std::vector<ClippedRun>& runs = rows_->runs;
    if (runs.empty() || y_ != lastRow_) {
      runs.push_back({static_cast<int32_t>(x_), static_cast<int32_t>(x_ + 1)});
      lastRow_ = y_;
      return;
    }
    runs.back().begin = std::min(runs.back().begin, static_cast<int32_t>(x_));
    runs.back().end = std::max(runs.back().end, static_cast<int32_t>(x_ + 1));
  }
  void StepMajor() {
    x_ += majorX_;
    y_ += majorY_;
  }
  void StepMinor() {
    x_ += minorX_;
    y_ += minorY_;
  }

 private:
  int64_t x_, y_;
  int majorX_, majorY_, minorX_, minorY_;
  int64_t lastRow_ = 0;
  LineRows* rows_;
};

using WalkStart = LineWalk;

// The walk's state at step `step` of the line: its pixel and error term.
void WalkAt(const SlopedLine& line, Int128 step, WalkStart* w) {
  const Int128 twiceLength = 2 * Int128{line.length};
  const Int128 numerator = 2 * step * line.minorLength + line.RoundingOffset();
  const Int128 minorSteps = FloorDiv(numerator, twiceLength);
  w->error = static_cast<int64_t>(numerator - minorSteps * twiceLength);
  const auto majorAt = static_cast<int64_t>(line.major.start + line.major.sign * step);
  const auto minorAt = static_cast<int64_t>(line.minor.start + line.minor.sign * minorSteps);
  w->x = line.xMajor ? majorAt : minorAt;
  w->y = line.xMajor ? minorAt : majorAt;
  w->dx = line.xMajor ? line.major.sign : line.minor.sign;
  w->dy = line.xMajor ? line.minor.sign : line.major.sign;
  w->up = 2 * line.minorLength;
  w->down = 2 * line.length;
  w->xMajor = line.xMajor;
}

// The walk over the visible steps of a line from the top down; false when
// no step lies inside the clip. A line that climbs is walked
// back from its last visible step: turned around, the walk's error term
// becomes 2 L - 1 - error, and the same steps (add up, and step across when
// it reaches 2 L) then go through m(i) backwards exactly.
bool StartWalkDown(const SlopedLine& line, WalkStart* w) {
  const StepRange steps = VisibleSteps(line);
  if (steps.end <= steps.first) return false;
  const bool climbs = (line.xMajor ? line.minor.sign : line.major.sign) < 0;
  WalkAt(line, climbs ? steps.end - 1 : steps.first, w);
  w->count = static_cast<int64_t>(steps.end - steps.first);
  if (climbs) {
    w->dx = -w->dx;
    w->dy = -w->dy;
    w->error = w->down - 1 - w->error;
  }
  return true;
}

// The run of a horizontal or vertical line: from start towards end, end
// left out, as a half-open interval in increasing order.
constexpr void StraightRun(int64_t start, int64_t end, int64_t* low, int64_t* high) {
  *low = start < end ? start : end + 1;
  *high = start < end ? end : start + 1;
}

// A line that is neither horizontal nor vertical, in major and minor terms,
// clipped to the box.
SlopedLine MakeSlopedLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const Rect& clip) {
  const int64_t dx = int64_t{x1} - x0;
  const int64_t dy = int64_t{y1} - y0;
  const int sx = dx > 0 ? 1 : -1;
  const int sy = dy > 0 ? 1 : -1;
  const Axis xAxis{x0, sx, clip.left, clip.right};
  const Axis yAxis{y0, sy, clip.top, clip.bottom};
  const int64_t adx = dx * sx;
  const int64_t ady = dy * sy;
  if (adx >= ady) return SlopedLine{xAxis, yAxis, adx, ady, true};
  return SlopedLine{yAxis, xAxis, ady, adx, false};
}

// The rows of a vertical or horizontal line inside the clip.
void CollectStraightRows(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const Rect& clip, LineRows* rows) {
  int64_t low = 0, high = 0;
  if (x0 == x1) {
    StraightRun(y0, y1, &low, &high);
    if (x0 < clip.left || x0 >= clip.right) return;
    low = std::max<int64_t>(low, clip.top);
    high = std::min<int64_t>(high, clip.bottom);
    rows->firstRow = low;
    for (int64_t y = low; y < high; ++y) rows->runs.push_back({x0, x0 + 1});
    return;
  }
  StraightRun(x0, x1, &low, &high);
  low = std::max<int64_t>(low, clip.left);
  high = std::min<int64_t>(high, clip.right);
  if (y0 < clip.top || y0 >= clip.bottom || low >= high) return;
  rows->firstRow = y0;
  rows->runs.push_back({static_cast<int32_t>(low), static_cast<int32_t>(high)});
}

// Walks down to the band's end (the row bottom) or the line's; the cursor
// sets each pixel and follows the walk's moves along the row and down.
template <class Cursor>
void WalkDownTo(LineWalk& walk, int64_t bottom, Cursor& cursor) {
  // A local copy, which the pixel stores cannot alias.
  LineWalk w = walk;
  if (!w.xMajor) {
    // One pixel in each row.
    const int64_t steps = std::clamp<int64_t>(bottom - w.y, 0, w.count);
    w.count -= steps;
    w.y += steps;
    for (int64_t k = 0; k < steps; ++k) {
      cursor.Put();
      cursor.Down();
      w.error += w.up;
      if (w.error >= w.down) {
        w.error -= w.down;
        cursor.Across(w.dx);
        w.x += w.dx;
      }
    }
  } else {
    while (w.count > 0 && w.y < bottom) {
      cursor.Put();
      --w.count;
      cursor.Across(w.dx);
      w.x += w.dx;
      w.error += w.up;
      if (w.error >= w.down) {
        w.error -= w.down;
        cursor.Down();
        ++w.y;
      }
    }
  }
  walk = w;
}

// Sets the pixels of a colour bitmap through one running offset.
class ColourCursor {
 public:
  ColourCursor(Bitmap& bitmap, const LineWalk& w, uint32_t pixel)
      : pixels_(bitmap.Pixels()), width_(bitmap.width), offset_(w.y * width_ + w.x), pixel_(pixel) {}
  void Put() { pixels_[offset_] = pixel_; }
  void Down() { offset_ += width_; }
  void Across(int dx) { offset_ += dx; }

 private:
  uint32_t* pixels_;
  int64_t width_;
  int64_t offset_;
  uint32_t pixel_;
};

// Sets the bits of a monochrome bitmap at a running coordinate pair.
class MonoCursor {
 public:
  MonoCursor(Bitmap& bitmap, const LineWalk& w, bool white)
      : bitmap_(bitmap), x_(static_cast<int32_t>(w.x)), y_(static_cast<int32_t>(w.y)), white_(white) {}
  void Put() { bitmap_.SetMonoBit(x_, y_, white_); }
  void Down() { ++y_; }
  void Across(int dx) { x_ += dx; }

 private:
  Bitmap& bitmap_;
  int32_t x_, y_;
  bool white_;
};

}  // namespace

LinePainter::LinePainter(const LineCall& call) : ink_(call.ink) {
  const Rect& clip = call.clip;
  if (call.x0 != call.x1 && call.y0 != call.y1) {
    if (!StartWalkDown(MakeSlopedLine(call.x0, call.y0, call.x1, call.y1, clip), &walk_)) return;
    // From the first pixel down to the line's lower end, at most.
    rows_ = ClipRun(walk_.y, int64_t{std::max(call.y0, call.y1)} + 1, clip.top, clip.bottom);
    return;
  }
  straight_ = true;
  int64_t low = 0, high = 0;
  if (call.y0 != call.y1) {
    StraightRun(call.y0, call.y1, &low, &high);
    columns_ = ClipRun(call.x0, int64_t{call.x0} + 1, clip.left, clip.right);
  } else if (call.x0 != call.x1) {
    StraightRun(call.x0, call.x1, &low, &high);
    columns_ = ClipRun(low, high, clip.left, clip.right);
    low = call.y0;
    high = int64_t{call.y0} + 1;
  }
  if (!columns_.IsEmpty()) rows_ = ClipRun(low, high, clip.top, clip.bottom);
}

namespace {

// Moves the walk down to row top without painting: the rows between were
// another thread's, or are outside the band. The steps come in closed
// form, the error term gaining up at each step and losing down at each
// step across.
void SkipWalkTo(LineWalk& w, int64_t top) {
  const Int128 rows = top - w.y;
  if (rows <= 0 || w.count <= 0) return;
  if (!w.xMajor) {
    // One step down per row.
    const Int128 steps = std::min<Int128>(rows, w.count);
    const Int128 total = w.error + steps * w.up;
    const Int128 across = total / w.down;
    w.x += static_cast<int64_t>(across * w.dx);
    w.error = static_cast<int64_t>(total - across * w.down);
    w.y += static_cast<int64_t>(steps);
    w.count -= static_cast<int64_t>(steps);
    return;
  }
  // The first step after which the walk has gone down by `rows` rows.
  const Int128 steps = CeilDiv(rows * w.down - w.error, w.up);
  if (steps >= w.count) {
    w.count = 0;
    return;
  }
  w.x += static_cast<int64_t>(steps * w.dx);
  w.error = static_cast<int64_t>(w.error + steps * w.up - rows * w.down);
  w.y = top;
  w.count -= static_cast<int64_t>(steps);
}

}  // namespace

void LinePainter::Paint(Bitmap& bitmap, int32_t top, int32_t bottom) {
  if (straight_) {
    if (columns_.end - columns_.begin == 1) {
      FillColumn(bitmap, columns_.begin, top, bottom, ink_);
    } else {
      FillBox(bitmap, Rect{columns_.begin, top, columns_.end, bottom}, ink_);
    }
    return;
  }
  SkipWalkTo(walk_, top);
  if (bitmap.IsMono()) {
    MonoCursor cursor(bitmap, walk_, ink_.white);
    WalkDownTo(walk_, bottom, cursor);
    return;
  }
  ColourCursor cursor(bitmap, walk_, ink_.pixel);
  WalkDownTo(walk_, bottom, cursor);
}

void CollectLineRows(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const Rect& clip, LineRows* rows) {
  rows->firstRow = 0;
  rows->runs.clear();
  if (x0 == x1 || y0 == y1) {
    if (x0 != x1 || y0 != y1) CollectStraightRows(x0, y0, x1, y1, clip, rows);
    return;
  }
  WalkStart w;
  if (!StartWalkDown(MakeSlopedLine(x0, y0, x1, y1, clip), &w)) return;
  rows->firstRow = w.y;
  Walk(RunCursor(w.x, w.y, w.dx, w.dy, w.xMajor, rows), w.count, w.error, w.up, w.down);
}

}  // namespace sf::gdi
