// Which pixels of each row an ellipse owns (GDI's raster back end).
//
// The box is left <= x < right, top <= y < bottom, W = right - left and
// H = bottom - top, both at least 3 (narrower boxes are drawn as
// rectangles). The ellipse is symmetric about the box's centre lines, so the
// rule is stated for one quadrant, in doubled coordinates measured from the
// centre: pixel column x has u = |2 (x - left) - A| and row y has
// v = |2 (y - top) - B|, with A = W - 1 and B = H - 1. So u runs over the
// integers of A's parity from u0 = A mod 2 to A, v over those of B's parity
// from v0 = B mod 2 to B, and the ellipse through the centres of the box's
// outermost pixels is B^2 u^2 + A^2 v^2 = A^2 B^2.
//
// The quadrant's edge is made of two runs of pixels, one from the top and one
// from the side. The top run takes one pixel per column, the side run one per
// row; each is the pixel nearest the ellipse, measured by |B^2 u^2 + A^2 v^2 -
// A^2 B^2| against its neighbour half a pixel further in or out:
//
//   column u's pixel c(u): the largest v with B^2 u^2 + A^2 (v - 1)^2 <=
//   A^2 (B^2 - 1) (a tie keeps the outer pixel); c(u0) = B;
//   row v's pixel r(v): the largest u with B^2 (u - 1)^2 + A^2 v^2 <
//   B^2 (A^2 - 1) (a tie takes the inner pixel); r(v0) = A.
//
// The top run covers the columns from u0 up to the first column uP whose
// pixel fails B^2 (u + 3) < A^2 (c(u) - 1), where the edge turns steeper
// than the diagonal (uP = A when none fails). That last pixel may not drop
// more than one row below the one before it: vP = max(c(uP), c(uP - 2) - 2)
// (vP = B when uP = u0). The side run covers the rows below vP, and at row vP
// itself it reaches sP = max(r(vP), r(vP - 2) - 2) (sP = A when vP = v0).
// Row v then owns the pixels |u| <= E(v), where
//
//   E(v) = the largest u with c(u) >= v      for v > vP (the top run),
//   E(vP) = max(uP, sP),
//   E(v) = r(v)                              for v < vP (the side run).
//
// For even widths the top row thus owns its two middle pixels, for even
// heights the middle two rows reach the box's sides; every row of the box
// owns at least its middle pixel or two. The outline is the inside pixels
// with a 4-neighbour outside; the rest is the fill.
//
//     Ellipse(0, 0, 8, 6):   . . o o o o . .      Ellipse(0, 0, 7, 5):
//                            . o f f f f o .        . . o o o . .
//                            o f f f f f f o        o o f f f o o
//                            o f f f f f f o        o f f f f f o
//                            . o f f f f o .        o o f f f o o
//                            . . o o o o . .        . . o o o . .
//
// The tests are exact integer arithmetic; each row needs one square root as
// a first guess, corrected by them, and uP one binary search over columns,
// so a box far larger than the bitmap costs only the rows that are visible.
// With sides below 2^15 every product fits 64 bits; wider boxes (up to the
// whole 32-bit plane) take 128-bit products, whose sums are compared without
// being formed.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>

#include "platform/gdi/raster/raster.h"

namespace sf::gdi {

// A normalised box in 64-bit coordinates, so that its extent and the sums
// of its edges never overflow.
struct ShapeBox {
  int64_t left, top, right, bottom;

