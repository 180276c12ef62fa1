// Gradient.Draw filling a 1920 x 1080 window, against cairo painting the
// nearest gradient it has (a linear, reflected or radial pattern), cairo
// stroking exactly the figures that RenderGradient draws (one colour per
// line, ring or rectangle, antialiasing off), a direct kernel that writes
// each pixel of the same picture once (limit_kernels.h), and the memset
// floor. Two cases more set the flush's threads: eight against one.
#include <cmath>
#include <numbers>
#include <vector>

#include "bench/comparison.h"
#include "bench/frames.h"
#include "bench/limit_kernels.h"
#include "gradient/gradient.h"
#include "platform/base/numerics.h"
#include "platform/gdi/gdi_testing.h"
#include "platform/user/user_owners.h"

namespace sf::bench {

namespace {

struct GradientCase {
  std::string_view name;
  GradientFields fields;
};

GradientFields Fields(double angle, int32_t type = gtNormal, int32_t blend = gbmRGB, double repetitions = 1) {
  GradientFields f;
  f.Color1 = 0xFFFFFF;
  f.Color2 = 0x804020;
  f.Angle = angle;
  f.GradientType = type;
  f.BlendMode = blend;
  f.Repetitions = repetitions;
  return f;
}

const GradientCase kCases[] = {
    {"gradient_normal_0", Fields(0)},
    {"gradient_normal_45", Fields(45)},
    {"gradient_normal_90", Fields(90)},
    {"gradient_hsl_45", Fields(45, gtNormal, gbmHSL)},
    {"gradient_reps3_30", Fields(30, gtNormal, gbmRGB, 3)},
    {"gradient_elliptical", Fields(0, gtElliptical)},
    {"gradient_rectangular", Fields(0, gtRectangular)},
};

// ---------------------------------------------------------------------------
// Ours: Draw on a window, through the target's hWnd and hDc
// ---------------------------------------------------------------------------

class FrameWindow final : public Dispatchable<FrameWindow> {
 public:
  explicit FrameWindow(int width = kFrameWidth, int height = kFrameHeight)
      : window_(CreateWindowEx(HWND{}, 0, 0, width, height)),
        hollow_(GetDC(window_.get()), GetStockObject(NULL_BRUSH)) {}
  static const DispatchTable<FrameWindow>& DispatchMembers() {
    static const DispatchTable<FrameWindow> table(Get<&FrameWindow::get_hWnd>("hWnd", 1),
                                                  Get<&FrameWindow::get_hDc>("hDc", 2));
    return table;
  }
  int32_t get_hWnd() { return static_cast<int32_t>(window_.get().value); }
  int32_t get_hDc() { return static_cast<int32_t>(GetDC(window_.get()).value); }

