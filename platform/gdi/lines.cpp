// MoveToEx and LineTo: one-pixel cosmetic lines.
//
// Which pixels a line sets. Let the line run from (x0, y0) to (x1, y1), and
// call the axis along which it is longer its major axis (x when the two
// extents are equal). With L the major extent and S the minor one, the line
// sets L pixels, i = 0 .. L - 1 (the end point itself is left out): pixel i
// is i steps from the start along the major axis and
//
//     m(i) = floor((2 i S + L - 1) / (2 L))
//
// steps along the minor axis, which is i S / L rounded to the nearest
// integer with exact halves rounded back towards the start. The rule is
// exact integer arithmetic, so the pixels depend on nothing but the two end
// points and the direction; a line drawn backwards may differ from the
// forward one where a half occurs. Shifting both ends by the same amount
// shifts the pixels by that amount, so parallel lines one pixel apart
// leave no gaps between them.
//
// Clipping never changes that set. Both m(i) and the major coordinate are
// monotonic in i, so the pixels inside the drawable box (the bitmap, cut
// to the DC's clip rectangle) are one run of steps
// i_first .. i_last, found in closed form; the walk starts there with the
// error term it would have had, and costs nothing for the steps outside.
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <vector>

#include "platform/gdi/batch.h"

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
};

// The first step i with m(i) >= k.
Int128 FirstStepReaching(const SlopedLine& line, Int128 k) {
  const Int128 length = line.length;
  return CeilDiv(2 * length * k - length + 1, 2 * Int128{line.minorLength});
}

// The steps of the line whose pixels lie inside the clip.
StepRange VisibleSteps(const SlopedLine& line) {
  const StepRange along = InsideSteps(line.major);
  const StepRange across = InsideSteps(line.minor);
  StepRange r{std::max<Int128>({0, along.first, FirstStepReaching(line, across.first)}),
              std::min<Int128>({line.length, along.end, FirstStepReaching(line, across.end)})};
  return r;
}

// Writes the pixels of a colour bitmap through one running offset.
class ColorCursor {
 public:
  ColorCursor(Bitmap& bitmap, int32_t x, int32_t y, int dx, int dy, bool xMajor, uint32_t pixel)
      : pixels_(bitmap.Pixels()), offset_(static_cast<ptrdiff_t>(y) * bitmap.width + x), pixel_(pixel) {
    const ptrdiff_t xStep = dx;
    const ptrdiff_t yStep = static_cast<ptrdiff_t>(dy) * bitmap.width;
    major_ = xMajor ? xStep : yStep;
    minor_ = xMajor ? yStep : xStep;
  }
  void Put() { pixels_[offset_] = pixel_; }
  void StepMajor() { offset_ += major_; }
  void StepMinor() { offset_ += minor_; }

 private:
  uint32_t* pixels_;
  ptrdiff_t offset_;
  ptrdiff_t major_ = 0;
  ptrdiff_t minor_ = 0;
  uint32_t pixel_;
};

// Writes the bits of a monochrome bitmap at a running coordinate pair.
class MonoCursor {
 public:
  MonoCursor(Bitmap& bitmap, int32_t x, int32_t y, int dx, int dy, bool xMajor, bool white)
      : bitmap_(bitmap),
        x_(x),
        y_(y),
        majorX_(xMajor ? dx : 0),
        majorY_(xMajor ? 0 : dy),
        minorX_(xMajor ? 0 : dx),
        minorY_(xMajor ? dy : 0),
        white_(white) {}
  void Put() { bitmap_.SetMonoBit(x_, y_, white_); }
  void StepMajor() {
    x_ += majorX_;
    y_ += majorY_;
  }
  void StepMinor() {
    x_ += minorX_;
    y_ += minorY_;
  }

 private:
  Bitmap& bitmap_;
  int32_t x_, y_;
  int majorX_, majorY_, minorX_, minorY_;
  bool white_;
};

// The Bresenham walk: error is 2 i S + L - 1 - 2 L m(i), kept in [0, 2 L).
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
    std::vector<Run>& runs = rows_->runs;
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

// Where the walk over the visible steps of a line starts: the pixel of the
// first visible step, the directions, and the walk's state there.
struct WalkStart {
  int64_t x = 0, y = 0;
  int dx = 0, dy = 0;
  int64_t count = 0;
  int64_t error = 0, up = 0, down = 0;
};