  int64_t Width() const { return right - left; }
  int64_t Height() const { return bottom - top; }
  bool IsEmpty() const { return right <= left || bottom <= top; }
};

// The inset of a row an ellipse does not reach (EllipseRows::ForNextInset).
inline constexpr int64_t kNoRow = INT64_MAX / 4;

// Boxes below this on both sides keep every product under 2^64.
constexpr int64_t kNarrowEllipseLimit = int64_t{1} << 15;

template <class Wide>
class EllipseRows {
 public:
  explicit EllipseRows(const ShapeBox& box)
      : box_(box),
        a_(static_cast<uint64_t>(box.Width() - 1)),
        b_(static_cast<uint64_t>(box.Height() - 1)),
        u0_(a_ & 1),
        v0_(b_ & 1),
        aSq_(Wide{a_} * a_),
        bSq_(Wide{b_} * b_),
        growthStepA_(kNarrow ? static_cast<int64_t>(8 * aSq_) : 0),
        growthStepB_(kNarrow ? static_cast<int64_t>(8 * bSq_) : 0),
        columnLimit_(Square(a_, b_) - Square(a_, 1)),
        rowLimit_(Square(a_, b_) - Square(b_, 1)),
        aspect_(static_cast<Real>(a_) / static_cast<Real>(b_)),
        aspectSq_(aspect_ * aspect_) {
    FindTurn();
  }

  // The inside pixels of the rows one after the other: Seek(y), then each
  // Next() gives row y, y + 1, ... (empty outside the box). After the first,
  // a row's end follows from the row before by a few sums.
  void Seek(int64_t y) {
    next_ = y;
    track_.valid = false;
  }
  [[gnu::always_inline]] WideSpan Next() { return Row(next_++, &track_); }

  // The inside pixels of row y on its own (empty outside the box).
  WideSpan Row(int64_t y) const {
    Track track;
    return Row(y, &track);
  }

  // The largest v whose row owns u (E(v) >= u, which holds for the rows
  // around the middle out to that v), or none when even the middle row
  // falls short.
  bool LastRowReaching(uint64_t u, uint64_t* v) const {
    if (RowExtent(v0_) < u) return false;
    // From where the ellipse through the pixels' centres is u wide.
    const Real ratio = std::min<Real>(1, static_cast<Real>(u) / static_cast<Real>(a_));
    const uint64_t start = StartAt(v0_, b_, static_cast<Real>(b_) * std::sqrt(1 - ratio * ratio));
    *v = Largest(v0_, b_, start, [&](uint64_t w) { return RowExtent(w) >= u; });
    return true;
  }

 private:
  // The floating first guesses; the exact tests settle the last step or two.
  using Real = std::conditional_t<sizeof(Wide) == sizeof(uint64_t), double, long double>;

  static Wide Square(uint64_t factor, uint64_t value) {
    const Wide product = Wide{factor} * value;
    return product * product;
  }
  static uint64_t Less1(uint64_t value) { return value == 0 ? 1 : value - 1; }  // |value - 1|
  // What remains of limit for the other term, or none (the test fails).
  static bool Remainder(Wide limit, Wide term, Wide* rest) {
    if (term > limit) return false;
    *rest = limit - term;
    return true;
  }

  // The largest value of first's parity in [first, last] for which holds()
  // is true, or first when none is; holds() is true up to some value and
  // false beyond it. The search starts at start (of first's parity, in
  // range) and gallops away from it, so a start a step or two off costs
  // two or three tests.
  template <class Holds>
  static uint64_t Largest(uint64_t first, uint64_t last, uint64_t start, Holds holds) {
    const uint64_t steps = (last - first) / 2;
    uint64_t k = (start - first) / 2;
    uint64_t low, high;  // holds at low (or low is 0), fails at high
    if (holds(first + 2 * k)) {
      low = k;
      for (uint64_t step = 1;; step *= 2) {
        if (low == steps) return last;
        high = std::min(steps, low + step);
        if (!holds(first + 2 * high)) break;
        low = high;
      }
    } else {
      high = k;
      for (uint64_t step = 1;; step *= 2) {
        if (high == 0) return first;
        low = high > step ? high - step : 0;
        if (holds(first + 2 * low) || low == 0) break;
        high = low;
      }
    }
    while (high - low > 1) {
      const uint64_t mid = low + (high - low) / 2;
      if (holds(first + 2 * mid)) {
        low = mid;
      } else {
        high = mid;
      }
    }
    return first + 2 * low;
  }
  // A floating estimate as a start for Largest.
  static uint64_t StartAt(uint64_t first, uint64_t last, Real guess) {
    const Real clamped = std::clamp<Real>(guess, static_cast<Real>(first), static_cast<Real>(last));
    const auto whole = static_cast<uint64_t>(clamped);
    return whole - ((whole - first) & 1);
  }

