// DrawBorder's dispatch on Appearance and the dispatchers' choice of scheme.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "tests/borders/border_fixture.h"

namespace sf {
namespace {

using test::DrawArea;
using test::kTestColors;

// A background that is not uniform, so that a blended border can never
// look like a classic one or like another blended one by accident.
Rgb Background(int x, int y) { return Rgb{static_cast<uint32_t>(0x604020 + x * 0x000807 + y * 0x070300)}; }

enum class Expect { Nothing, FlatRaised, FlatInset, Raised3D, Inset3D, Etched, BevelRaised, BevelInset };

// What an appearance must draw, by the direct painters, at offset 0.
void PaintExpected(DrawArea& area, Expect expect, bool classic, int32_t bevelWidth, int32_t intensity) {
  const ClassicBorderTarget target = area.Classic(kTestColors);
  BorderCanvas& canvas = area.canvas();
  const auto bevel = [intensity] { return intensity; };
  switch (expect) {
    case Expect::Nothing: return;
    case Expect::FlatRaised:
      return classic ? DrawFlatBorderClassic(target, 0, false) : DrawFlatBorderBlended(canvas, 0, false);
    case Expect::FlatInset:
      return classic ? DrawFlatBorderClassic(target, 0, true) : DrawFlatBorderBlended(canvas, 0, true);
    case Expect::Raised3D:
      return classic ? Draw3DBorderClassic(target, 0, false) : Draw3DBorderBlended(canvas, 0, false);
    case Expect::Inset3D: return classic ? Draw3DBorderClassic(target, 0, true) : Draw3DBorderBlended(canvas, 0, true);
    case Expect::Etched: return classic ? DrawEtchedBorderClassic(target, 0) : DrawEtchedBorderBlended(canvas, 0);
    case Expect::BevelRaised: return DrawBevelBorder(canvas, bevel, 0, bevelWidth, false);
    case Expect::BevelInset: return DrawBevelBorder(canvas, bevel, 0, bevelWidth, true);
  }
}

TEST(DrawBorder, DispatchesOnAppearanceAndScheme) {
  static const struct {
    int32_t appearance;
    Expect expect;
  } cases[] = {
      {sfaNone, Expect::Nothing},
      {sfaFlatRaised, Expect::FlatRaised},
      {sfaFlatInset, Expect::FlatInset},
      {sfa3DRaised, Expect::Raised3D},
      {sfa3DInset, Expect::Inset3D},
      {sfaEtched, Expect::Etched},
      {sfaBevelRaised, Expect::BevelRaised},
      {sfaBevelInset, Expect::BevelInset},
      {8, Expect::Etched},
      {100, Expect::Etched},
      {-1, Expect::Etched},
      {INT32_MIN, Expect::Etched},
      {INT32_MAX, Expect::Etched},
  };
  // UseClassicBorders is a boolean: any value but 0 is true.
  static const int16_t kClassicValues[] = {0, -1, 1, 2};
  for (const auto& c : cases) {
    for (const int16_t classic : kClassicValues) {
      DrawArea got(14, 11, Background);
      DrawArea expected(14, 11, Background);
      DrawBorder(got.Panel(kTestColors, c.appearance, classic, 2, 25));
      PaintExpected(expected, c.expect, classic != 0, 2, 25);
      EXPECT_EQ(got.Pixels(), expected.Pixels()) << "Appearance " << c.appearance << ", UseClassicBorders " << classic;
    }
  }
}

TEST(DrawBorder, NoneLeavesTheDrawAreaAlone) {
  DrawArea area(9, 9, Background);
  const std::vector<uint32_t> before = area.Pixels();
  DrawBorder(area.Panel(kTestColors, sfaNone, 0));
  DrawBorder(area.Panel(kTestColors, sfaNone, -1));
  EXPECT_EQ(area.Pixels(), before);
}

// The schemes really differ on this background, so the dispatch test above
// can tell them apart.
TEST(DrawBorder, SchemesDifferOnTheTestBackground) {
  for (const int32_t appearance : {sfaFlatRaised, sfaFlatInset, sfa3DRaised, sfa3DInset, sfaEtched}) {
    DrawArea blended(14, 11, Background);
    DrawArea classic(14, 11, Background);
    DrawBorder(blended.Panel(kTestColors, appearance, 0));
    DrawBorder(classic.Panel(kTestColors, appearance, -1));
    EXPECT_NE(blended.Pixels(), classic.Pixels()) << "Appearance " << appearance;
  }
}

// The bevel takes BevelWidth from the panel and reads BevelIntensity
// through it; the classic scheme has no say.
TEST(DrawBorder, BevelReadsWidthAndIntensityFromThePanel) {
  static const struct { int32_t width, intensity; } cases[] = {{3, 20}, {0, 40}, {5, -10}};
  for (const auto& c : cases) {
    DrawArea got(16, 16, Rgb{0x808080});
    DrawArea expected(16, 16, Rgb{0x808080});
    DrawBorder(got.Panel(kTestColors, sfaBevelRaised, -1, c.width, c.intensity));
    DrawBevelBorder(
        expected.canvas(), [&] { return c.intensity; }, 0, c.width, false);
    EXPECT_EQ(got.Pixels(), expected.Pixels()) << "width " << c.width << ", intensity " << c.intensity;
  }
}

}  // namespace
}  // namespace sf
