// Ellipse outlines with the null brush: a frame-sized box shrinking by one
// pixel on every side, drawn by Ellipse and by cairo.
#include <numbers>

#include "bench/comparison.h"
#include "bench/frames.h"

namespace sf::bench {

namespace {

constexpr int kEllipseCount = 1000;
// A box shrinks until it is two pixels high, then starts again at the
// frame's size, so that all the outlines are real ellipses.
constexpr int kShrinkSteps = kFrameHeight / 2;

int Inset(int i) { return i % kShrinkSteps; }

void EllipsesWithGdi(benchmark::State& state) {
  const GdiFrame frame(kFrameWidth, kFrameHeight);
  const SelectedPen pen(frame.dc(), Rgb{0x3060C0});
  const ScopedSelect hollow(frame.dc(), GetStockObject(NULL_BRUSH));
  for (auto _ : state) {
    for (int i = 0; i < kEllipseCount; ++i) {
      const int k = Inset(i);
      Ellipse(frame.dc(), k, k, kFrameWidth - k, kFrameHeight - k);
    }
    GdiFlush();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kEllipseCount);
}

// The same outline: the ellipse through the centres of the box's outermost
// pixels, stroked one pixel wide.
void EllipsesWithCairo(benchmark::State& state) {
  const CairoFrame frame;
  cairo_t* cr = frame.cr();
  UseOnePixelLines(cr);
  for (auto _ : state) {
    for (int i = 0; i < kEllipseCount; ++i) {
      const int k = Inset(i);
      cairo_save(cr);
      cairo_translate(cr, kFrameWidth / 2.0, kFrameHeight / 2.0);
      cairo_scale(cr, (kFrameWidth - 2 * k - 1) / 2.0, (kFrameHeight - 2 * k - 1) / 2.0);
      cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
      cairo_restore(cr);
      cairo_stroke(cr);
    }
    cairo_surface_flush(frame.surface());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kEllipseCount);
}

}  // namespace

void RegisterEllipseBenchmarks() {
  constexpr std::string_view kCase = "ellipse_outlines";
  RegisterComparison(kCase, kSheenframe, EllipsesWithGdi);
  RegisterComparison(kCase, kCairo, EllipsesWithCairo);
  RegisterMemsetFloor(kCase);
}

}  // namespace sf::bench