  static Real Root(Real value) { return value > 0 ? std::sqrt(value) : 0; }
  // (m - n) (m + n) without the cancellation of m^2 - n^2.
  static Real Product(uint64_t m, uint64_t n) {
    return static_cast<Real>(m - std::min(m, n)) * static_cast<Real>(m + n);
  }

  // The column run's test, B^2 u^2 + A^2 (v - 1)^2 <= A^2 (B^2 - 1), and the
  // row end's, B^2 (u - 1)^2 + A^2 v^2 < B^2 (A^2 - 1), each with one
  // coordinate fixed and its term taken from the limit once.

  // c(u): the row of column u's pixel, (v - 1)^2 <= (B/A)^2 (A - u)(A + u) - 1.
  uint64_t ColumnTop(uint64_t u) const {
    if (u == u0_) return b_;
    Wide rest;
    if (!Remainder(columnLimit_, Square(b_, u), &rest)) return v0_;
    const uint64_t start = StartAt(v0_, b_, 1 + Root(Product(a_, u) / aspectSq_ - 1));
    return Largest(v0_, b_, start, [&](uint64_t v) { return Square(a_, Less1(v)) <= rest; });
  }
  // The largest u with c(u) >= v: u^2 <= (A/B)^2 ((B - v + 1)(B + v - 1) - 1).
  uint64_t ColumnReachGuess(uint64_t v) const { return StartAt(u0_, a_, aspect_ * Root(Product(b_, v - 1) - 1)); }
  uint64_t ColumnReach(uint64_t v, uint64_t start) const {
    Wide rest;
    if (!Remainder(columnLimit_, Square(a_, Less1(v)), &rest)) return u0_;
    return Largest(u0_, a_, start, [&](uint64_t u) { return u == u0_ || Square(b_, u) <= rest; });
  }
  // r(v): the column of row v's pixel, (u - 1)^2 < (A/B)^2 (B - v)(B + v) - 1.
  uint64_t RowEndGuess(uint64_t v) const { return StartAt(u0_, a_, 1 + Root(aspectSq_ * Product(b_, v) - 1)); }
  uint64_t RowEnd(uint64_t v) const { return RowEnd(v, RowEndGuess(v)); }
  uint64_t RowEnd(uint64_t v, uint64_t start) const {
    if (v == v0_) return a_;
    Wide rest;
    if (!Remainder(rowLimit_, Square(a_, v), &rest)) return u0_;
    return Largest(u0_, a_, start, [&](uint64_t u) { return u == u0_ || Square(b_, Less1(u)) < rest; });
  }
  // max(value, previous - 2): a run's pixel may lag at most one step behind the one before it.
  static uint64_t AtMostOneStepBehind(uint64_t value, uint64_t previous) {
    return previous >= value + 2 ? previous - 2 : value;
  }

  // Whether the top run goes on past column u: B^2 (u + 3) < A^2 (c(u) - 1).
  bool TopRunGoesOn(uint64_t u) const {
    const uint64_t c = ColumnTop(u);
    return c > 0 && bSq_ * (u + 3) < aSq_ * (c - 1);
  }

