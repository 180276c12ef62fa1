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
#include "platform/gdi/painters.h"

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
struct ShapeInks {
  bool hasPen = false;
  bool hasBrush = false;
  Ink pen;
  Ink brush;
};

ShapeInks InksOf(const DeviceContext& dc) {
  ShapeInks p;
  p.hasPen = PenInk(dc, &p.pen);
  p.hasBrush = BrushInk(dc, &p.brush);
  return p;
}

// ---------------------------------------------------------------------------
// Rectangle
// ---------------------------------------------------------------------------

// Painted row by row (rectangles.cpp): the top and bottom rows are outline,
// and every row between has outline at its two ends and fill between them.

// ---------------------------------------------------------------------------
// Ellipse
// ---------------------------------------------------------------------------

// The exact inside test of one box, row by row, with products in Wide.
// W and H are below 2^32, so every product stays under 2^128; boxes below
// kNarrowLimit on both sides keep them under 2^64 and take the cheaper
// 64-bit arithmetic.
constexpr int64_t kNarrowLimit = int64_t{1} << 15;

// The run of columns of offset u (empty for u < 0). Offsets have the parity
// of the centre, so the halves are exact.
Span SpanOf(const Box& box, int64_t u) {
  if (u < 0) return {};
  const int64_t centre = box.left + box.right - 1;  // 2x for u = 0
  return {(centre - u) >> 1, ((centre + u) >> 1) + 1};
}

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
    return SpanOf(box_, Offset(y));
  }

  // The largest u = 2x + 1 - (left + right) of an inside pixel of row y of
  // the box, or -1 when the row has none.
  int64_t Offset(int64_t y) const {
    const int64_t dy = 2 * y + 1 - (box_.top + box_.bottom);
    const uint64_t ady = static_cast<uint64_t>(dy < 0 ? -dy : dy);
    // |dy| < H, so H^2 - dy^2 is positive and below 2^64.
    const uint64_t slack = height_ * height_ - ady * ady;
    const Wide limit = Wide{width_} * width_ * slack;
    int64_t u = LargestOffset(slack, limit);
    // u has the parity of W + 1.
    if ((u & 1) != static_cast<int64_t>((width_ + 1) & 1)) --u;
    return u;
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
inline Span InteriorOf(const Span& above, const Span& row, const Span& below) {
  if (above.IsEmpty() || row.IsEmpty() || below.IsEmpty()) return {};
  return {std::max({row.begin + 1, above.begin, below.begin}), std::min({row.end - 1, above.end, below.end})};
}

void PaintEllipseRow(Bitmap& bitmap, const Rect& clip, int64_t y, const Span& row, const Span& interior,
                     const ShapeInks& paint) {
  if (!paint.hasPen) {
    FillRowClipped(bitmap, clip, y, row.begin, row.end, paint.brush);
    return;
  }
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

// A row of a colour bitmap, as PaintEllipseRow paints it, for one choice of
// outline and inside; the inks come by value, so that the row's stores
// cannot make them reload.
template <bool kPen, bool kBrush>
inline void PaintColourRow(uint32_t* row, const Span& above, const Span& middle, const Span& below, int32_t low,
                           int32_t high, uint32_t pen, uint32_t brush) {
  if constexpr (!kPen) {
    FillSpan(row, middle, low, high, brush);
    return;
  }
  const Span inside = InteriorOf(above, middle, below);
  if (inside.IsEmpty()) {
    FillSpan(row, middle, low, high, pen);
    return;
  }
  FillSpan(row, {middle.begin, inside.begin}, low, high, pen);
  FillSpan(row, {inside.end, middle.end}, low, high, pen);
  if constexpr (kBrush) FillSpan(row, inside, low, high, brush);
}

// The steps both shapes share: find the target, normalise the box, apply the
// null pen's shrink, skip what draws nothing and record the rest.
BOOL RecordShape(HDC hdc, int left, int top, int right, int bottom, ShapeKind kind) {
  const DrawTarget target = FindTarget(hdc);
  if (!target.dc) return 0;
  if (!target.bitmap) return 1;
  Box box = NormalizedBox(left, top, right, bottom);
  const ShapeInks paint = InksOf(*target.dc);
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

// ---------------------------------------------------------------------------
// The painters
// ---------------------------------------------------------------------------

EllipsePainter::EllipsePainter(const ShapeCall& call)
    : call_(call),
      rows_(ClipRun(call.top, call.bottom, call.clip.top, call.clip.bottom)),
      narrow_(call.right - call.left < kNarrowLimit && call.bottom - call.top < kNarrowLimit) {
  if (narrow_ && call.hasPen && !call.hasBrush) FindHiddenRows();
}

// The band's rows are painted in the stretches around the hidden rows.
void EllipsePainter::Paint(Bitmap& bitmap, int32_t top, int32_t bottom) {
  const auto hiddenTop = static_cast<int32_t>(std::clamp<int64_t>(hiddenTop_, top, bottom));
  const auto hiddenBottom = static_cast<int32_t>(std::clamp<int64_t>(hiddenBottom_, hiddenTop, bottom));
  PaintStretch(bitmap, top, hiddenTop);
  PaintStretch(bitmap, hiddenBottom, bottom);
}

void EllipsePainter::PaintStretch(Bitmap& bitmap, int32_t top, int32_t bottom) {
  if (top >= bottom) return;
  if (top != stateRow_) Seek(top);
  if (narrow_ && !bitmap.IsMono()) {
    PaintNarrowColourRows(bitmap.Row(top), bitmap.width, top, bottom);
    return;
  }
  for (int32_t y = top; y < bottom; ++y) {
    PaintEllipseRow(bitmap, call_.clip, y, row_, InteriorOf(above_, row_, below_),
                    ShapeInks{call_.hasPen, call_.hasBrush, call_.pen, call_.brush});
    above_ = row_;
    row_ = below_;
    below_ = NextRow();
    ++stateRow_;
  }
}

// The same loop for a narrow box on a colour bitmap, the one every
// elliptical gradient's rings take, made for each choice of outline and
// inside, with the walk's state in locals.
void EllipsePainter::PaintNarrowColourRows(uint32_t* row, int32_t width, int32_t top, int32_t bottom) {
  if (call_.hasPen && !call_.hasBrush) {
    WalkColourRows<true, false>(row, width, top, bottom);
  } else if (call_.hasPen) {
    WalkColourRows<true, true>(row, width, top, bottom);
  } else {
    WalkColourRows<false, true>(row, width, top, bottom);
  }
}

template <bool kPen, bool kBrush>
void EllipsePainter::WalkColourRows(uint32_t* row, int32_t width, int32_t top, int32_t bottom) {
  const Box box{call_.left, call_.top, call_.right, call_.bottom};
  const int64_t w = box.Width(), h = box.Height();
  const int64_t rowDropStep = 8 * w * w, offsetDropStep = 8 * h * h;
  const int32_t low = call_.clip.left, high = call_.clip.right;
  const uint32_t pen = call_.pen.pixel, brush = call_.brush.pixel;
  int64_t u = u_, slack = slack_, rowDrop = rowDrop_, offsetDrop = offsetDrop_;
  Span above = above_, middle = row_, below = below_;
  int64_t next = next_;
  for (int32_t y = top; y < bottom; ++y, row += width) {
    PaintColourRow<kPen, kBrush>(row, above, middle, below, low, high, pen, brush);
    above = middle;
    middle = below;
    if (next < box.top || next >= box.bottom) {
      below = {};
      ++next;
      continue;
    }
    if (!walking_) {
      StartWalk(next);
      u = u_, slack = slack_, rowDrop = rowDrop_, offsetDrop = offsetDrop_;
    } else {
      slack -= rowDrop;
      rowDrop += rowDropStep;
      // Past u = W nothing fits (W^2 (H^2 - dy^2) < (W + 1)^2 H^2), so the
      // slack alone ends the first loop; -1 ends the second.
      while (slack >= offsetDrop) {
        slack -= offsetDrop;
        offsetDrop += offsetDropStep;
        u += 2;
      }
      while (u >= 0 && slack < 0) {
        offsetDrop -= offsetDropStep;
        slack += offsetDrop;
        u -= 2;
      }
    }
    below = SpanOf(box, u);
    ++next;
  }
  next_ = next;
  u_ = u, slack_ = slack, rowDrop_ = rowDrop, offsetDrop_ = offsetDrop;
  above_ = above, row_ = middle, below_ = below;
  stateRow_ = bottom;
}

// The rows around y, worked out afresh.
void EllipsePainter::Seek(int64_t y) {
  next_ = y - 1;
  walking_ = false;
  above_ = NextRow();
  row_ = NextRow();
  below_ = NextRow();
  stateRow_ = y;
}

// The inside pixels of the rows one after the other.
Span EllipsePainter::NextRow() {
  const int64_t y = next_++;
  const Box box{call_.left, call_.top, call_.right, call_.bottom};
  if (y < box.top || y >= box.bottom) return {};
  if (!narrow_) return EllipseRows<UInt128>(box).Row(y);
  if (walking_) {
    WalkDown();
  } else {
    StartWalk(y);
  }
  return SpanOf(box, u_);
}

// The walk works the exact test incrementally. With dy = 2y + 1 - (top +
// bottom) it keeps slack = W^2 (H^2 - dy^2) - (u H)^2, which is >= 0 exactly
// when u fits. The next row lowers the first term by rowDrop = W^2 (4 dy +
// 4), and a step of u by 2 raises the second by offsetDrop = H^2 (4 u + 4);
// both change by constants, so a row costs a few additions, and u moves by
// as many steps as the outline moves sideways. For an even W, u is odd, and
// -1 stands for an empty row; it fits exactly when 1 does, as (-1)^2 = 1^2.
// A narrow box keeps every term below 2^62.
void EllipsePainter::StartWalk(int64_t y) {
  const Box box{call_.left, call_.top, call_.right, call_.bottom};
  const int64_t w = box.Width(), h = box.Height();
  const int64_t dy = 2 * y + 1 - (box.top + box.bottom);
  walking_ = true;
  u_ = EllipseRows<uint64_t>(box).Offset(y);
  slack_ = w * w * (h * h - dy * dy) - u_ * u_ * h * h;
  rowDrop_ = w * w * (4 * dy + 4);
  offsetDrop_ = h * h * (4 * u_ + 4);
}

void EllipsePainter::WalkDown() {
  const int64_t w = call_.right - call_.left, h = call_.bottom - call_.top;
  slack_ -= rowDrop_;
  rowDrop_ += 8 * w * w;
  while (u_ + 2 <= w && slack_ >= offsetDrop_) {
    slack_ -= offsetDrop_;
    offsetDrop_ += 8 * h * h;
    u_ += 2;
  }
  while (u_ >= 0 && slack_ < 0) {
    offsetDrop_ -= 8 * h * h;
    slack_ += offsetDrop_;
    u_ -= 2;
  }
}

// The rows whose inside covers every column of the clip, found once with
// the exact test turned around. A row's inside covers columns [L, R) when it
// and its two neighbours reach from L - 1 to R + 1, that is have an offset
// of at least need; the rows that do are those with |dy| at most the
// largest dy at which need fits, W^2 dy^2 <= W^2 H^2 - (need H)^2.
void EllipsePainter::FindHiddenRows() {
  const Box box{call_.left, call_.top, call_.right, call_.bottom};
  const int64_t w = box.Width(), h = box.Height(), centre = box.left + box.right - 1;
  int64_t need =
      std::max<int64_t>({centre - 2 * (int64_t{call_.clip.left} - 1), 2 * int64_t{call_.clip.right} - centre, 0});
  if ((need & 1) != ((w + 1) & 1)) ++need;  // the offsets' parity
  if (need > w) return;
  const int64_t room = w * w * h * h - need * need * h * h;
  auto fits = [&](int64_t dy) { return w * w * dy * dy <= room; };
  auto dy = static_cast<int64_t>(std::sqrt(static_cast<double>(room)) / static_cast<double>(w));
  while (fits(dy + 1)) ++dy;
  while (dy > 0 && !fits(dy)) --dy;
  dy = std::min(dy, h - 1);             // rows of the box only
  if ((dy & 1) != ((h + 1) & 1)) --dy;  // dy's parity
  if (dy < 0) return;
  // The rows with |2y + 1 - (top + bottom)| <= dy, less one at either end.
  hiddenTop_ = (box.top + box.bottom - dy - 1) / 2 + 1;
  hiddenBottom_ = (box.top + box.bottom + dy - 1) / 2;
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
