/*
 * Builds one banded picture and loads it into a GDI or a cairo frame, so that both sides of a blit
 * comparison copy the same colours. Cairo frames own their surface and context. The memory floors
 * allocate and fill their buffers before the timed loop, so only the write or copy is measured.
 */
#include "bench/frames.h"

#include <cstring>

#include "bench/comparison.h"
#include "platform/gdi/objects.h"

namespace sf::bench {

std::vector<uint32_t> BandedPixels() {
  constexpr uint32_t kOther = 0xE0A040;
  const uint32_t key = gdi::ToPixel(kBandKey);
  std::vector<uint32_t> pixels(kFramePixels);
  // Bands follow x + y in steps of seven: sums 0 to 6 give kOther, 7 to 13 give key, and 14 starts
  // over.
  for (int y = 0; y < kFrameHeight; ++y)
    for (int x = 0; x < kFrameWidth; ++x)
      pixels[static_cast<size_t>(y) * kFrameWidth + static_cast<size_t>(x)] = (x + y) / 7 % 2 ? key : kOther;
  return pixels;
}

void FillBanded(const GdiFrame& frame) {
  const std::vector<uint32_t> pixels = BandedPixels();
  SetBitmapBits(frame.bitmap(), static_cast<DWORD>(pixels.size() * sizeof(uint32_t)), pixels.data());
}

// The context is made from surface_, so surface_ must stay declared before cr_.
CairoFrame::CairoFrame(cairo_format_t format)
    : surface_(cairo_image_surface_create(format, kFrameWidth, kFrameHeight)), cr_(cairo_create(surface_)) {}

CairoFrame::~CairoFrame() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

void FillBanded(const CairoFrame& frame) {
  const std::vector<uint32_t> pixels = BandedPixels();
  // Direct pixel access needs pending drawing flushed first and the surface marked dirty
  // afterwards.
  cairo_surface_flush(frame.surface());
  unsigned char* data = cairo_image_surface_get_data(frame.surface());
  const int stride = cairo_image_surface_get_stride(frame.surface());
  for (int y = 0; y < kFrameHeight; ++y) {
    // The stride counts bytes and may exceed four per pixel, so rows are found through it.
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
    // ARGB32 keeps alpha in the top byte, which BandedPixels leaves 0; 0xFF makes each pixel
    // opaque.
    for (int x = 0; x < kFrameWidth; ++x)
      row[x] = 0xFF000000u | pixels[static_cast<size_t>(y) * kFrameWidth + static_cast<size_t>(x)];
  }
  cairo_surface_mark_dirty(frame.surface());
}

void UseOnePixelLines(cairo_t* cr) {
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_set_line_width(cr, 1.0);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_set_source_rgb(cr, 0.75, 0.375, 0.1875);
}

void RegisterMemsetFloor(std::string_view caseName) {
  RegisterComparison(caseName, kMemset, [](benchmark::State& state) {
    std::vector<uint32_t> frame(kFramePixels);
    int value = 0;
    for (auto _ : state) {
      // The fill byte changes with each pass, cycling through 0 to 255.
      std::memset(frame.data(), ++value & 0xFF, frame.size() * sizeof(uint32_t));
      benchmark::DoNotOptimize(frame.data());
      benchmark::ClobberMemory();
    }
  });
}

void RegisterMemcpyFloor(std::string_view caseName) {
  RegisterComparison(caseName, kMemcpy, [](benchmark::State& state) {
    const std::vector<uint32_t> source = BandedPixels();
    std::vector<uint32_t> frame(kFramePixels);
    for (auto _ : state) {
      std::memcpy(frame.data(), source.data(), frame.size() * sizeof(uint32_t));
      benchmark::DoNotOptimize(frame.data());
      benchmark::ClobberMemory();
    }
  });
}

}  // namespace sf::bench