  // uP, vP and sP: the first column that ends the top run, by a search that
  // gallops from an estimate.
  void FindTurn() {
    // The search starts where the ellipse through the pixels' centres turns
    // steeper than the diagonal, u = A^2 / sqrt(A^2 + B^2).
    if (!TopRunGoesOn(u0_)) {
      turnU_ = u0_;
    } else {
      const Real a = static_cast<Real>(a_), b = static_cast<Real>(b_);
      const uint64_t start = StartAt(u0_, a_, a * a / std::sqrt(a * a + b * b));
      const uint64_t last = Largest(u0_, a_, start, [this](uint64_t u) { return TopRunGoesOn(u); });
      turnU_ = last == a_ ? a_ : last + 2;
    }
    turnV_ = turnU_ == u0_ ? b_ : AtMostOneStepBehind(ColumnTop(turnU_), ColumnTop(turnU_ - 2));
    const uint64_t side = turnV_ == v0_ ? a_ : AtMostOneStepBehind(RowEnd(turnV_), RowEnd(turnV_ - 2));
    turnExtent_ = std::max(turnU_, side);
  }

  // Rows in sequence: the last row's v and end u, with the two terms of
  // its test, the one of v (A^2 (v - 1)^2 for the top run, A^2 v^2 for the
  // side) and the one of u (B^2 u^2, B^2 (u - 1)^2), kept up to date by sums
  // as v and u move a step at a time.
  struct WideTrack {
    bool valid = false;
    bool top = false;
    uint64_t v = 0, u = 0;
    Wide fixed = 0, moving = 0;
  };
  // A narrow box keeps the test as one signed number, slack = limit - (v
  // term) - (u term), which is >= 0 (the top run) or > 0 (a row's end)
  // exactly when u passes, and what each term grows by at the next step of
  // its coordinate; every quantity stays below 2^62.
  struct NarrowTrack {
    bool valid = false;
    bool top = false;
    uint64_t v = 0, u = 0;
    int64_t slack = 0, vGrowth = 0, uGrowth = 0;
  };
  static constexpr bool kNarrow = sizeof(Wide) == sizeof(uint64_t);
  using Track = std::conditional_t<kNarrow, NarrowTrack, WideTrack>;

  // What a row's span needs of the ellipse, in one value that a loop over
  // many rows keeps in locals.
  struct Shape {
    int64_t left, top, right, bottom;
    uint64_t a, b, u0, v0, turnV, turnExtent;
    int64_t growthStepA, growthStepB;
  };
  Shape ShapeOf() const {
    return {box_.left, box_.top, box_.right, box_.bottom, a_,           b_,
            u0_,       v0_,      turnV_,     turnExtent_, growthStepA_, growthStepB_};
  }

  [[gnu::always_inline]] WideSpan Row(int64_t y, Track* track) const { return Row(ShapeOf(), y, track); }
  [[gnu::always_inline]] WideSpan Row(const Shape& k, int64_t y, Track* track) const {
    if (y < k.top || y >= k.bottom) return {};
    return RowOfBox(k, 2 * (y - k.top) - static_cast<int64_t>(k.b), track);
  }
  // The span of a row of the box, twice = 2 (y - top) - B (so v = |twice|),
  // and the inset of its ends from the box's sides.
  [[gnu::always_inline]] WideSpan RowOfBox(const Shape& k, int64_t twice, Track* track) const {
    const int64_t inset = InsetOfBox(k, twice, track);
    return {k.left + inset, k.right - inset};
  }
  [[gnu::always_inline]] int64_t InsetOfBox(const Shape& k, int64_t twice, Track* track) const {
    const uint64_t e = RowExtent(k, static_cast<uint64_t>(twice < 0 ? -twice : twice), track);
    return static_cast<int64_t>((k.a - e) / 2);
  }

  // E(v) on its own.
  uint64_t RowExtent(uint64_t v) const {
    Track track;
    return RowExtent(ShapeOf(), v, &track);
  }

  // E(v), from the track when it holds a row of the same run: rows come
  // to it one after the other, so that row is v's neighbour, or v itself
  // (the two middle rows of an even height); the turn's row, between the
  // runs, starts the track afresh.
  [[gnu::always_inline]] uint64_t RowExtent(const Shape& k, uint64_t v, Track* t) const {
    if (v == k.turnV) {
      t->valid = false;
      return k.turnExtent;
    }
    if (!t->valid) {
      Seed(t, v, v > k.turnV);
    } else if (t->v != v) {
      Step(k, t, v);
    }
    return t->u;
  }

