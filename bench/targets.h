// What the benchmarks aim for: the most a case may take, as a multiple of
// one of its baselines' time. The ratio table marks each as pass or fail;
// a miss does not fail the run.
#pragma once

#include <array>
#include <string_view>

#include "bench/comparison.h"

namespace sf::bench {

struct RatioTarget {
  std::string_view caseName;
  std::string_view baseline;
  double maxRatio;
};

inline constexpr std::array kTargets = {
    RatioTarget{"lines_vertical", kCairo, 1.0},            // no slower than cairo
    RatioTarget{"lines_horizontal", kCairo, 0.5},          // half cairo's time or less
    RatioTarget{"lines_diagonal", kCairo, 0.5},            // half cairo's time or less
    RatioTarget{"ellipse_outlines", kCairo, 0.5},          // half cairo's time or less
    RatioTarget{"blit_srccopy", kMemcpy, 1.5},             // close to the memory's speed
    RatioTarget{"gradient_normal_45", kCairo, 1.0},        // no slower than cairo's linear gradient
    RatioTarget{"gradient_normal_0", kCairoFigures, 0.5},  // half cairo's time for the same lines
    RatioTarget{"gradient_normal_90", kCairoFigures, 0.5},
    RatioTarget{"gradient_elliptical", kCairoFigures, 0.5},   // ... for the same ellipses
    RatioTarget{"gradient_rectangular", kCairoFigures, 0.5},  // ... for the same rectangles
};

}  // namespace sf::bench