 private:
  OwnedWindow window_;
  ScopedSelect hollow_;
};

// With threads, the flush paints on that many (0: as many as it chooses).
void DrawWithGradient(benchmark::State& state, const GradientFields& f, int width = kFrameWidth,
                      int height = kFrameHeight, int threads = 0) {
  gdi::SetPaintThreads(threads);
  Ref<DispatchObject> target(new FrameWindow(width, height));
  Gradient g;
  g.put_Color1(f.Color1);
  g.put_Color2(f.Color2);
  g.put_Angle(f.Angle);
  g.put_BlendMode(static_cast<GradBlendMode>(f.BlendMode));
  g.put_Repetitions(f.Repetitions);
  g.put_GradientType(static_cast<GradType>(f.GradientType));
  for (auto _ : state) {
    benchmark::DoNotOptimize(g.Draw(target));
    GdiFlush();
    benchmark::ClobberMemory();
  }
  gdi::SetPaintThreads(0);
}

// The same picture written pixel by pixel by a direct kernel.
void PaintWithKernel(benchmark::State& state, const GradientFields& f) {
  const LimitKernel kernel(kFrameWidth, kFrameHeight, f);
  std::vector<uint32_t> frame(kFramePixels);
  for (auto _ : state) {
    kernel.Paint(frame.data());
    benchmark::DoNotOptimize(frame.data());
    benchmark::ClobberMemory();
  }
}

// ---------------------------------------------------------------------------
// The figures RenderGradient draws, worked out once from its own pieces
// ---------------------------------------------------------------------------

enum class Shape : uint8_t { Line, Ellipse, Rectangle };

struct Figure {
  Shape shape;
  int x0, y0, x1, y1;  // the line's ends, or the box
  Rgb color;
};

std::vector<Figure> NormalFigures(const std::vector<PointL>& L, const ColorTable& T) {
  std::vector<Figure> figures;
  for (size_t i = 0; i + 1 < L.size(); i += 2)
    figures.push_back(
        {Shape::Line, L[i].X, L[i].Y, L[i + 1].X, L[i + 1].Y, TableEntry(T, static_cast<int64_t>(i / 2))});
  return figures;
}

std::vector<Figure> EllipseFigures(const ColorTable& T) {
  const int m = std::min(kFrameWidth, kFrameHeight);
  const int k = TableExtent(T) / m;
  std::vector<Figure> figures;
  for (int i = 0; i < m; ++i)
    for (const Rect& b : RingBoxes(i, m / 2, kFrameWidth, kFrameHeight))
      figures.push_back({Shape::Ellipse, b.left, b.top, b.right, b.bottom, TableEntry(T, int64_t{i} * k)});
  return figures;
}

std::vector<Figure> RectangleFigures(const ColorTable& T) {
  const int m = std::min(kFrameWidth, kFrameHeight);
  const int k = FloorToLong(TableExtent(T) / (m / 2.0));
  std::vector<Figure> figures;
  for (int i = 0; i <= RoundHalfEven(m / 2.0); ++i)
    figures.push_back({Shape::Rectangle, i, i, kFrameWidth - i, kFrameHeight - i, TableEntry(T, int64_t{i} * k)});
  return figures;
}

std::vector<Figure> FiguresOf(const GradientFields& f) {
  const std::vector<PointL> L = BuildLineList(kFrameWidth, kFrameHeight, f.Angle);
  const ColorTable T = BuildColorTable(f.Color1, f.Color2, RoundHalfEven(L.size() / 2.0), f.Repetitions, f.BlendMode);
  if (f.GradientType == gtElliptical) return EllipseFigures(T);
  if (f.GradientType == gtRectangular) return RectangleFigures(T);
  return NormalFigures(L, T);
}

void SetSource(cairo_t* cr, Rgb c) { cairo_set_source_rgb(cr, c.Red() / 255.0, c.Green() / 255.0, c.Blue() / 255.0); }

// One figure, one path, one stroke, as each GDI call is its own. Boxes too
// thin for an outline of their own are left out: cairo refuses their
// degenerate scale.
void StrokeFigure(cairo_t* cr, const Figure& f) {
  SetSource(cr, f.color);
  const double w = std::abs(f.x1 - f.x0) - 1, h = std::abs(f.y1 - f.y0) - 1;
  switch (f.shape) {
    case Shape::Line:
      cairo_move_to(cr, f.x0 + 0.5, f.y0 + 0.5);
      cairo_line_to(cr, f.x1 + 0.5, f.y1 + 0.5);
      break;
    case Shape::Rectangle:
      if (w <= 0 || h <= 0) return;
      cairo_rectangle(cr, std::min(f.x0, f.x1) + 0.5, std::min(f.y0, f.y1) + 0.5, w, h);
      break;
    case Shape::Ellipse:
      if (w <= 0 || h <= 0) return;
      cairo_save(cr);
      cairo_translate(cr, (f.x0 + f.x1) / 2.0, (f.y0 + f.y1) / 2.0);
      cairo_scale(cr, w / 2, h / 2);
      cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
      cairo_restore(cr);
      break;
  }
  cairo_stroke(cr);
}

void StrokeWithCairo(benchmark::State& state, const GradientFields& f) {
  const std::vector<Figure> figures = FiguresOf(f);
  const CairoFrame frame;
  UseOnePixelLines(frame.cr());
  for (auto _ : state) {
    for (const Figure& figure : figures) StrokeFigure(frame.cr(), figure);
    cairo_surface_flush(frame.surface());
    benchmark::ClobberMemory();
  }
  state.counters["figures"] = static_cast<double>(figures.size());
}

// ---------------------------------------------------------------------------
// cairo's nearest gradients
// ---------------------------------------------------------------------------

void AddStop(cairo_pattern_t* p, double offset, int32_t color) {
  const Rgb c{static_cast<uint32_t>(color)};
  cairo_pattern_add_color_stop_rgb(p, offset, c.Red() / 255.0, c.Green() / 255.0, c.Blue() / 255.0);
}

// Color1 to Color2 across the area in the direction Angle (counter-clockwise
// on screen), once per repetition, alternately forwards and backwards.
cairo_pattern_t* LinearPattern(const GradientFields& f) {
  const double t = f.Angle * std::numbers::pi / 180;
  const double dx = std::cos(t), dy = -std::sin(t);
  const double half = (std::abs(dx) * kFrameWidth + std::abs(dy) * kFrameHeight) / 2;
  const double cx = kFrameWidth / 2.0, cy = kFrameHeight / 2.0;
  const double run = 2 * half / f.Repetitions;
  cairo_pattern_t* p =
      cairo_pattern_create_linear(cx - dx * half, cy - dy * half, cx - dx * (half - run), cy - dy * (half - run));
  AddStop(p, 0, f.Color1);
  AddStop(p, 1, f.Color2);
  if (f.Repetitions > 1) cairo_pattern_set_extend(p, CAIRO_EXTEND_REFLECT);
  return p;
}

// Rings scaled to the area: Color1 at the edge and the centre, Color2 on
// the ellipse inscribed in the area, as the elliptical type shades them.
cairo_pattern_t* RadialPattern(const GradientFields& f) {
  cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, std::numbers::sqrt2);
  AddStop(p, 0, f.Color1);
  AddStop(p, 1 / std::numbers::sqrt2, f.Color2);
  AddStop(p, 1, f.Color1);
  cairo_matrix_t m;
  cairo_matrix_init_scale(&m, 2.0 / kFrameWidth, 2.0 / kFrameHeight);
  cairo_matrix_translate(&m, -kFrameWidth / 2.0, -kFrameHeight / 2.0);
  cairo_pattern_set_matrix(p, &m);
  return p;
}

void PaintWithCairo(benchmark::State& state, const GradientFields& f) {
  const CairoFrame frame;
  cairo_pattern_t* pattern = f.GradientType == gtElliptical ? RadialPattern(f) : LinearPattern(f);
  for (auto _ : state) {
    cairo_set_source(frame.cr(), pattern);
    cairo_paint(frame.cr());
    cairo_surface_flush(frame.surface());
    benchmark::ClobberMemory();
  }
  cairo_pattern_destroy(pattern);
}

// The rectangular type has no cairo pattern; its nearest equivalent is the
// same concentric outlines in a colour that runs from Color1 to Color2 and
// back, without the colour table.
void RectanglesWithCairo(benchmark::State& state, const GradientFields& f) {
  const CairoFrame frame;
  UseOnePixelLines(frame.cr());
  const int count = kFrameHeight / 2;
  const Rgb c1{static_cast<uint32_t>(f.Color1)}, c2{static_cast<uint32_t>(f.Color2)};
  for (auto _ : state) {
    for (int i = 0; i < count; ++i) {
      const double a = 1 - std::abs(2.0 * i / count - 1);
      cairo_set_source_rgb(frame.cr(), (c1.Red() + a * (c2.Red() - c1.Red())) / 255.0,
                           (c1.Green() + a * (c2.Green() - c1.Green())) / 255.0,
                           (c1.Blue() + a * (c2.Blue() - c1.Blue())) / 255.0);
      cairo_rectangle(frame.cr(), i + 0.5, i + 0.5, kFrameWidth - 2 * i - 1, kFrameHeight - 2 * i - 1);
      cairo_stroke(frame.cr());
    }
    cairo_surface_flush(frame.surface());
    benchmark::ClobberMemory();
  }
}

}  // namespace

