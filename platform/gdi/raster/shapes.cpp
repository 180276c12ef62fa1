// The painters of ellipses and of the rings of five ellipses that
// elliptical gradients draw.
//
// An ellipse owns the pixels of each row that ellipse_rows.h describes; its
// outline is those with a 4-neighbour outside the ellipse, the rest is the
// fill, and with a null pen the fill covers all of them. What boxes reach
// the painter, and which are drawn as rectangles instead, is decided where
// the call comes in (platform/gdi/drawing.cpp). Both shapes are painted band
// by band (painters.h): a rectangle row by row in rectangles.cpp, an
// ellipse here.
#include <algorithm>
#include <array>
#include <climits>

#include "platform/gdi/raster/batch.h"
#include "platform/gdi/raster/painters.h"

namespace sf::gdi {

namespace {

// What the pen and the brush of the call contribute.
struct ShapeInks {
  bool hasPen = false;
  bool hasBrush = false;
  Ink pen;
  Ink brush;
};

// The fill part of row y: inside pixels whose four neighbours are inside too.
inline WideSpan InteriorOf(const WideSpan& above, const WideSpan& row, const WideSpan& below) {
  if (above.IsEmpty() || row.IsEmpty() || below.IsEmpty()) return {};
  return {std::max({row.begin + 1, above.begin, below.begin}), std::min({row.end - 1, above.end, below.end})};
}

// The same for rows given by their insets from the box's sides
// (EllipseRows::ForNextInset): rows are symmetric about one column, so the
// inside's inset is the largest of the row's plus one and its neighbours'
// (two conditional moves); the row has no inside when it leaves none
// between left + inset and right - inset.
inline int64_t InsideInset(int64_t above, int64_t middle, int64_t below) {
  return std::max(std::max(middle + 1, above), below);
}

void PaintEllipseRow(Bitmap& bitmap, const Rect& clip, int64_t y, const WideSpan& row, const WideSpan& interior,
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
// outline and inside; the row and its neighbours come as their insets
// (InsideInset). The inks come by value, so that the row's stores cannot
// make them reload.
template <bool kPen, bool kBrush>
inline void PaintColourRow(uint32_t* row, int64_t left, int64_t right, int64_t above, int64_t middle, int64_t below,
                           int32_t low, int32_t high, uint32_t pen, uint32_t brush) {
  if (middle == kNoRow) return;
  const WideSpan whole{left + middle, right - middle};
  if constexpr (!kPen) {
    FillSpan(row, whole, low, high, brush);
    return;
  }
  const int64_t inset = InsideInset(above, middle, below);
  if (left + inset >= right - inset) {
    FillSpan(row, whole, low, high, pen);
    return;
  }
  FillSpan(row, {whole.begin, left + inset}, low, high, pen);
  FillSpan(row, {right - inset, whole.end}, low, high, pen);
  if constexpr (kBrush) FillSpan(row, {left + inset, right - inset}, low, high, brush);
}

}  // namespace

// ---------------------------------------------------------------------------
// The painter
// ---------------------------------------------------------------------------

namespace {

ShapeBox BoxOf(const ShapeCall& call) { return {call.left, call.top, call.right, call.bottom}; }

EllipsePainter::RowSource MakeRows(const ShapeCall& call) {
  const ShapeBox box = BoxOf(call);
  if (box.Width() < kNarrowEllipseLimit && box.Height() < kNarrowEllipseLimit) return EllipseRows<uint64_t>(box);
  return EllipseRows<UInt128>(box);
}

// The rows of the ellipse e in box whose inside covers every column of
// clip; with a hollow brush they show nothing. A row's inside covers
// columns [L, R) when the row and its two neighbours all reach from L - 1
// to R, that is, when each of them owns the columns at the offset need =
// max(|2 (L - 1) + 1 - (left + right)|, |2 R + 1 - (left + right)|) from
// the box's centre (offsets counted in half pixels). The rows that do are
// those from the middle of the box out to the last row that owns it.
template <class Ellipse>
WideSpan HiddenRows(const ShapeBox& box, const Rect& clip, const Ellipse& e) {
  const int64_t centre = box.left + box.right - 1;
  const int64_t need = std::max<int64_t>({centre - 2 * (int64_t{clip.left} - 1), 2 * int64_t{clip.right} - centre, 0});
  uint64_t v = 0;
  if (!e.LastRowReaching(static_cast<uint64_t>(need), &v)) return {};
  // The rows with |2 (y - top) - B| <= v, less one at either end.
  const int64_t b = box.Height() - 1;
  return {box.top + (b - static_cast<int64_t>(v)) / 2 + 1, box.top + (b + static_cast<int64_t>(v)) / 2};
}

// The rows of [top, bottom) above the hidden ones and below them.
struct Stretches {
  ClippedRun above, below;
};
Stretches AroundHidden(const WideSpan& hidden, int32_t top, int32_t bottom) {
  const auto hiddenTop = static_cast<int32_t>(std::clamp<int64_t>(hidden.begin, top, bottom));
  const auto hiddenBottom = static_cast<int32_t>(std::clamp<int64_t>(hidden.end, hiddenTop, bottom));
  return {{top, hiddenTop}, {hiddenBottom, bottom}};
}

}  // namespace

EllipsePainter::EllipsePainter(const ShapeCall& call)
    : call_(call), rows_(ClipRun(call.top, call.bottom, call.clip.top, call.clip.bottom)), ellipse_(MakeRows(call)) {
  if (call.hasPen && !call.hasBrush)
    hidden_ = std::visit([&call](const auto& e) { return HiddenRows(BoxOf(call), call.clip, e); }, ellipse_);
}

// The band's rows are painted in the stretches around the hidden rows.
void EllipsePainter::Paint(Bitmap& bitmap, int32_t top, int32_t bottom) {
  const Stretches s = AroundHidden(hidden_, top, bottom);
  std::visit(
      [&](auto& e) {
        PaintStretch(e, bitmap, s.above.begin, s.above.end);
        PaintStretch(e, bitmap, s.below.begin, s.below.end);
      },
      ellipse_);
}

template <class Ellipse>
void EllipsePainter::PaintStretch(Ellipse& e, Bitmap& bitmap, int32_t top, int32_t bottom) {
  if (top >= bottom) return;
  if (top != stateRow_) {
    e.Seek(top - 1);
    above_ = e.InsetOf(e.Next());
    row_ = e.InsetOf(e.Next());
    below_ = e.InsetOf(e.Next());
    stateRow_ = top;
  }
  if (!bitmap.IsMono()) {
    PaintColourRows(e, bitmap.Row(top), bitmap.width, top, bottom);
    return;
  }
  for (int32_t y = top; y < bottom; ++y) {
    const WideSpan row = e.SpanOf(row_);
    PaintEllipseRow(bitmap, call_.clip, y, row, InteriorOf(e.SpanOf(above_), row, e.SpanOf(below_)),
                    ShapeInks{call_.hasPen, call_.hasBrush, call_.pen, call_.brush});
    above_ = row_;
    row_ = below_;
    below_ = e.InsetOf(e.Next());
  }
  stateRow_ = bottom;
}

// The loop over the rows of a colour bitmap, which the rings of every
// elliptical gradient go through. It is instantiated once for each choice
// of outline and inside, and keeps the three rows it works on in locals.
template <class Ellipse>
void EllipsePainter::PaintColourRows(Ellipse& e, uint32_t* row, int32_t width, int32_t top, int32_t bottom) {
  if (call_.hasPen && !call_.hasBrush) {
    WalkColourRows<true, false>(e, row, width, top, bottom);
  } else if (call_.hasPen) {
    WalkColourRows<true, true>(e, row, width, top, bottom);
  } else {
    WalkColourRows<false, true>(e, row, width, top, bottom);
  }
}

template <bool kPen, bool kBrush, class Ellipse>
void EllipsePainter::WalkColourRows(Ellipse& e, uint32_t* row, int32_t width, int32_t top, int32_t bottom) {
  const int32_t low = call_.clip.left, high = call_.clip.right;
  const uint32_t pen = call_.pen.pixel, brush = call_.brush.pixel;
  const int64_t left = call_.left, right = call_.right;
  int64_t above = above_, middle = row_, below = below_;
  auto cursor = e.Save();
  e.ForNextInset(cursor, bottom - top, [&](int64_t next) {
    PaintColourRow<kPen, kBrush>(row, left, right, above, middle, below, low, high, pen, brush);
    row += width;
    above = middle;
    middle = below;
    below = next;
  });
  e.Restore(cursor);
  above_ = above, row_ = middle, below_ = below;
  stateRow_ = bottom;
}

// ---------------------------------------------------------------------------
// Rings
// ---------------------------------------------------------------------------

namespace {

// The union of pieces of a row of one colour, painted as the pieces come:
// a piece that overlaps or touches the pieces gathered so far joins them,
// one apart from them has them painted and starts anew. Each stretch
// painted is one run of pixels, and every pixel painted lies in a piece.
class PieceUnion {
 public:
  PieceUnion(uint32_t* row, int32_t low, int32_t high, uint32_t pixel)
      : row_(row), low_(low), high_(high), pixel_(pixel) {}

