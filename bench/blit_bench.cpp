// Full-frame block transfers: a plain copy, D AND NOT S (the cut-out step of
// a transparent blit) and the conversion of colour to monochrome.
#include "bench/comparison.h"
#include "bench/frames.h"

namespace sf::bench {

namespace {

void BlitWithGdi(benchmark::State& state, DWORD rop, UINT destinationBits) {
  const GdiFrame source(kFrameWidth, kFrameHeight);
  FillBanded(source);
  // Colour to monochrome turns the source's background colour white.
  SetBkColor(source.dc(), kBandKey);
  const GdiFrame destination(kFrameWidth, kFrameHeight, destinationBits);
  for (auto _ : state) {
    BitBlt(destination.dc(), 0, 0, kFrameWidth, kFrameHeight, source.dc(), 0, 0, rop);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kFramePixels * 4));
}

// cairo's image copy. cairo has no D AND NOT S; for that case its copy is
// the nearest work it does. Into an A1 surface the copy keeps one bit of
// alpha per pixel, cairo's own colour-to-monochrome conversion.
void CopyWithCairo(benchmark::State& state, cairo_format_t destinationFormat) {
  const CairoFrame source;
  FillBanded(source);
  const CairoFrame destination(destinationFormat);
  cairo_set_operator(destination.cr(), CAIRO_OPERATOR_SOURCE);
  for (auto _ : state) {
    cairo_set_source_surface(destination.cr(), source.surface(), 0, 0);
    cairo_paint(destination.cr());
    cairo_surface_flush(destination.surface());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kFramePixels * 4));
}

void RegisterBlitCase(std::string_view caseName, DWORD rop, UINT destinationBits) {
  const cairo_format_t format = destinationBits == 1 ? CAIRO_FORMAT_A1 : CAIRO_FORMAT_ARGB32;
  RegisterComparison(caseName, kSheenframe,
                     [rop, destinationBits](benchmark::State& s) { BlitWithGdi(s, rop, destinationBits); });
  RegisterComparison(caseName, kCairo, [format](benchmark::State& s) { CopyWithCairo(s, format); });
  RegisterMemcpyFloor(caseName);
}

}  // namespace

void RegisterBlitBenchmarks() {
  RegisterBlitCase("blit_srccopy", SRCCOPY, 32);
  RegisterBlitCase("blit_dsna", DSna, 32);
  RegisterBlitCase("blit_color_to_mono", SRCCOPY, 1);
}

}  // namespace sf::bench
