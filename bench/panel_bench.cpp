// A whole panel filling a 1920 x 1080 form, repainted by its Refresh method
// (RedrawAll: the gradient, the border, the caption and the copy onto the
// surface), beside the memset floor and its limit: the direct kernel of
// its gradient (limit_kernels.h) and one copy of the frame, what a repaint
// must do at the least.
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "bench/comparison.h"
#include "bench/frames.h"
#include "bench/limit_kernels.h"
#include "panel/sheenframe.h"
#include "platform/ole/late_bound.h"
#include "platform/runtime/container_form.h"
#include "platform/user/user.h"

namespace sf::bench {

namespace {

struct PanelCase {
  std::string_view name;
  std::vector<std::pair<std::string_view, Variant>> properties;
  GradientFields gradient;  // the same gradient, for the limit
};

GradientFields Gradient(int32_t type, double angle) {
  GradientFields f;
  f.Color1 = 0xFFFFFF;
  f.Color2 = 0x804020;
  f.GradientType = type;
  f.Angle = angle;
  return f;
}

const std::vector<PanelCase>& PanelCases() {
  static const std::vector<PanelCase> cases = {
      {"panel_gradient_etched",
       {{"Style", int32_t{sfsGradient}},
        {"Appearance", int32_t{sfaEtched}},
        {"GradientColor1", int32_t{0xFFFFFF}},
        {"GradientColor2", int32_t{0x804020}},
        {"GradientAngle", 30.0},
        {"Caption", "Sheenframe"}},
       Gradient(gtNormal, 30)},
      {"panel_elliptical_bevel",
       {{"Style", int32_t{sfsGradient}},
        {"Appearance", int32_t{sfaBevelRaised}},
        {"GradientType", int32_t{gtElliptical}},
        {"GradientColor1", int32_t{0xFFFFFF}},
        {"GradientColor2", int32_t{0x804020}},
        {"Caption", "Sheenframe"}},
       Gradient(gtElliptical, 0)},
  };
  return cases;
}

void RepaintPanel(benchmark::State& state, const PanelCase& c) {
  ResetSysColors();
  const Ref<runtime::ContainerForm> form = runtime::ContainerForm::Create(kFrameWidth, kFrameHeight);
  const Ref<Sheenframe> panel = MakeRef<Sheenframe>();
  runtime::ControlSite& site = form->PlaceNew(Ref<DispatchObject>(panel), "Sheenframe1", Point{0, 0});
  site.SetBounds(Rect{0, 0, kFrameWidth, kFrameHeight});
  for (const auto& [name, value] : c.properties) PutProperty(panel.get(), name, value);
  for (auto _ : state) {
    panel->Refresh();
    GdiFlush();
    benchmark::ClobberMemory();
  }
  form->Unload();
}

void PaintKernelAndCopy(benchmark::State& state, const PanelCase& c) {
  const LimitKernel kernel(kFrameWidth, kFrameHeight, c.gradient);
  std::vector<uint32_t> drawArea(kFramePixels), surface(kFramePixels);
  for (auto _ : state) {
    kernel.Paint(drawArea.data());
    std::memcpy(surface.data(), drawArea.data(), kFramePixels * sizeof(uint32_t));
    benchmark::DoNotOptimize(surface.data());
    benchmark::ClobberMemory();
  }
}

}  // namespace

void RegisterPanelBenchmarks() {
  for (const PanelCase& c : PanelCases()) {
    RegisterComparison(c.name, kSheenframe, [&c](benchmark::State& s) { RepaintPanel(s, c); });
    RegisterComparison(c.name, kLimit, [&c](benchmark::State& s) { PaintKernelAndCopy(s, c); });
    RegisterMemsetFloor(c.name);
  }
}

}  // namespace sf::bench