  void Add(int64_t begin, int64_t end) {
    if (begin > gathered_.end || end < gathered_.begin) [[unlikely]] {
      Paint();
      gathered_ = {begin, end};
      return;
    }
    gathered_ = {std::min(gathered_.begin, begin), std::max(gathered_.end, end)};
  }
  void Paint() const { FillSpan(row_, gathered_, low_, high_, pixel_); }

 private:
  uint32_t* row_;
  int32_t low_, high_;
  uint32_t pixel_;
  WideSpan gathered_;
};

// The outline of a row of the ellipse between columns left and right,
// given by its row's inset and its neighbours' (EllipseRows::ForNextInset),
// as PaintColourRow paints it: the pixels left of its inside go to one
// union, those right of it to the other, a row without inside to the first.
void AddOutline(int64_t left, int64_t right, int64_t above, int64_t middle, int64_t below, PieceUnion& leftSide,
                PieceUnion& rightSide) {
  if (middle == kNoRow) return;
  const int64_t inset = InsideInset(above, middle, below);
  if (left + inset >= right - inset) {
    leftSide.Add(left + middle, right - middle);
    return;
  }
  leftSide.Add(left + middle, left + inset);
  rightSide.Add(right - inset, right - middle);
}

}  // namespace

// The first four ellipses of the ring, where each has got to, and the
// columns of all five. Rows are painted in chunks: each of the four gives
// the insets of the chunk's rows and of one row above and two below it
// (the fifth ellipse needs the third one's rows one further down), the last
// four of which the next chunk starts with.
struct RingPainter::Walk {
  using Rows = EllipseRows<uint64_t>;
  static constexpr size_t kWalked = kRingEllipses - 1;
  static constexpr size_t kThird = 2;
  static constexpr int32_t kChunkRows = 64;
  static constexpr int32_t kCarried = 4;  // rows y - 1 to y + 2 of the chunk's first row y

