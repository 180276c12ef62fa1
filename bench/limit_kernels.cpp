#include "bench/limit_kernels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "gradient/color_blend.h"
#include "platform/base/numerics.h"
#include "platform/gdi/objects.h"

namespace sf::bench {

namespace {

// Runs of up to four pixels, the most common in the rings, are four
// stores that cover them without a loop.
void Fill(uint32_t* p, int64_t begin, int64_t end, uint32_t pixel) {
  const int64_t n = end - begin;
  if (n <= 0) return;
  if (n <= 4) {
    p[begin] = pixel;
    p[begin + (n - 1) / 2] = pixel;
    p[begin + n / 2] = pixel;
    p[end - 1] = pixel;
    return;
  }
  std::fill(p + begin, p + end, pixel);
}

}  // namespace

LimitKernel::LimitKernel(int32_t width, int32_t height, const GradientFields& f)
    : width_(width), height_(height), type_(f.GradientType) {
  const std::vector<PointL> L = BuildLineList(width, height, f.Angle);
  const ColorTable T = BuildColorTable(f.Color1, f.Color2, RoundHalfEven(L.size() / 2.0), f.Repetitions, f.BlendMode);
  const int32_t m = std::min(width, height);
  const auto colour = [&T](int64_t index) { return gdi::ToPixel(TableEntry(T, index)); };
  if (type_ == gtElliptical) {
    const int32_t k = TableExtent(T) / m;
    for (int32_t i = 0; i < m; ++i) colours_.push_back(colour(int64_t{i} * k));
    return;
  }
  if (type_ == gtRectangular) {
    const int32_t k = FloorToLong(TableExtent(T) / (m / 2.0));
    for (int32_t i = 0; i <= RoundHalfEven(m / 2.0); ++i) colours_.push_back(colour(int64_t{i} * k));
    return;
  }
  for (size_t i = 0; i + 1 < L.size(); i += 2) colours_.push_back(colour(static_cast<int64_t>(i / 2)));
  x0_ = L[0].X, y0_ = L[0].Y, x1_ = L[1].X, y1_ = L[1].Y;
  sx_ = L[2].X - L[0].X, sy_ = L[2].Y - L[0].Y;
  if (sy_ == 0) return;
  // The first line's row in each column, as runs of columns.
  for (int32_t x = 0; x < width; ++x) {
    const double t = x1_ == x0_ ? 0 : (x - x0_) / (x1_ - x0_);
    const auto row = static_cast<int64_t>(std::lround(y0_ + t * (y1_ - y0_)));
    if (runRows_.empty() || runRows_.back() != row) {
      runStarts_.push_back(x);
      runRows_.push_back(row);
    }
  }
  runStarts_.push_back(width);
}

void LimitKernel::Paint(uint32_t* frame) const {
  if (type_ == gtElliptical) return PaintRings(frame);
  if (type_ == gtRectangular) return PaintRectangles(frame);
  if (sy_ == 0) return PaintAcross(frame);
  PaintDown(frame);
}

// Lines stepped along the rows: each row is the lines' colours in order,
// from the column where the first line crosses it.
void LimitKernel::PaintAcross(uint32_t* frame) const {
  const auto n = static_cast<int64_t>(colours_.size());
  for (int32_t y = 0; y < height_; ++y) {
    uint32_t* row = frame + static_cast<size_t>(y) * static_cast<size_t>(width_);
    const double t = y1_ == y0_ ? 0 : (y - y0_) / (y1_ - y0_);
    const int64_t first = std::lround(x0_ + t * (x1_ - x0_));
    // Line j lies at column first + j sx.
    const int64_t low = sx_ > 0 ? first : first - n + 1, high = sx_ > 0 ? first + n : first + 1;
    const int64_t begin = std::clamp<int64_t>(low, 0, width_), end = std::clamp<int64_t>(high, 0, width_);
    Fill(row, 0, begin, sx_ > 0 ? colours_.front() : colours_.back());
    if (sx_ > 0) {
      std::memcpy(row + begin, colours_.data() + (begin - first), static_cast<size_t>(end - begin) * 4);
    } else {
      for (int64_t x = begin; x < end; ++x) row[x] = colours_[static_cast<size_t>(first - x)];
    }
    Fill(row, end, width_, sx_ > 0 ? colours_.back() : colours_.front());
  }
}

// Lines stepped down the rows: a run of columns where the first line keeps
// its row shows one line's colour in each row.
void LimitKernel::PaintDown(uint32_t* frame) const {
  const auto last = static_cast<int64_t>(colours_.size()) - 1;
  for (int32_t y = 0; y < height_; ++y) {
    uint32_t* row = frame + static_cast<size_t>(y) * static_cast<size_t>(width_);
    for (size_t k = 0; k + 1 < runStarts_.size(); ++k) {
      const int64_t j = std::clamp<int64_t>((y - runRows_[k]) * sy_, 0, last);
      Fill(row, runStarts_[k], runStarts_[k + 1], colours_[static_cast<size_t>(j)]);
    }
  }
}

// Ring i is the ellipse with the half axes of its outer box; in each row
// it shows from its edge to the next ring's, on both sides, and the
// innermost ring that reaches the row fills the rest. Each row's edges
// come from one loop without a dependency from ring to ring, which the
// compiler turns into vector square roots.
void LimitKernel::PaintRings(uint32_t* frame) const {
  const auto m = static_cast<int32_t>(colours_.size());
  const int32_t r = m / 2;
  const float cx = static_cast<float>(width_) / 2, cy = static_cast<float>(height_) / 2;
  const float a0 = static_cast<float>(width_ + 2 * r) / 2, b0 = static_cast<float>(height_ + 2 * r) / 2;
  const auto edge = [&](int32_t i, float dy) {  // ring i's left edge at dy (its box's half height above |dy|)
    const float q = dy / (b0 - static_cast<float>(i));
    return cx - (a0 - static_cast<float>(i)) * std::sqrt(std::max(0.0f, 1 - q * q));
  };
  const int32_t middle = width_ / 2;
  std::vector<float> edges(static_cast<size_t>(m) + 1);
  for (int32_t y = 0; y < height_; ++y) {
    uint32_t* row = frame + static_cast<size_t>(y) * static_cast<size_t>(width_);
    const float dy = static_cast<float>(y) + 0.5f - cy;
    // The rings that reach the row (half height above |dy|), and the last
    // of them whose edge lies at or left of the first column.
    const int32_t reach = std::clamp(static_cast<int32_t>(std::ceil(b0 - std::abs(dy))), 1, m);
    int32_t low = 0, high = reach - 1;
    while (low < high) {
      const int32_t mid = (low + high + 1) / 2;
      if (edge(mid, dy) <= 0) {
        low = mid;
      } else {
        high = mid - 1;
      }
    }
    for (int32_t i = low + 1; i < reach; ++i) edges[static_cast<size_t>(i)] = edge(i, dy);
    int64_t x = 0;
    for (int32_t i = low; i + 1 < reach && x < middle; ++i) {
      const auto to =
          std::clamp<int64_t>(static_cast<int64_t>(std::ceil(edges[static_cast<size_t>(i) + 1])), x, middle);
      Fill(row, x, to, colours_[static_cast<size_t>(i)]);
      Fill(row, width_ - to, width_ - x, colours_[static_cast<size_t>(i)]);
      x = to;
    }
    Fill(row, x, width_ - x, colours_[static_cast<size_t>(reach - 1)]);
  }
}

// Rectangle k's outline is the pixels k from the nearest side: in each row
// the left ends are the colours in order, the right ones mirrored, and
// the middle the outline of the row's own rectangle.
void LimitKernel::PaintRectangles(uint32_t* frame) const {
  const auto n = static_cast<int32_t>(colours_.size());
  for (int32_t y = 0; y < height_; ++y) {
    uint32_t* row = frame + static_cast<size_t>(y) * static_cast<size_t>(width_);
    const int32_t d = std::min(y, height_ - 1 - y);
    const int32_t ends = std::min({d, n, width_ / 2});
    std::memcpy(row, colours_.data(), static_cast<size_t>(ends) * 4);
    Fill(row, ends, width_ - ends, colours_[static_cast<size_t>(std::min(d, n - 1))]);
    for (int32_t x = width_ - ends; x < width_; ++x) row[x] = colours_[static_cast<size_t>(width_ - 1 - x)];
  }
}

}  // namespace sf::bench
