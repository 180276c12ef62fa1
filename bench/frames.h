// The 1920 x 1080 frames the benchmarks draw into: a memory DC of our GDI
// and a cairo ARGB32 (or A1) image surface.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

#include "platform/user/user_owners.h"

namespace sf::bench {

inline constexpr int kFrameWidth = 1920;
inline constexpr int kFrameHeight = 1080;
inline constexpr size_t kFramePixels = size_t{kFrameWidth} * kFrameHeight;

// A full-frame memory DC holding a colour (or monochrome) bitmap.
using GdiFrame = MemoryCanvas;

// A deterministic picture to copy: diagonal bands of two colours, so that
// the colour-to-monochrome conversion sees both of its outcomes. Pixels in
// GDI's memory layout, 0x00RRGGBB.
std::vector<uint32_t> BandedPixels();
inline constexpr Rgb kBandKey{0x3060C0};  // the colour that becomes white in monochrome

// Fills a colour frame with BandedPixels().
void FillBanded(const GdiFrame& frame);

class CairoFrame {
 public:
  explicit CairoFrame(cairo_format_t format = CAIRO_FORMAT_ARGB32);
  ~CairoFrame();
  CairoFrame(const CairoFrame&) = delete;
  CairoFrame& operator=(const CairoFrame&) = delete;

  cairo_surface_t* surface() const { return surface_; }
  cairo_t* cr() const { return cr_; }

 private:
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

// Fills a cairo ARGB32 frame with the same banded picture.
void FillBanded(const CairoFrame& frame);

// One-pixel lines as cairo draws them without antialiasing.
void UseOnePixelLines(cairo_t* cr);

}  // namespace sf::bench
