// What the benchmarks aim for: the most a case may take, as a multiple of
// one of its baselines' time. The ratio table marks each as pass or fail;
// a miss does not fail the run.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "bench/comparison.h"

namespace sf::bench {

// What a ratio compares: the medians of the times, or the sizes the cases
// count as "bytes".
enum class Measure : uint8_t { Time, Bytes };

struct RatioTarget {
  std::string_view caseName;
  std::string_view baseline;
  double maxRatio;
  Measure measure = Measure::Time;
};

inline constexpr std::array kTargets = {
    // The figures one by one.
    RatioTarget{"lines_vertical", kCairo, 1.0},    // no slower than cairo
    RatioTarget{"lines_horizontal", kCairo, 0.5},  // half cairo's time or less
    RatioTarget{"lines_diagonal", kCairo, 0.5},
    RatioTarget{"ellipse_outlines", kCairo, 0.5},
    RatioTarget{"blit_srccopy", kMemcpy, 1.5},  // close to the memory's speed
    // Gradients against cairo's nearest gradient paint (the rectangular type
    // against cairo's concentric rectangles, the elliptical one against its
    // radial gradient). At 0 degrees cairo is near the floor already.
    RatioTarget{"gradient_normal_0", kCairo, 1.5},
    RatioTarget{"gradient_normal_45", kCairo, 1.0},
    RatioTarget{"gradient_normal_90", kCairo, 1.0},
    RatioTarget{"gradient_hsl_45", kCairo, 1.0},
    RatioTarget{"gradient_reps3_30", kCairo, 1.0},
    RatioTarget{"gradient_elliptical", kCairo, 1.0},
    RatioTarget{"gradient_rectangular", kCairo, 1.0},
    // ... against writing the frame once: a few times for lines that run
    // along the rows or across them, more for oblique ones.
    RatioTarget{"gradient_normal_0", kMemset, 3.0},
    RatioTarget{"gradient_normal_90", kMemset, 3.0},
    RatioTarget{"gradient_normal_45", kMemset, 12.0},
    RatioTarget{"gradient_hsl_45", kMemset, 12.0},
    RatioTarget{"gradient_reps3_30", kMemset, 12.0},
    RatioTarget{"gradient_rectangular", kMemset, 6.0},
    // ... and against cairo stroking the same figures.
    RatioTarget{"gradient_normal_0", kCairoFigures, 0.5},
    RatioTarget{"gradient_normal_90", kCairoFigures, 0.5},
    RatioTarget{"gradient_elliptical", kCairoFigures, 0.5},
    RatioTarget{"gradient_rectangular", kCairoFigures, 0.5},
    // ... and against writing each pixel of the same picture once: the
    // figures may cost a little beyond their pixels.
    RatioTarget{"gradient_elliptical", kLimit, 3.0},
    RatioTarget{"gradient_normal_45", kLimit, 2.0},
    RatioTarget{"gradient_hsl_45", kLimit, 2.0},
    RatioTarget{"gradient_reps3_30", kLimit, 2.0},
    // A repaint of a whole panel against its gradient's kernel and one copy.
    RatioTarget{"panel_gradient_etched", kLimit, 3.0},
    RatioTarget{"panel_elliptical_bevel", kLimit, 3.0},
    // Eight threads against one.
    RatioTarget{"gradient_elliptical_threads", kOneThread, 0.25},
    RatioTarget{"gradient_normal_0_8k_threads", kOneThread, 0.6},
    // PNG files: a few times quicker than libpng's defaults, a little larger.
    RatioTarget{"png_encode_gallery", kLibpngDefault, 0.3},
    RatioTarget{"png_encode_gallery", kLibpngDefault, 1.5, Measure::Bytes},
    // A change in the designer shows in a fraction of the time the form
    // takes to render anew.
    RatioTarget{"designer_roundtrip", kRenderCommand, 0.4},
};

}  // namespace sf::bench
