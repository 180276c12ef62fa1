#include "platform/runtime/resolve_color.h"

#include <algorithm>
#include <array>

#include "platform/base/automation_error.h"

namespace sf::runtime {

namespace {

constexpr size_t kResolvableCount = static_cast<size_t>(std::count_if(
    std::begin(kOleColorRanges), std::end(kOleColorRanges), [](const auto& r) { return !r.needsPalette; }));

constexpr std::array<OleColorRange, kResolvableCount> Resolvable() {
  std::array<OleColorRange, kResolvableCount> ranges{};
  size_t n = 0;
  for (const OleColorRange& r : kOleColorRanges)
    if (!r.needsPalette) ranges[n++] = r;
  return ranges;
}

constexpr std::array<OleColorRange, kResolvableCount> kResolvable = Resolvable();

}  // namespace

Rgb ResolveColor(OleColor color) {
  COLORREF rgb{};
  if (FAILED(OleTranslateColor(color, HPALETTE{}, &rgb))) throw AutomationError(kErrInvalidPropertyValue);
  return rgb;
}

std::span<const OleColorRange> ResolvableColors() { return kResolvable; }

}  // namespace sf::runtime