void RegisterGradientBenchmarks() {
  for (const GradientCase& c : kCases) {
    const GradientFields f = c.fields;
    RegisterComparison(c.name, kSheenframe, [f](benchmark::State& s) { DrawWithGradient(s, f); });
    if (f.GradientType == gtRectangular)
      RegisterComparison(c.name, kCairo, [f](benchmark::State& s) { RectanglesWithCairo(s, f); });
    else
      RegisterComparison(c.name, kCairo, [f](benchmark::State& s) { PaintWithCairo(s, f); });
    RegisterComparison(c.name, kCairoFigures, [f](benchmark::State& s) { StrokeWithCairo(s, f); });
    RegisterComparison(c.name, kLimit, [f](benchmark::State& s) { PaintWithKernel(s, f); });
    RegisterMemsetFloor(c.name);
  }
  // The flush on kThreads threads against the same flush on one.
  static const struct {
    std::string_view name;
    GradientFields fields;
    int width, height;
  } kThreadCases[] = {
      {"gradient_elliptical_threads", Fields(0, gtElliptical), kFrameWidth, kFrameHeight},
      {"gradient_normal_0_8k_threads", Fields(0), 7680, 4320},
  };
  constexpr int kThreads = 8;
  for (const auto& c : kThreadCases) {
    const GradientFields f = c.fields;
    const int w = c.width, h = c.height;
    RegisterComparison(c.name, kSheenframe, [=](benchmark::State& s) { DrawWithGradient(s, f, w, h, kThreads); });
    RegisterComparison(c.name, kOneThread, [=](benchmark::State& s) { DrawWithGradient(s, f, w, h, 1); });
  }
}

}  // namespace sf::bench
