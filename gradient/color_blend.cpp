#include "gradient/color_blend.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "platform/base/automation_error.h"
#include "platform/base/numerics.h"
#include "typelib/enumerations.h"

namespace sf {

namespace {

struct Channels {
  int32_t r = 0;
  int32_t g = 0;
  int32_t b = 0;
};

// The divisions are exact; bits 24 to 31 play no part.
Channels SplitChannels(int32_t c) { return {c & 0xFF, (c & 0xFF00) / 256, (c & 0xFF0000) / 65536}; }

// A channel above 255 is capped at 255 (and one below 0 raised to 0), so
// that a channel can never spill into its neighbour.
int32_t PackChannels(int32_t r, int32_t g, int32_t b) {
  const auto cap = [](int32_t v) { return std::clamp(v, 0, 255); };
  return cap(r) + 256 * cap(g) + 65536 * cap(b);
}

// The table as the builder sees it. A repetition count below 1 makes the
// base run longer than the table, so every write checks its index and one
// beyond either end is dropped; reads outside (which the arithmetic never
// asks for) see 0, the value of an unwritten entry.
class TableWriter {
 public:
  explicit TableWriter(ColorTable& table) : table_(table) {}

  int64_t LastIndex() const { return static_cast<int64_t>(table_.size()) - 1; }
  void Put(int64_t index, int32_t color) {
    if (index >= 0 && index <= LastIndex()) table_[static_cast<size_t>(index)] = PackedColor(color);
  }
  int32_t Get(int64_t index) const {
    return index >= 0 && index <= LastIndex() ? table_[static_cast<size_t>(index)].packed : 0;
  }

