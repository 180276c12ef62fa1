// The "limit" baselines: for each gradient case, a direct kernel that
// writes each pixel of the same picture once, row by row, from what the
// gradient is (its colour table and the geometry of its lines, rings or
// rectangles), without our GDI. What it may work out once is worked out
// when it is made; painting is what is timed. No rasteriser that draws
// the picture through figures can write fewer pixels, so the ratio to it
// says how much the figures cost beyond the pixels themselves.
#pragma once

#include <cstdint>
#include <vector>

#include "gradient/rasterizer.h"

namespace sf::bench {

class LimitKernel {
 public:
  LimitKernel(int32_t width, int32_t height, const GradientFields& fields);

  // Writes every pixel of the frame (width x height, rows one after the
  // other) once.
  void Paint(uint32_t* frame) const;

 private:
  void PaintAcross(uint32_t* frame) const;
  void PaintDown(uint32_t* frame) const;
  void PaintRings(uint32_t* frame) const;
  void PaintRectangles(uint32_t* frame) const;

  int32_t width_, height_;
  int32_t type_;
  std::vector<uint32_t> colours_;  // one pixel per line, ring or rectangle
  // Normal gradients: the first line's ends and the step from each line to
  // the next.
  double x0_ = 0, y0_ = 0, x1_ = 0, y1_ = 0;
  int sx_ = 0, sy_ = 0;
  // Lines stepped down the rows: for each run of columns where the first
  // line keeps its row, its first column and that row.
  std::vector<int32_t> runStarts_;
  std::vector<int64_t> runRows_;
};

}  // namespace sf::bench
