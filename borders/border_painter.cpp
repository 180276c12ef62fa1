// DrawBorder and the three dispatchers between the classic and blended
// schemes.
#include "borders/border_painter.h"

#include <iterator>

namespace sf {

namespace {

using AppearancePainter = void (*)(const BorderPanel&);

// One painter per appearance, indexed by its value.
constexpr AppearancePainter kAppearancePainters[] = {
    /* sfaNone */ [](const BorderPanel&) {},
    /* sfaFlatRaised */ [](const BorderPanel& p) { DrawFlatBorder(p, 0, false); },
    /* sfaFlatInset */ [](const BorderPanel& p) { DrawFlatBorder(p, 0, true); },
    /* sfa3DRaised */ [](const BorderPanel& p) { Draw3DBorder(p, 0, false); },
    /* sfa3DInset */ [](const BorderPanel& p) { Draw3DBorder(p, 0, true); },
    /* sfaEtched */ [](const BorderPanel& p) { DrawEtchedBorder(p, 0); },
    /* sfaBevelRaised */
    [](const BorderPanel& p) { DrawBevelBorder(p.drawArea, p.BevelIntensity, 0, p.BevelWidth, false); },
    /* sfaBevelInset */
    [](const BorderPanel& p) { DrawBevelBorder(p.drawArea, p.BevelIntensity, 0, p.BevelWidth, true); },
};
static_assert(std::size(kAppearancePainters) == EnumerationOf<sfAppearance>::count,
              "one painter per sfAppearance value");

bool UsesClassicBorders(const BorderPanel& panel) { return panel.UseClassicBorders != 0; }

// The target refers to the panel's own draw area, so it must not outlive the panel's canvas.
ClassicBorderTarget ClassicTargetOf(const BorderPanel& panel) { return {panel.control, panel.drawArea, panel.colors}; }

}  // namespace

void DrawBorder(const BorderPanel& panel) {
  const int32_t appearance = panel.Appearance;
  if (appearance < 0 || appearance >= static_cast<int32_t>(EnumerationOf<sfAppearance>::count)) {
    DrawEtchedBorder(panel, 0);
    return;
  }
  kAppearancePainters[appearance](panel);
}

// The blended painter gets only the draw area because it shades the pixels already there: the
// background must be painted first.
void DrawFlatBorder(const BorderPanel& panel, int32_t offset, bool inset) {
  if (UsesClassicBorders(panel))
    DrawFlatBorderClassic(ClassicTargetOf(panel), offset, inset);
  else
    DrawFlatBorderBlended(panel.drawArea, offset, inset);
}

// Both schemes cover two one-pixel rings, at offset and offset + 1; an offset of 3 leaves the
// outer three pixels alone.
void Draw3DBorder(const BorderPanel& panel, int32_t offset, bool inset) {
  if (UsesClassicBorders(panel))
    Draw3DBorderClassic(ClassicTargetOf(panel), offset, inset);
  else
    Draw3DBorderBlended(panel.drawArea, offset, inset);
}

// There is no inset choice here, as each etched step has one fixed colour or amount in either
// scheme.
void DrawEtchedBorder(const BorderPanel& panel, int32_t offset) {
  if (UsesClassicBorders(panel))
    DrawEtchedBorderClassic(ClassicTargetOf(panel), offset);
  else
    DrawEtchedBorderBlended(panel.drawArea, offset);
}

}  // namespace sf