  Wide FixedTerm(bool top, uint64_t v) const { return top ? Square(a_, Less1(v)) : Square(a_, v); }
  Wide MovingTerm(bool top, uint64_t u) const { return top ? Square(b_, u) : Square(b_, Less1(u)); }

  void Seed(Track* t, uint64_t v, bool top) const {
    t->valid = true;
    t->top = top;
    t->v = v;
    t->u = top ? ColumnReach(v, ColumnReachGuess(v)) : RowEnd(v);
    if constexpr (kNarrow) {
      SeedSlack(t);
    } else {
      t->fixed = FixedTerm(top, v);
      t->moving = MovingTerm(top, t->u);
    }
  }

  // A narrow track's slack and growths at its v and u, afresh.
  void SeedSlack(NarrowTrack* t) const {
    const auto signedTerm = [](Wide w) { return static_cast<int64_t>(w); };
    const int64_t limit = signedTerm(t->top ? columnLimit_ : rowLimit_);
    t->slack = limit - signedTerm(FixedTerm(t->top, t->v)) - signedTerm(MovingTerm(t->top, t->u));
    const auto n = static_cast<int64_t>(t->top ? t->v - 1 : t->v);
    const auto u = static_cast<int64_t>(t->u);
    t->vGrowth = signedTerm(aSq_) * (4 * n + 4);
    t->uGrowth = signedTerm(bSq_) * (t->top ? 4 * u + 4 : 4 * u);
  }

  // Moves the track to row v, one step from the row it holds, then moves
  // its end to that row's end: the terms change by A^2 or B^2 times the
  // difference of two squares two apart ((n + 1)^2 - (n - 1)^2 = 4 n).
  void Step(const Shape& k, Track* t, uint64_t v) const {
    if constexpr (kNarrow) {
      if (t->top) {
        StepSlack<true>(k, t, v);
      } else {
        StepSlack<false>(k, t, v);
      }
    } else if (t->top) {
      StepRun<true>(t, v);
    } else {
      StepRun<false>(t, v);
    }
  }

  // A narrow track's step: a few additions, and one more for every step
  // its end moves. Ends widen towards the middle row and narrow away from
  // it, so a step towards the middle only ever moves the end out, and one
  // away from it only in.
  template <bool kTop>
  void StepSlack(const Shape& k, NarrowTrack* t, uint64_t v) const {
    const bool inwards = v < t->v;
    t->v = v;
    if (!kTop && v == k.v0) {  // the middle row reaches the sides
      t->u = k.a;
      SeedSlack(t);
      return;
    }
    NarrowValues n = ValuesOf(*t);
    MoveRow(k, inwards, n);
    MoveEnd<kTop>(k, inwards, n);
    Keep(n, t);
  }

  // The values of a narrow track that change from row to row, for a loop
  // to keep in locals.
  struct NarrowValues {
    uint64_t u;
    int64_t slack, vGrowth, uGrowth;
  };
  static NarrowValues ValuesOf(const NarrowTrack& t) { return {t.u, t.slack, t.vGrowth, t.uGrowth}; }
  static void Keep(const NarrowValues& n, NarrowTrack* t) {
    t->u = n.u;
    t->slack = n.slack;
    t->vGrowth = n.vGrowth;
    t->uGrowth = n.uGrowth;
  }

  // The v term's change for a step to the next row.
  [[gnu::always_inline]] static void MoveRow(const Shape& k, bool inwards, NarrowValues& n) {
    if (inwards) {
      n.vGrowth -= k.growthStepA;
      n.slack += n.vGrowth;
    } else {
      n.slack -= n.vGrowth;
      n.vGrowth += k.growthStepA;
    }
  }

