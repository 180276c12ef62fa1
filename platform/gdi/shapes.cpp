// Rectangle and Ellipse: a box outlined by the pen on its inside and filled
// with the brush.
//
// Both take the box left <= x < right, top <= y < bottom, its corners given
// in either order. A box with no width or no height draws nothing; a box one
// pixel wide or high is all outline, so it becomes a line of the pen. As in
// GDI, a null pen leaves the outline out and also shrinks the box by its
// right column and bottom row, so that the fill alone covers what the
// outline would have bounded on those sides; a hollow brush leaves the
// inside untouched.
//
// Which pixels an ellipse owns. With W = right - left and H = bottom - top,
// the pixel (x, y) lies inside when its centre lies in the inscribed ellipse:
//
//     (2x + 1 - (left + right))^2 H^2 + (2y + 1 - (top + bottom))^2 W^2 <= (W H)^2
//
// An inside pixel with a 4-neighbour outside is outline; the other inside
// pixels are the fill. Each row's inside pixels are one run around the
// centre, found with a square root and then corrected by exact integer
// tests, so a box far larger than the bitmap costs only the rows and runs
// that are visible.
//
//     Ellipse(0, 0, 8, 6):   . . o o o o . .      o  pen
//                            . o f f f f o .      f  brush
//                            o f f f f f f o
//                            o f f f f f f o
//                            . o f f f f o .
//                            . . o o o o . .
#include <algorithm>
#include <cmath>

#include "platform/gdi/batch.h"

namespace sf::gdi {

namespace {

// A normalised box in 64-bit coordinates, so that its extent and the sums
// of its edges never overflow.
struct Box {
  int64_t left, top, right, bottom;

