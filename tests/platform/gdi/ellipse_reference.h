// The ends of an ellipse's rows for the tests, found in two ways that share
// nothing with platform/gdi but the rule itself (stated in
// platform/gdi/raster/ellipse_rows.h): a box small enough is walked pixel by pixel
// along its quadrant's edge, from the top column by column and then from the
// side row by row, each step to whichever of its two candidate pixels lies
// nearer the ellipse; a larger box takes the same nearness tests by binary
// search, with sums of products kept to 129 bits.
//
// Coordinates are the doubled quadrant ones of the rule: A = W - 1 and
// B = H - 1, u = |2 (x - left) - A| and v = |2 (y - top) - B|.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>

namespace sf::test {

class EllipseEnds {
 public:
  // Walked when both are at most this.
  static constexpr uint64_t kWalkLimit = uint64_t{1} << 14;

  EllipseEnds(int64_t a, int64_t b) : a_(static_cast<uint64_t>(a)), b_(static_cast<uint64_t>(b)) {
    if (a_ <= kWalkLimit && b_ <= kWalkLimit) Walk();
  }

  // E(v): the largest u that row v owns.
  uint64_t End(uint64_t v) const {
    if (!walked_.empty()) return walked_.at(v);
    const auto known = searched_.find(v);
    if (known != searched_.end()) return known->second;
    return searched_[v] = Searched(v);
  }

  // Forces the search, for the test that compares the two.
  uint64_t SearchedEnd(uint64_t v) const { return Searched(v); }

 private:
  __extension__ typedef unsigned __int128 U128;
  __extension__ typedef __int128 S128;

  // The nearness measure B^2 u^2 + A^2 v^2 - A^2 B^2 of a walked pixel.
  S128 Measure(int64_t u, int64_t v) const {
    const S128 a = static_cast<S128>(a_), b = static_cast<S128>(b_);
    return b * b * u * u + a * a * v * v - a * a * b * b;
  }
  static S128 Abs(S128 x) { return x < 0 ? -x : x; }

  void Note(int64_t u, int64_t v) {
    uint64_t& end = walked_[static_cast<uint64_t>(v)];
    end = std::max(end, static_cast<uint64_t>(u));
  }

  void Walk() {
    const int64_t a = static_cast<int64_t>(a_), b = static_cast<int64_t>(b_);
    const int64_t u0 = a % 2, v0 = b % 2;
    int64_t u = u0, v = b;
    Note(u, v);
    // From the top: one step right, or right and down, while the edge is
    // flatter than the turn.
    while (u < a && S128{b} * b * (u + 3) < S128{a} * a * (v - 1)) {
      const bool down = v > v0 && Abs(Measure(u + 2, v - 2)) < Abs(Measure(u + 2, v));
      u += 2;
      if (down) v -= 2;
      Note(u, v);
    }
    const int64_t turn = v;
    // From the side: one step up, or up and in, until the turn's row.
    u = a;
    v = v0;
    Note(u, v);
    while (v < turn) {
      const bool in = u > u0 && Abs(Measure(u - 2, v + 2)) <= Abs(Measure(u, v + 2));
      v += 2;
      if (in) u -= 2;
      Note(u, v);
    }
  }

  // A sum of two squares, each below 2^128, as 129 bits.
  struct Sum {
    bool carry;
    U128 low;
    bool operator<(const Sum& o) const { return carry != o.carry ? o.carry : low < o.low; }
    bool operator<=(const Sum& o) const { return !(o < *this); }
  };
  static U128 Square(uint64_t factor, uint64_t value) {
    const U128 p = U128{factor} * value;
    return p * p;
  }
  static Sum Add(U128 p, U128 q) { return {p + q < p, p + q}; }
  static uint64_t Less1(uint64_t x) { return x == 0 ? 1 : x - 1; }

  bool ColumnHolds(uint64_t u, uint64_t v) const {  // B^2 u^2 + A^2 (v-1)^2 <= A^2 (B^2 - 1)
    return Add(Square(b_, u), Square(a_, Less1(v))) <= Add(Square(a_, b_) - Square(a_, 1), 0);
  }
  bool RowHolds(uint64_t u, uint64_t v) const {  // B^2 (u-1)^2 + A^2 v^2 < B^2 (A^2 - 1)
    return Add(Square(b_, Less1(u)), Square(a_, v)) < Add(Square(a_, b_) - Square(b_, 1), 0);
  }

  // The largest value of first's parity in [first, last] passing holds, or
  // first; holds passes up to some value and fails beyond it.
  template <class Holds>
  static uint64_t Largest(uint64_t first, uint64_t last, Holds holds) {
    uint64_t low = 0, high = (last - first) / 2;
    while (low < high) {
      const uint64_t mid = low + (high - low + 1) / 2;
      if (holds(first + 2 * mid)) {
        low = mid;
      } else {
        high = mid - 1;
      }
    }
    return first + 2 * low;
  }

  uint64_t Column(uint64_t u) const {
    if (u == a_ % 2) return b_;
    return Largest(b_ % 2, b_, [&](uint64_t v) { return ColumnHolds(u, v); });
  }
  uint64_t Row(uint64_t v) const {
    if (v == b_ % 2) return a_;
    return Largest(a_ % 2, a_, [&](uint64_t u) { return u == a_ % 2 || RowHolds(u, v); });
  }
  static uint64_t Lagging(uint64_t value, uint64_t previous) {
    return std::max(value, std::max<uint64_t>(previous, 2) - 2);
  }

  uint64_t Searched(uint64_t v) const {
    const uint64_t u0 = a_ % 2, v0 = b_ % 2;
    // The first column whose pixel ends the top run (the last one when none does).
    const auto goesOn = [&](uint64_t u) {
      const uint64_t c = Column(u);
      return c > 0 && U128{b_} * b_ * (u + 3) < U128{a_} * a_ * (c - 1);
    };
    uint64_t low = 0, high = (a_ - u0) / 2;
    while (low < high) {
      const uint64_t mid = low + (high - low) / 2;
      if (goesOn(u0 + 2 * mid)) {
        low = mid + 1;
      } else {
        high = mid;
      }
    }
    const uint64_t turnU = u0 + 2 * low;
    const uint64_t turnV = turnU == u0 ? b_ : Lagging(Column(turnU), Column(turnU - 2));
    if (v > turnV) return Largest(u0, a_, [&](uint64_t u) { return u == u0 || ColumnHolds(u, v); });
    if (v < turnV) return Row(v);
    const uint64_t side = turnV == v0 ? a_ : Lagging(Row(turnV), Row(turnV - 2));
    return std::max(turnU, side);
  }

  uint64_t a_, b_;
  std::map<uint64_t, uint64_t> walked_;
  mutable std::map<uint64_t, uint64_t> searched_;
};

}  // namespace sf::test
