#include "gradient/rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <new>
#include <utility>

#include "platform/base/automation_error.h"
#include "platform/base/numerics.h"
#include "platform/gdi/gdi_owners.h"

namespace sf {

namespace {

// ---------------------------------------------------------------------------
// The sweep
// ---------------------------------------------------------------------------

// The centre and the two ends of the sweep segment.
struct SweepSegment {
  PointD C;
  PointD P0;
  PointD P1;
};

// A horizontal segment through the centre, 2R long: R is half the diagonal
// of a D x D square (D the larger side) plus 1, enough to cross the whole
// area at any angle.
SweepSegment MakeSweepSegment(int32_t W, int32_t H) {
  SweepSegment seg;
  seg.C = {std::floor(W / 2.0), std::floor(H / 2.0)};
  const double D = W > H ? W : H;
  const double R = (std::sqrt(D * D + D * D) + 2) / 2;
  seg.P0 = {seg.C.X - R, seg.C.Y};
  seg.P1 = {R + seg.C.X, seg.C.Y};
  return seg;
}

// Which end of the turned segment is put on which edge of the area.
enum class Anchor {
  RightEndOnX0,   // offset (-max(P0.X, P1.X), 0)
  TopEndOnYH,     // offset (0, H - min(P0.Y, P1.Y))
  LeftEndOnXW,    // offset (W - min(P0.X, P1.X), 0)
  BottomEndOnY0,  // offset (0, -max(P0.Y, P1.Y))
};

// One row of the start-and-step table: angles up to upToAngle (from the
// previous row's bound, exclusive), a steep segment or not, where the sweep
// starts and which way it steps. A steep segment is stepped sideways, any
// other up or down, so that one-pixel steps across the segment's longer
// extent leave no pixel uncovered between neighbouring lines.
struct SweepStart {
  double upToAngle;
  bool steep;
  Anchor anchor;
  int32_t sx;
  int32_t sy;
};

constexpr double kAnyAngle = std::numeric_limits<double>::infinity();

// The sweep starts on the side of the area from which the gradient's
// direction points away, so that it runs from Color1 to Color2 along Angle.
constexpr SweepStart kSweepStarts[] = {
    {90, true, Anchor::RightEndOnX0, +1, 0},        {90, false, Anchor::TopEndOnYH, 0, -1},
    {180, true, Anchor::LeftEndOnXW, -1, 0},        {180, false, Anchor::TopEndOnYH, 0, -1},
    {270, true, Anchor::LeftEndOnXW, -1, 0},        {270, false, Anchor::BottomEndOnY0, 0, +1},
    {kAnyAngle, true, Anchor::RightEndOnX0, +1, 0}, {kAnyAngle, false, Anchor::BottomEndOnY0, 0, +1},
};
static_assert(std::size(kSweepStarts) == 8, "four angle bands, each steep or not");

// The first row that matches A (the stored Angle, plus 360 when negative).
// The last band takes every angle, so a row is always found.
const SweepStart& FindSweepStart(double A, bool steep) {
  for (const SweepStart& row : kSweepStarts)
    if (row.steep == steep && !(A > row.upToAngle)) return row;
  return kSweepStarts[std::size(kSweepStarts) - 1];
}

PointD StartOffset(const SweepStart& start, const SweepSegment& seg, int32_t W, int32_t H) {
  switch (start.anchor) {
    case Anchor::RightEndOnX0: return {-std::max(seg.P0.X, seg.P1.X), 0};
    case Anchor::TopEndOnYH: return {0, H - std::min(seg.P0.Y, seg.P1.Y)};
    case Anchor::LeftEndOnXW: return {W - std::min(seg.P0.X, seg.P1.X), 0};
    case Anchor::BottomEndOnY0: return {0, -std::max(seg.P0.Y, seg.P1.Y)};
  }
  return {};
}

// Whether the last two points, the ends of the newest line or the two ends
// moved last, both lie past the edge that the sweep travels towards.
bool SweepDone(const PointL& a, const PointL& b, const SweepStart& start, int32_t W, int32_t H) {
  if (start.sx > 0) return a.X > W && b.X > W;
  if (start.sx < 0) return a.X < 0 && b.X < 0;
  if (start.sy > 0) return a.Y > H && b.Y > H;
  return a.Y < 0 && b.Y < 0;
}

// The list starts with room for 1000 points, grows by 1000 each time it is
// full and is cut to its length at the end.
constexpr size_t kLineListBlock = 1000;

std::vector<PointL> SweepLines(const SweepSegment& seg, const PointD& offset, const SweepStart& start, int32_t W,
                               int32_t H) {
  std::vector<PointL> L(kLineListBlock);
  L[0] = {RoundHalfEven(offset.X + seg.P0.X), RoundHalfEven(offset.Y + seg.P0.Y)};
  L[1] = {RoundHalfEven(offset.X + seg.P1.X), RoundHalfEven(offset.Y + seg.P1.Y)};
  size_t n = 2;
  bool done = false;
  // Each pass moves one end, the two ends in turn; every second pass
  // completes a line.
  while (!done) {
    if (n == static_cast<size_t>(std::numeric_limits<int32_t>::max())) throw AutomationError(kErrOverflow);
    if (n == L.size()) L.resize(n + kLineListBlock);
    L[n] = {CheckedLong(int64_t{L[n - 2].X} + start.sx), CheckedLong(int64_t{L[n - 2].Y} + start.sy)};
    n = n + 1;
    done = SweepDone(L[n - 1], L[n - 2], start, W, H);
  }
  L.resize(n);
  L.shrink_to_fit();
  return L;
}

// ---------------------------------------------------------------------------
// Drawing by type
// ---------------------------------------------------------------------------

// Each line, ring and rectangle gets a pen of its own, created, selected,
// used, selected out and deleted, also when a step fails half-way.

// One line per pair of points, line i in T[i]; the result is the index at
// which the loop stopped.
int32_t DrawNormal(HDC hdc, const std::vector<PointL>& L, const ColorTable& T) {
  size_t i = 0;
  for (; i + 2 <= L.size(); i += 2) {
    POINT scratch{};  // MoveToEx's previous position, not used
    MoveToEx(hdc, L[i].X, L[i].Y, &scratch);
    OwnedPen pen(CreatePen(PS_SOLID, 1, TableEntry(T, static_cast<int64_t>(i / 2))));
    ScopedSelect select(hdc, pen.get());
    LineTo(hdc, L[i + 1].X, L[i + 1].Y);
  }
  return static_cast<int32_t>(i);
}

// m rings from r pixels outside the area to its centre, spread over the
// table's whole written extent with stride k.
int32_t DrawElliptical(HDC hdc, int32_t W, int32_t H, const ColorTable& T) {
  const int32_t m = W < H ? W : H;
  const int32_t r = FloorToLong(m / 2.0);
  const int32_t j = TableExtent(T);
  const int32_t k = FloorToLong(static_cast<double>(j) / m);
  for (int32_t i = 0; i <= m - 1; ++i) {
    OwnedPen pen(CreatePen(PS_SOLID, 1, TableEntry(T, int64_t{i} * k)));
    ScopedSelect select(hdc, pen.get());
    for (const Rect& box : RingBoxes(i, r, W, H)) Ellipse(hdc, box.left, box.top, box.right, box.bottom);
  }
  return 1;
}

// rnd(m / 2) + 1 rectangles inset one pixel per step from the area's edge.
int32_t DrawRectangular(HDC hdc, int32_t W, int32_t H, const ColorTable& T) {
  const int32_t m = W < H ? W : H;
  const int32_t j = TableExtent(T);
  const int32_t k = FloorToLong(j / (m / 2.0));
  const int32_t last = RoundHalfEven(m / 2.0);
  for (int32_t i = 0; i <= last; ++i) {
    OwnedPen pen(CreatePen(PS_SOLID, 1, TableEntry(T, int64_t{i} * k)));
    ScopedSelect select(hdc, pen.get());
    Rectangle(hdc, i, i, CheckedLong(int64_t{W} - i), CheckedLong(int64_t{H} - i));
  }
  return 1;
}

int32_t RenderSteps(HDC hdc, int32_t W, int32_t H, const GradientFields& f) {
  const std::vector<PointL> L = BuildLineList(W, H, f.Angle);
  const auto n = static_cast<int32_t>(L.size());
  const ColorTable T = BuildColorTable(f.Color1, f.Color2, RoundHalfEven(n / 2.0), f.Repetitions, f.BlendMode);
  switch (f.GradientType) {
    case gtNormal: return DrawNormal(hdc, L, T);
    case gtElliptical: return DrawElliptical(hdc, W, H, T);
    case gtRectangular: return DrawRectangular(hdc, W, H, T);
    default: return 0;
  }
}

}  // namespace

void RotatePoint(const PointD& centre, PointD& point, double degrees) {
  const double t = degrees * 0.017453292519943278;  // pi / 180 in double precision
  const double dx = point.X - centre.X;
  const double dy = point.Y - centre.Y;
  point.X = (std::cos(t) * dx + std::sin(t) * dy) + centre.X;
  point.Y = centre.Y - (dx * std::sin(t) - std::cos(t) * dy);
}

std::vector<PointL> BuildLineList(int32_t W, int32_t H, double Angle) {
  SweepSegment seg = MakeSweepSegment(W, H);
  // Turned across the gradient's direction: vertical for 0, horizontal for 90.
  const double theta = Rem(RoundHalfEven(Angle + 90), 360);
  RotatePoint(seg.C, seg.P0, theta);
  RotatePoint(seg.C, seg.P1, theta);
  const double A = Angle < 0 ? Angle + 360 : Angle;
  // A tie counts as steep.
  const bool steep = std::abs(seg.P0.Y - seg.P1.Y) >= std::abs(seg.P0.X - seg.P1.X);
  const SweepStart& start = FindSweepStart(A, steep);
  return SweepLines(seg, StartOffset(start, seg, W, H), start, W, H);
}

int32_t TableExtent(const ColorTable& T) {
  for (size_t index = T.size(); index-- > 0;)
    if (T[index] != PackedColor{}) return static_cast<int32_t>(index) - 1;
  return -1;
}

Rgb TableEntry(const ColorTable& T, int64_t index) {
  if (T.empty()) return Rgb{0};
  const int64_t last = static_cast<int64_t>(T.size()) - 1;
  return T[static_cast<size_t>(std::clamp<int64_t>(index, 0, last))].ToRgb();
}

std::array<Rect, 5> RingBoxes(int32_t i, int32_t r, int32_t W, int32_t H) {
  const int64_t lo = int64_t{i} - r;
  const int64_t right = int64_t{W} + r - i;
  const int64_t bottom = int64_t{H} + r - i;
  const auto box = [](int64_t left, int64_t top, int64_t rgt, int64_t btm) {
    return Rect{CheckedLong(left), CheckedLong(top), CheckedLong(rgt), CheckedLong(btm)};
  };
  // One box per line, in drawing order.
  // clang-format off
  return {
      box(lo, lo, right, bottom),
      box(lo + 1, lo, right - 1, bottom),
      box(lo + 1, lo + 1, right, bottom),
      box(lo, lo + 1, right, bottom - 1),
      box(lo, lo, right - 1, bottom - 1),
  };
  // clang-format on
}

// A failed step (an automation error or no memory) sets the result to 0 and
// ends the drawing; the work arrays and the pen of the moment are released
// as the failure unwinds.
int32_t RenderGradient(HDC hdc, int32_t W, int32_t H, const GradientFields& f) {
  int32_t result = 0;
  GuardedOrOutOfMemory([&] { result = RenderSteps(hdc, W, H, f); });
  return result;
}

}  // namespace sf