  // The end's steps to the new row's.
  template <bool kTop>
  [[gnu::always_inline]] static void MoveEnd(const Shape& k, bool inwards, NarrowValues& n) {
    const auto passes = [](int64_t slack) { return kTop ? slack >= 0 : slack > 0; };
    const int64_t b8 = k.growthStepB;
    uint64_t u = n.u;
    int64_t slack = n.slack, growth = n.uGrowth;
    // Along the steep sides the end moves one step or none from one row to
    // the next, as the slope has it, which no branch can guess: the first
    // step is taken or not through a mask (all ones to take it), and only
    // further steps, where the edge runs flatter, loop.
    if (inwards) {
      const int64_t take = -static_cast<int64_t>((u < k.a) & passes(slack - growth));
      slack -= growth & take;
      growth += b8 & take;
      u += 2 & static_cast<uint64_t>(take);
      while (u < k.a && passes(slack - growth)) {
        slack -= growth;
        growth += b8;
        u += 2;
      }
    } else {
      const int64_t take = -static_cast<int64_t>((u > k.u0) & !passes(slack));
      growth -= b8 & take;
      slack += growth & take;
      u -= 2 & static_cast<uint64_t>(take);
      while (u > k.u0 && !passes(slack)) {
        growth -= b8;
        slack += growth;
        u -= 2;
      }
    }
    n.u = u;
    n.slack = slack;
    n.uGrowth = growth;
  }

  // How many rows, from the row at `twice` on and at most `most` of them, a
  // narrow track can walk by plain steps: each row one step from the one
  // before, in the same direction and the same run, and none of them the
  // turn's row or the middle row of the side run, where StepSlack does more
  // than step.
  static int64_t SteppedRows(const Shape& k, const NarrowTrack& t, int64_t twice, int64_t most) {
    if (!t.valid) return 0;
    const auto v = static_cast<uint64_t>(twice < 0 ? -twice : twice);
    if (twice < 0) {  // towards the middle row, v falling by 2 a row
      const uint64_t stop = t.top ? k.turnV : k.v0;
      if (t.v != v + 2 || v <= stop) return 0;
      return std::min(most, static_cast<int64_t>((v - stop) / 2));
    }
    // Away from it, v growing by 2 a row.
    if (v < 2 || t.v != v - 2) return 0;
    if (t.top) return most;
    if (v >= k.turnV) return 0;
    return std::min(most, static_cast<int64_t>((k.turnV - v) / 2));
  }

  // Gives visit the insets of the next count rows that SteppedRows allows,
  // keeping the track's values in locals while it walks them.
  template <bool kTop, bool kInwards, class Visit>
  [[gnu::always_inline]] static void StepRows(const Shape& k, NarrowTrack* t, int64_t count, Visit& visit) {
    NarrowValues n = ValuesOf(*t);
    for (int64_t i = 0; i < count; ++i) {
      MoveRow(k, kInwards, n);
      MoveEnd<kTop>(k, kInwards, n);
      visit(static_cast<int64_t>((k.a - n.u) / 2));
    }
    Keep(n, t);
    const auto moved = static_cast<uint64_t>(2 * count);
    t->v = kInwards ? t->v - moved : t->v + moved;
  }
  template <class Visit>
  [[gnu::always_inline]] static void StepRows(const Shape& k, NarrowTrack* t, bool inwards, int64_t count,
                                              Visit& visit) {
    if (t->top) {
      if (inwards) {
        StepRows<true, true>(k, t, count, visit);
      } else {
        StepRows<true, false>(k, t, count, visit);
      }
    } else if (inwards) {
      StepRows<false, true>(k, t, count, visit);
    } else {
      StepRows<false, false>(k, t, count, visit);
    }
  }