// False when no step of the line lies inside its clip.
bool StartWalk(const SlopedLine& line, WalkStart* w) {
  const StepRange steps = VisibleSteps(line);
  if (steps.end <= steps.first) return false;
  // Where step `first` lands and the error term the walk has there.
  const Int128 twiceLength = 2 * Int128{line.length};
  const Int128 numerator = 2 * steps.first * line.minorLength + line.length - 1;
  const Int128 minorSteps = FloorDiv(numerator, twiceLength);
  w->error = static_cast<int64_t>(numerator - minorSteps * twiceLength);
  const auto majorAt = static_cast<int64_t>(line.major.start + line.major.sign * steps.first);
  const auto minorAt = static_cast<int64_t>(line.minor.start + line.minor.sign * minorSteps);
  w->x = line.xMajor ? majorAt : minorAt;
  w->y = line.xMajor ? minorAt : majorAt;
  w->dx = line.xMajor ? line.major.sign : line.minor.sign;
  w->dy = line.xMajor ? line.minor.sign : line.major.sign;
  w->count = static_cast<int64_t>(steps.end - steps.first);
  w->up = 2 * line.minorLength;
  w->down = 2 * line.length;
  return true;
}

void DrawSlopedLine(Bitmap& bitmap, const SlopedLine& line, Ink ink) {
  WalkStart w;
  if (!StartWalk(line, &w)) return;
  // Inside the bitmap, the start is a 32-bit coordinate pair.
  const auto x = static_cast<int32_t>(w.x), y = static_cast<int32_t>(w.y);
  if (bitmap.IsMono()) {
    Walk(MonoCursor(bitmap, x, y, w.dx, w.dy, line.xMajor, ink.white), w.count, w.error, w.up, w.down);
  } else {
    Walk(ColorCursor(bitmap, x, y, w.dx, w.dy, line.xMajor, ink.pixel), w.count, w.error, w.up, w.down);
  }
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

}  // namespace

// Draws the line's pixels from (x0, y0) towards (x1, y1), end left out.
void DrawLine(Bitmap& bitmap, const Rect& clip, int32_t x0, int32_t y0, int32_t x1, int32_t y1, Ink ink) {
  int64_t low = 0, high = 0;
  if (x0 == x1) {
    StraightRun(y0, y1, &low, &high);
    FillColumnClipped(bitmap, clip, x0, low, high, ink);
    return;
  }
  if (y0 == y1) {
    StraightRun(x0, x1, &low, &high);
    FillRowClipped(bitmap, clip, y0, low, high, ink);
    return;
  }
  DrawSlopedLine(bitmap, MakeSlopedLine(x0, y0, x1, y1, clip), ink);
}

void CollectLineRows(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const Rect& clip, LineRows* rows) {
  rows->firstRow = 0;
  rows->runs.clear();
  if (x0 == x1 || y0 == y1) {
    if (x0 != x1 || y0 != y1) CollectStraightRows(x0, y0, x1, y1, clip, rows);
    return;
  }
  WalkStart w;
  if (!StartWalk(MakeSlopedLine(x0, y0, x1, y1, clip), &w)) return;
  const bool xMajor = std::abs(int64_t{x1} - x0) >= std::abs(int64_t{y1} - y0);
  Walk(RunCursor(w.x, w.y, w.dx, w.dy, xMajor, rows), w.count, w.error, w.up, w.down);
  // Rows reached upwards are turned to run top down.
  const auto reached = static_cast<int64_t>(rows->runs.size());
  if (w.dy < 0) {
    std::reverse(rows->runs.begin(), rows->runs.end());
    rows->firstRow = w.y - (reached - 1);
  } else {
    rows->firstRow = w.y;
  }
}

}  // namespace sf::gdi

namespace sf {

using namespace gdi;

BOOL MoveToEx(HDC hdc, int x, int y, POINT* previous) {
  DeviceContext* dc = FindDC(hdc);
  if (!dc) return 0;
  if (previous) *previous = dc->position;
  dc->position = Point{x, y};
  return 1;
}

BOOL LineTo(HDC hdc, int x, int y) {
  const DrawTarget target = FindTarget(hdc);
  if (!target.dc) return 0;
  const Point from = target.dc->position;
  target.dc->position = Point{x, y};
  Ink ink;
  if (target.bitmap && PenInk(*target.dc, &ink)) Draw(*target.bitmap, LineCall{from.x, from.y, x, y, ink, target.clip});
  return 1;
}

}  // namespace sf
