// A whole repaint of the panel through GDI's batch: every style and
// appearance, with gradients of every type, draws the same surface whether
// GDI holds its calls back or carries each out at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/gdi_testing.h"
#include "tests/panel/panel_fixture.h"

namespace sf::test {
namespace {

constexpr int kWidth = 90;
constexpr int kHeight = 54;

class RepaintBatchTest : public PanelTest {
 protected:
  std::vector<uint32_t> RepaintedSurface(bool batched) {
    gdi::SetBatching(batched);
    Call("Refresh");
    std::vector<uint32_t> pixels;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) pixels.push_back(GetPixel(SurfaceDC(), x, y).value);
    gdi::SetBatching(true);
    return pixels;
  }
};

TEST_F(RepaintBatchTest, EveryStyleAndAppearanceRepaintsTheSameBatchedAndUnbatched) {
  PlaceNew();
  site->SetBounds(Rect{10, 10, 10 + kWidth, 10 + kHeight});
  Put("Caption", "Batch");
  Put("GradientColor1", int32_t{0x20E0F0});
  Put("GradientColor2", int32_t{0x602010});
  PutRef("Picture", MakeBitmapPicture(24, 20, [](int x, int y) { return Rgb{(x * 9u) | ((y * 11u) << 8)}; }));
  for (int32_t style = sfsStandard; style <= sfsTransparent; ++style) {
    for (int32_t appearance = sfaNone; appearance <= sfaBevelInset; ++appearance) {
      Put("Style", style);
      Put("Appearance", appearance);
      Put("GradientType", (style + appearance) % 3);
      Put("GradientAngle", 37.0 * appearance);
      Put("UseClassicBorders", appearance % 2 == 1);
      const std::string look = "style " + std::to_string(style) + ", appearance " + std::to_string(appearance);
      EXPECT_EQ(RepaintedSurface(true), RepaintedSurface(false)) << look;
    }
  }
}

}  // namespace
}  // namespace sf::test