  explicit Walk(const RingCall& call)
      : ellipses{Rows(BoxOf(RingEllipse(call, 0))), Rows(BoxOf(RingEllipse(call, 1))),
                 Rows(BoxOf(RingEllipse(call, 2))), Rows(BoxOf(RingEllipse(call, 3)))},
        pen(call.outer.pen.pixel),
        clip(call.outer.clip) {
    hidden = {INT64_MIN, INT64_MAX};
    for (size_t k = 0; k < kRingEllipses; ++k) {
      const ShapeCall e = RingEllipse(call, k);
      sides[k] = {e.left, e.right};
      // A row is hidden for the ring where it is hidden for every one of the
      // five ellipses; the fifth has the same shape as the third.
      const WideSpan h = HiddenRows(BoxOf(e), clip, ellipses[std::min(k, kThird)]);
      hidden = {std::max(hidden.begin, h.begin), std::min(hidden.end, h.end)};
    }
  }

  std::array<Rows, kWalked> ellipses;
  std::array<Rows::Cursor, kWalked> cursors;
  std::array<WideSpan, kRingEllipses> sides;  // each ellipse's left and right
  uint32_t pen;
  Rect clip;
  WideSpan hidden;
  int64_t nextRow = INT64_MIN;  // the first row of the next chunk, if it follows on
  std::array<std::array<int64_t, kCarried>, kWalked> carried;
};

RingPainter::RingPainter(const RingCall& call)
    : rows_(ClipRun(call.outer.top, call.outer.bottom, call.outer.clip.top, call.outer.clip.bottom)),
      walk_(std::make_unique<Walk>(call)) {}
RingPainter::RingPainter(const RingPainter& other) : rows_(other.rows_), walk_(std::make_unique<Walk>(*other.walk_)) {}
RingPainter::RingPainter(RingPainter&&) noexcept = default;
RingPainter& RingPainter::operator=(RingPainter&&) noexcept = default;
RingPainter::~RingPainter() = default;

void RingPainter::Paint(Bitmap& bitmap, int32_t top, int32_t bottom) {
  const Stretches s = AroundHidden(walk_->hidden, top, bottom);
  PaintStretch(bitmap, s.above.begin, s.above.end);
  PaintStretch(bitmap, s.below.begin, s.below.end);
}

void RingPainter::PaintStretch(Bitmap& bitmap, int32_t top, int32_t bottom) {
  Walk& w = *walk_;
  constexpr int32_t kCarried = Walk::kCarried;
  for (int32_t first = top; first < bottom;) {
    const int32_t count = std::min(Walk::kChunkRows, bottom - first);
    // Each ellipse's insets of the rows from first - 1 to first + count + 2.
    std::array<std::array<int64_t, Walk::kChunkRows + kCarried>, Walk::kWalked> insets;
    for (size_t k = 0; k < Walk::kWalked; ++k) {
      auto& rows = insets[k];
      int32_t filled = 0;
      if (first == w.nextRow) {
        std::copy(w.carried[k].begin(), w.carried[k].end(), rows.begin());
        filled = kCarried;
      } else {
        w.ellipses[k].Seek(first - 1);
        w.cursors[k] = w.ellipses[k].Save();
      }
      w.ellipses[k].ForNextInset(w.cursors[k], count + kCarried - filled,
                                 [&rows, &filled](int64_t inset) { rows[static_cast<size_t>(filled++)] = inset; });
      std::copy_n(rows.begin() + count, kCarried, w.carried[k].begin());
    }
    uint32_t* row = bitmap.Row(first);
    for (int32_t i = 0; i < count; ++i, row += bitmap.width) {
      PieceUnion left(row, w.clip.left, w.clip.right, w.pen), right(row, w.clip.left, w.clip.right, w.pen);
      const auto j = static_cast<size_t>(i);
      for (size_t k = 0; k < Walk::kWalked; ++k)
        AddOutline(w.sides[k].begin, w.sides[k].end, insets[k][j], insets[k][j + 1], insets[k][j + 2], left, right);
      const auto& third = insets[Walk::kThird];
      AddOutline(w.sides[4].begin, w.sides[4].end, third[j + 1], third[j + 2], third[j + 3], left, right);
      left.Paint();
      right.Paint();
    }
    first += count;
    w.nextRow = first;
  }
}

}  // namespace sf::gdi
