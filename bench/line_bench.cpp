// One-pixel solid lines: full-height verticals, full-width horizontals and
// diagonals across the frame, drawn by LineTo and by cairo.
#include <vector>

#include "bench/comparison.h"
#include "bench/frames.h"

namespace sf::bench {

namespace {

struct Segment {
  int x0, y0, x1, y1;
};

// One more line beyond each edge of the frame, so that clipping is part of
// the work.
std::vector<Segment> VerticalLines() {
  std::vector<Segment> lines;
  for (int x = -1; x <= kFrameWidth; ++x) lines.push_back({x, 0, x, kFrameHeight});
  return lines;
}

std::vector<Segment> HorizontalLines() {
  std::vector<Segment> lines;
  for (int y = -1; y <= kFrameHeight; ++y) lines.push_back({0, y, kFrameWidth, y});
  return lines;
}

// From the top edge to the opposite point of the bottom edge, so that the
// slopes sweep through both diagonal octant pairs.
std::vector<Segment> DiagonalLines() {
  constexpr int kCount = 1000;
  std::vector<Segment> lines;
  for (int i = 0; i < kCount; ++i) {
    const int x = i * kFrameWidth / kCount;
    lines.push_back({x, 0, kFrameWidth - 1 - x, kFrameHeight - 1});
  }
  return lines;
}

void DrawWithLineTo(benchmark::State& state, const std::vector<Segment>& lines) {
  const GdiFrame frame(kFrameWidth, kFrameHeight);
  const SelectedPen pen(frame.dc(), Rgb{0x3060C0});
  for (auto _ : state) {
    for (const Segment& s : lines) {
      MoveToEx(frame.dc(), s.x0, s.y0, nullptr);
      LineTo(frame.dc(), s.x1, s.y1);
    }
    GdiFlush();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(lines.size()));
}

// Each line is its own path and stroke, as each LineTo is its own call.
void DrawWithCairo(benchmark::State& state, const std::vector<Segment>& lines) {
  const CairoFrame frame;
  UseOnePixelLines(frame.cr());
  for (auto _ : state) {
    for (const Segment& s : lines) {
      cairo_move_to(frame.cr(), s.x0 + 0.5, s.y0 + 0.5);
      cairo_line_to(frame.cr(), s.x1 + 0.5, s.y1 + 0.5);
      cairo_stroke(frame.cr());
    }
    cairo_surface_flush(frame.surface());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(lines.size()));
}

using LineSet = std::vector<Segment> (*)();

void RegisterLineCase(std::string_view caseName, LineSet makeLines) {
  RegisterComparison(caseName, kSheenframe, [makeLines](benchmark::State& s) { DrawWithLineTo(s, makeLines()); });
  RegisterComparison(caseName, kCairo, [makeLines](benchmark::State& s) { DrawWithCairo(s, makeLines()); });
  RegisterMemsetFloor(caseName);
}

}  // namespace

void RegisterLineBenchmarks() {
  RegisterLineCase("lines_vertical", VerticalLines);
  RegisterLineCase("lines_horizontal", HorizontalLines);
  RegisterLineCase("lines_diagonal", DiagonalLines);
}

}  // namespace sf::bench