  template <bool kTop>
  void StepRun(WideTrack* t, uint64_t v) const {
    const uint64_t n = kTop ? t->v - 1 : t->v;  // the v term's base (v > 0 on the top run)
    if (v > t->v) {
      t->fixed += aSq_ * (4 * n + 4);
    } else {
      t->fixed -= aSq_ * (4 * n - 4);
    }
    t->v = v;
    if (!kTop && v == v0_) {  // the middle row reaches the sides
      t->u = a_;
      t->moving = MovingTerm(false, a_);
      return;
    }
    const Wide limit = kTop ? columnLimit_ : rowLimit_;
    if (t->fixed > limit) {  // only the middle column or two
      t->u = u0_;
      t->moving = MovingTerm(kTop, u0_);
      return;
    }
    const Wide rest = limit - t->fixed;
    const auto inside = [rest](Wide moving) { return kTop ? moving <= rest : moving < rest; };
    // The u term's growth from u to u + 2: B^2 ((u + 2)^2 - u^2) on the top
    // run, B^2 ((u + 1)^2 - (u - 1)^2) at a row's end.
    const auto growth = [this](uint64_t u) { return bSq_ * (kTop ? 4 * u + 4 : 4 * u); };
    uint64_t u = t->u;
    Wide moving = t->moving;
    while (u < a_) {
      const Wide next = moving + growth(u);
      if (!inside(next)) break;
      moving = next;
      u += 2;
    }
    while (u > u0_ && !inside(moving)) {
      u -= 2;
      moving -= growth(u);
    }
    t->u = u;
    t->moving = moving;
  }

  ShapeBox box_;
  uint64_t a_, b_;                     // A = W - 1, B = H - 1
  uint64_t u0_, v0_;                   // their parities
  Wide aSq_, bSq_;                     // A^2, B^2
  int64_t growthStepA_, growthStepB_;  // 8 A^2 and 8 B^2, for narrow boxes
  Wide columnLimit_;                   // A^2 (B^2 - 1)
  Wide rowLimit_;                      // B^2 (A^2 - 1)
  Real aspect_;                        // A / B
  Real aspectSq_;
  uint64_t turnU_ = 0, turnV_ = 0, turnExtent_ = 0;  // uP, vP, E(vP)
  // The sequence of Seek and Next.
  Track track_;
  int64_t next_ = 0;

 public:
  // The same sequence in a cursor the caller keeps, so that a painting
  // loop may hold it in locals, where its stores to the pixels cannot make
  // it reload: Save, ForNextInset(cursor, ...), Restore.
  struct Cursor {
    Track track;
    int64_t next = 0;
  };
  Cursor Save() const { return {track_, next_}; }
  void Restore(const Cursor& c) {
    track_ = c.track;
    next_ = c.next;
  }
  // Calls visit(inset) with the next n rows of the cursor, the ellipse's
  // values in locals. A row is symmetric about the box's middle column, so
  // one number tells its pixels: [left + inset, right - inset), or none
  // when inset is kNoRow (a row outside the box).
  template <class Visit>
  [[gnu::always_inline]] void ForNextInset(Cursor& c, int64_t n, Visit visit) const {
    const Shape k = ShapeOf();
    Track track = c.track;
    int64_t y = c.next;
    for (; n > 0 && y < k.top; --n, ++y) visit(kNoRow);
    int64_t twice = 2 * (y - k.top) - static_cast<int64_t>(k.b);
    while (n > 0 && y < k.bottom) {
      // Where a narrow track only steps, in a loop of plain steps.
      if constexpr (kNarrow) {
        const int64_t stepped = SteppedRows(k, track, twice, std::min(n, k.bottom - y));
        if (stepped > 0) {
          StepRows(k, &track, twice < 0, stepped, visit);
          n -= stepped, y += stepped, twice += 2 * stepped;
          continue;
        }
      }
      visit(InsetOfBox(k, twice, &track));
      --n, ++y, twice += 2;
    }
    for (; n > 0; --n, ++y) visit(kNoRow);
    c.track = track;
    c.next = y;
  }
  // A row's inset from its span, and back.
  int64_t InsetOf(const WideSpan& row) const { return row.IsEmpty() ? kNoRow : row.begin - box_.left; }
  WideSpan SpanOf(int64_t inset) const {
    return inset == kNoRow ? WideSpan{} : WideSpan{box_.left + inset, box_.right - inset};
  }
};

}  // namespace sf::gdi