  int64_t Width() const { return right - left; }
  int64_t Height() const { return bottom - top; }
  bool IsEmpty() const { return right <= left || bottom <= top; }
};

Box NormalizedBox(int left, int top, int right, int bottom) {
  return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

// What the pen and the brush of the DC contribute.
struct Paint {
  bool hasPen = false;
  bool hasBrush = false;
  Ink pen;
  Ink brush;
};

Paint PaintOf(const DeviceContext& dc) {
  Paint p;
  p.hasPen = PenInk(dc, &p.pen);
  p.hasBrush = BrushInk(dc, &p.brush);
  return p;
}

// ---------------------------------------------------------------------------
// Rectangle
// ---------------------------------------------------------------------------

void DrawRectangle(Bitmap& bitmap, const Rect& clip, const Box& box, const Paint& paint) {
  if (!paint.hasPen) {
    if (paint.hasBrush) FillBoxClipped(bitmap, clip, box.left, box.top, box.right, box.bottom, paint.brush);
    return;
  }
  const int64_t lastX = box.right - 1;
  const int64_t lastY = box.bottom - 1;
  FillRowClipped(bitmap, clip, box.top, box.left, box.right, paint.pen);
  if (lastY > box.top) FillRowClipped(bitmap, clip, lastY, box.left, box.right, paint.pen);
  FillColumnClipped(bitmap, clip, box.left, box.top + 1, lastY, paint.pen);
  if (lastX > box.left) FillColumnClipped(bitmap, clip, lastX, box.top + 1, lastY, paint.pen);
  if (paint.hasBrush) FillBoxClipped(bitmap, clip, box.left + 1, box.top + 1, lastX, lastY, paint.brush);
}

// ---------------------------------------------------------------------------
// Ellipse
// ---------------------------------------------------------------------------

// A half-open run of columns [begin, end) of one row; empty when end <= begin.
struct Span {
  int64_t begin = 0;
  int64_t end = 0;
  bool IsEmpty() const { return end <= begin; }
};

// The exact inside test of one box, row by row, with products in Wide.
// W and H are below 2^32, so every product stays under 2^128; boxes below
// kNarrowLimit on both sides keep them under 2^64 and take the cheaper
// 64-bit arithmetic.
constexpr int64_t kNarrowLimit = int64_t{1} << 15;

template <class Wide>
class EllipseRows {
 public:
  explicit EllipseRows(const Box& box)
      : box_(box),
        width_(static_cast<uint64_t>(box.Width())),
        height_(static_cast<uint64_t>(box.Height())),
        aspect_(static_cast<double>(width_) / static_cast<double>(height_)) {}

  // The inside pixels of row y (empty outside the box).
  Span Row(int64_t y) const {
    if (y < box_.top || y >= box_.bottom) return {};
    const int64_t dy = 2 * y + 1 - (box_.top + box_.bottom);
    const uint64_t ady = static_cast<uint64_t>(dy < 0 ? -dy : dy);
    // |dy| < H, so H^2 - dy^2 is positive and below 2^64.
    const uint64_t slack = height_ * height_ - ady * ady;
    const Wide limit = Wide{width_} * width_ * slack;
    int64_t u = LargestOffset(slack, limit);
    // u = 2x + 1 - (left + right) has the parity of W + 1.
    if ((u & 1) != static_cast<int64_t>((width_ + 1) & 1)) --u;
    if (u < 0) return {};
    const int64_t centre = box_.left + box_.right - 1;  // 2x for u = 0
    return {(centre - u) / 2, (centre + u) / 2 + 1};
  }

 private:
  bool Fits(uint64_t u, Wide limit) const {
    const Wide scaled = Wide{u} * height_;
    return scaled * scaled <= limit;
  }

  // The largest u in [0, W] with (u H)^2 <= W^2 (H^2 - dy^2). The floating
  // estimate is within one of it; the exact tests settle the rest.
  int64_t LargestOffset(uint64_t slack, Wide limit) const {
    const double estimate = aspect_ * std::sqrt(static_cast<double>(slack));
    uint64_t u = static_cast<uint64_t>(std::clamp(estimate, 0.0, static_cast<double>(width_)));
    u = std::min(u, width_);
    while (u < width_ && Fits(u + 1, limit)) ++u;
    while (u > 0 && !Fits(u, limit)) --u;
    return static_cast<int64_t>(u);
  }

  Box box_;
  uint64_t width_;
  uint64_t height_;
  double aspect_;
};

// The fill part of row y: inside pixels whose four neighbours are inside too.
Span InteriorOf(const Span& above, const Span& row, const Span& below) {
  if (above.IsEmpty() || row.IsEmpty() || below.IsEmpty()) return {};
  return {std::max({row.begin + 1, above.begin, below.begin}), std::min({row.end - 1, above.end, below.end})};
}

void PaintEllipseRow(Bitmap& bitmap, const Rect& clip, int64_t y, const Span& row, const Span& interior,
                     const Paint& paint) {
  if (interior.IsEmpty()) {
    if (paint.hasPen) FillRowClipped(bitmap, clip, y, row.begin, row.end, paint.pen);
    return;
  }
  if (paint.hasPen) {
    FillRowClipped(bitmap, clip, y, row.begin, interior.begin, paint.pen);
    FillRowClipped(bitmap, clip, y, interior.end, row.end, paint.pen);
  }
  if (paint.hasBrush) FillRowClipped(bitmap, clip, y, interior.begin, interior.end, paint.brush);
}

template <class Wide>
void DrawEllipseRows(Bitmap& bitmap, const Rect& clip, const Box& box, const Paint& paint) {
  const EllipseRows<Wide> rows(box);
  const int64_t first = std::max<int64_t>(box.top, clip.top);
  const int64_t end = std::min<int64_t>(box.bottom, clip.bottom);
  if (first >= end) return;
  if (!paint.hasPen) {
    for (int64_t y = first; y < end; ++y) {
      const Span row = rows.Row(y);
      FillRowClipped(bitmap, clip, y, row.begin, row.end, paint.brush);
    }
    return;
  }
  Span above = rows.Row(first - 1);
  Span row = rows.Row(first);
  for (int64_t y = first; y < end; ++y) {
    const Span below = rows.Row(y + 1);
    PaintEllipseRow(bitmap, clip, y, row, InteriorOf(above, row, below), paint);
    above = row;
    row = below;
  }
}

void DrawEllipse(Bitmap& bitmap, const Rect& clip, const Box& box, const Paint& paint) {
  if (box.Width() < kNarrowLimit && box.Height() < kNarrowLimit) {
    DrawEllipseRows<uint64_t>(bitmap, clip, box, paint);
  } else {
    DrawEllipseRows<UInt128>(bitmap, clip, box, paint);
  }
}

// The steps both shapes share: find the target, normalise the box, apply the
// null pen's shrink, skip what draws nothing and record the rest.
BOOL RecordShape(HDC hdc, int left, int top, int right, int bottom, ShapeKind kind) {
  const DrawTarget target = FindTarget(hdc);
  if (!target.dc) return 0;
  if (!target.bitmap) return 1;
  Box box = NormalizedBox(left, top, right, bottom);
  const Paint paint = PaintOf(*target.dc);
  if (!paint.hasPen) {
    if (!paint.hasBrush) return 1;
    --box.right;
    --box.bottom;
  }
  if (box.IsEmpty()) return 1;
  Draw(*target.bitmap, ShapeCall{kind, box.left, box.top, box.right, box.bottom, paint.hasPen, paint.hasBrush,
                                 paint.pen, paint.brush, target.clip});
  return 1;
}

}  // namespace

void DrawShape(Bitmap& bitmap, const ShapeCall& shape) {
  const Box box{shape.left, shape.top, shape.right, shape.bottom};
  const Paint paint{shape.hasPen, shape.hasBrush, shape.pen, shape.brush};
  if (shape.kind == ShapeKind::Rectangle) {
    DrawRectangle(bitmap, shape.clip, box, paint);
  } else {
    DrawEllipse(bitmap, shape.clip, box, paint);
  }
}

}  // namespace sf::gdi

namespace sf {

using namespace gdi;

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  return RecordShape(hdc, left, top, right, bottom, ShapeKind::Rectangle);
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
  return RecordShape(hdc, left, top, right, bottom, ShapeKind::Ellipse);
}

}  // namespace sf
