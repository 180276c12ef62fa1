// A whole panel filling a 1920 x 1080 form, repainted by its Refresh method
// (RedrawAll: the gradient, the border, the caption and the copy onto the
// surface), beside the memset floor. Nothing else draws such a panel, so
// the floor is its only baseline.
#include <string_view>
#include <utility>
#include <vector>

#include "bench/comparison.h"
#include "bench/frames.h"
#include "panel/sheenframe.h"
#include "platform/ole/late_bound.h"
#include "platform/runtime/container_form.h"
#include "platform/user/user.h"

namespace sf::bench {

namespace {

struct PanelCase {
  std::string_view name;
  std::vector<std::pair<std::string_view, Variant>> properties;
};

const std::vector<PanelCase>& PanelCases() {
  static const std::vector<PanelCase> cases = {
      {"panel_gradient_etched",
       {{"Style", int32_t{sfsGradient}},
        {"Appearance", int32_t{sfaEtched}},
        {"GradientColor1", int32_t{0xFFFFFF}},
        {"GradientColor2", int32_t{0x804020}},
        {"GradientAngle", 30.0},
        {"Caption", "Sheenframe"}}},
      {"panel_elliptical_bevel",
       {{"Style", int32_t{sfsGradient}},
        {"Appearance", int32_t{sfaBevelRaised}},
        {"GradientType", int32_t{gtElliptical}},
        {"GradientColor1", int32_t{0xFFFFFF}},
        {"GradientColor2", int32_t{0x804020}},
        {"Caption", "Sheenframe"}}},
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

}  // namespace

void RegisterPanelBenchmarks() {
  for (const PanelCase& c : PanelCases()) {
    RegisterComparison(c.name, kSheenframe, [&c](benchmark::State& s) { RepaintPanel(s, c); });
    RegisterMemsetFloor(c.name);
  }
}

}  // namespace sf::bench