 private:
  ColorTable& table_;
};

// T[0] = c1, T[i] = c1 plus i / q of the way to c2, T[N] = T[N + 1] = c2.
void BaseRunRGB(TableWriter& T, int32_t c1, int32_t c2, double q, int32_t N) {
  const Channels a = SplitChannels(c1);
  const Channels e = SplitChannels(c2);
  // The divisor is q itself, not N, so a fractional q makes the last step
  // (from T[N - 1] to T[N]) larger than the others.
  const double deltaR = SafeDivide(e.r - a.r, q);
  const double deltaG = SafeDivide(e.g - a.g, q);
  const double deltaB = SafeDivide(e.b - a.b, q);
  T.Put(0, c1);
  T.Put(N, c2);  // With N = 0 this replaces c1.
  T.Put(int64_t{N} + 1, c2);
  // Entries past the table would be dropped anyway; the loop stops there.
  const int64_t last = std::min(int64_t{N} - 1, T.LastIndex());
  for (int64_t i = 1; i <= last; ++i) {
    const double x = static_cast<double>(i);
    T.Put(i, RoundHalfEven(x * deltaB + a.b) * 65536 + RoundHalfEven(x * deltaG + a.g) * 256 +
                 RoundHalfEven(x * deltaR + a.r));
  }
}

// Entry i is c1 advanced by i + 1 steps of the N from c1 to c2, the hue
// along the shorter arc; the last two entries go one and two steps beyond.
void BaseRunHSL(TableWriter& T, int32_t c1, int32_t c2, int32_t N) {
  HSLColor h = RGBtoHSL(c1);  // the running triple
  const HSLColor e = RGBtoHSL(c2);
  if (N == 0) {
    // A run of no steps has no increments. The run has already arrived, so
    // its two entries hold c2, as they do in an RGB table.
    T.Put(0, c2);
    T.Put(1, c2);
    return;
  }
  int32_t dH = RoundHalfEven(e.H - h.H);
  // More than half the circle one way is less than half the other way.
  if (std::abs(dH) > 127.5) dH = -(dH > 0 ? 1 : -1) * (255 - std::abs(dH));
  const double deltaH = static_cast<double>(dH) / N;
  const double deltaS = (e.S - h.S) / N;
  const double deltaL = (e.L - h.L) / N;
  const int64_t last = std::min(int64_t{N} + 1, T.LastIndex());
  for (int64_t i = 0; i <= last; ++i) {
    h.H = h.H + deltaH;
    if (h.H < 0) {
      h.H = h.H + 255;
    } else if (h.H > 255) {
      h.H = h.H - 255;
    }
    h.S = h.S + deltaS;
    h.L = h.L + deltaL;
    // HSLtoRGB also clamps the running triple before the next step.
    T.Put(i, HSLtoRGB(h));
  }
}

// Segments 1 .. floor(p) + 1 of N + 1 entries, segment r starting at
// N * (r - 1): odd ones copy the base run forwards, even ones backwards.
void RepetitionLayout(TableWriter& T, double p, double q, int32_t N) {
  const int32_t reps = FloorToLong(p);
  if (reps < 1) return;
  if (reps == std::numeric_limits<int32_t>::max()) throw AutomationError(kErrOverflow);  // floor(p) + 1
  const int32_t segments = reps + 1;
  // With N = 0 every segment is the single copy onto entry 0: after the
  // first backwards copy (segment 2) the rest change nothing, and stopping
  // there spares a count near 2^31 as many empty passes.
  const int32_t lastSegment = N == 0 ? std::min(segments, 2) : segments;
  for (int32_t r = 1; r <= lastSegment; ++r) {
    for (int32_t k = 0; k <= N; ++k) {
      const int64_t dst = int64_t{N} * (r - 1) + k;
      if (r % 2 == 1) {
        T.Put(dst, T.Get(k));
      } else {
        T.Put(dst, T.Get(RoundHalfEven(q - k)));
      }
    }
  }
}

}  // namespace

double MaxOf(double a, double b) { return a > b ? a : b; }

double MinOf(double a, double b) { return a < b ? a : b; }

double SafeDivide(double a, double b) {
  if (b == 0) return 0;
  const double quotient = a / b;
  return std::isfinite(quotient) ? quotient : 0;
}

HSLColor RGBtoHSL(int32_t c) {
  const Channels ch = SplitChannels(c);
  const double r = ch.r;
  const double g = ch.g;
  const double b = ch.b;
  const double mx = MaxOf(MaxOf(r, g), b);
  const double mn = MinOf(MinOf(r, g), b);
  HSLColor out;
  out.L = (mx + mn) / 2;
  if (mx == mn) {
    // A grey has no hue of its own; it counts as blue.
    out.S = 0;
    out.H = 510.0 / 3;
    return out;
  }
  const double d = mx - mn;
  out.S = out.L <= 127.5 ? 255 * d / (mx + mn) : 255 * d / (510 - mx - mn);
  const double dr = 255 * (mx - r) / d / 6;
  const double dg = 255 * (mx - g) / d / 6;
  const double db = 255 * (mx - b) / d / 6;
  // Red wins a tie with green or blue, green a tie with blue.
  if (r == mx) {
    out.H = db - dg;
  } else if (g == mx) {
    out.H = 85 + dr - db;
  } else {
    out.H = 170 + dg - dr;
  }
  if (out.H < 0) out.H = out.H + 255;
  return out;
}

int32_t HSLtoRGB(HSLColor& h) {
  h.H = MaxOf(0, MinOf(h.H, 255));
  h.S = MaxOf(0, MinOf(h.S, 255));
  h.L = MaxOf(0, MinOf(h.L, 255));
  if (h.S == 0) {
    const int32_t v = RoundHalfEven(h.L);
    return v + 256 * v + 65536 * v;
  }
  double FA = h.L <= 127.5 ? (h.S + 255) * h.L / 255 : h.L + h.S - h.L * h.S / 255;
  double FB = 2 * h.L - FA;
  const int32_t R = HUEtoRGB(FA, FB, h.H + 85);
  const int32_t G = HUEtoRGB(FA, FB, h.H);
  const int32_t B = HUEtoRGB(FA, FB, h.H - 85);
  return PackChannels(R, G, B);
}

int32_t HUEtoRGB(double& FA, double& FB, double H) {
  // One correction only: the callers stay within one circle of 0 .. 255.
  if (H < 0) {
    H = H + 255;
  } else if (H > 255) {
    H = H - 255;
  }
  if (H < 42.5) return RoundHalfEven((FA - FB) * 6 * H / 255 + FB);
  if (H < 127.5) return RoundHalfEven(FA);
  if (H < 170) return RoundHalfEven((FA - FB) * 6 * (170 - H) / 255 + FB);
  return RoundHalfEven(FB);
}

ColorTable BuildColorTable(int32_t c1, int32_t c2, int32_t s, double p, int32_t mode) {
  if (s < 2) s = 2;
  ColorTable table(static_cast<size_t>(s) * 2 + 1);
  TableWriter T(table);
  const double q = s / p;
  const int32_t N = FloorToLong(q);  // the steps of one run from c1 to c2
  if (mode == gbmRGB) {
    BaseRunRGB(T, c1, c2, q, N);
  } else if (mode == gbmHSL) {
    BaseRunHSL(T, c1, c2, N);
  }
  RepetitionLayout(T, p, q, N);
  return table;
}

}  // namespace sf
