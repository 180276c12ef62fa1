// The pixels the flat, 3D and etched borders leave in each ring and edge, in
// both schemes, and the examples that tie the two schemes together.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "platform/user/user_owners.h"
#include "tests/borders/border_fixture.h"

namespace sf {
namespace {

using test::DrawArea;
using test::kTestColors;

enum class Border { FlatRaised, FlatInset, Raised3D, Inset3D, Etched };
enum class Scheme { Blended, Classic };

void Paint(DrawArea& area, Border border, Scheme scheme, int32_t offset) {
  if (scheme == Scheme::Blended) {
    switch (border) {
      case Border::FlatRaised: return DrawFlatBorderBlended(area.canvas(), offset, false);
      case Border::FlatInset: return DrawFlatBorderBlended(area.canvas(), offset, true);
      case Border::Raised3D: return Draw3DBorderBlended(area.canvas(), offset, false);
      case Border::Inset3D: return Draw3DBorderBlended(area.canvas(), offset, true);
      case Border::Etched: return DrawEtchedBorderBlended(area.canvas(), offset);
    }
  }
  const ClassicBorderTarget target = area.Classic(kTestColors);
  switch (border) {
    case Border::FlatRaised: return DrawFlatBorderClassic(target, offset, false);
    case Border::FlatInset: return DrawFlatBorderClassic(target, offset, true);
    case Border::Raised3D: return Draw3DBorderClassic(target, offset, false);
    case Border::Inset3D: return Draw3DBorderClassic(target, offset, true);
    case Border::Etched: return DrawEtchedBorderClassic(target, offset);
  }
}

// What a pixel becomes: the background shaded by an amount (blended) or
// one colour of the set (classic).
struct Shade {
  int32_t amount;
  Rgb BorderColorSet::*color;
  Rgb On(Rgb background) const { return color ? kTestColors.*color : AdjustColor(background, amount); }
};
constexpr Shade By(int32_t amount) { return {amount, nullptr}; }
constexpr Shade kHighlight{0, &BorderColorSet::BorderHighlight};
constexpr Shade kLight{0, &BorderColorSet::BorderLight};
constexpr Shade kShadow{0, &BorderColorSet::BorderShadow};
constexpr Shade kDarkShadow{0, &BorderColorSet::BorderDarkShadow};

struct RingRow {
  const char* name;
  Border border;
  Scheme scheme;
  int ring;
  Shade top, topRight, left, bottom, right;
};

// One row per border and ring; the top edge here leaves out its top-right
// corner, which has its own column.
constexpr Scheme kB = Scheme::Blended;
constexpr Scheme kC = Scheme::Classic;
const RingRow kResultingPixels[] = {
    {"flat_blended_raised", Border::FlatRaised, kB, 0, By(+96), By(+96), By(+96), By(-160), By(-160)},
    {"flat_blended_inset", Border::FlatInset, kB, 0, By(-160), By(-160), By(-160), By(+96), By(+96)},
    {"3d_blended_raised", Border::Raised3D, kB, 0, By(+96), By(+96), By(+96), By(-160), By(-160)},
    {"3d_blended_raised", Border::Raised3D, kB, 1, By(+48), By(+48), By(+48), By(-80), By(-80)},
    {"3d_blended_inset", Border::Inset3D, kB, 0, By(-160), By(-160), By(-160), By(+96), By(+96)},
    {"3d_blended_inset", Border::Inset3D, kB, 1, By(-80), By(-80), By(-80), By(+48), By(+48)},
    {"etched_blended", Border::Etched, kB, 0, By(-160), By(+96), By(-160), By(+96), By(+96)},
    {"etched_blended", Border::Etched, kB, 1, By(+96), By(-160), By(+96), By(-160), By(-160)},
    {"flat_classic_raised", Border::FlatRaised, kC, 0, kHighlight, kDarkShadow, kHighlight, kDarkShadow, kDarkShadow},
    {"flat_classic_inset", Border::FlatInset, kC, 0, kDarkShadow, kHighlight, kDarkShadow, kHighlight, kHighlight},
    {"3d_classic_raised", Border::Raised3D, kC, 0, kHighlight, kDarkShadow, kHighlight, kDarkShadow, kDarkShadow},
    {"3d_classic_raised", Border::Raised3D, kC, 1, kLight, kShadow, kLight, kShadow, kShadow},
    {"3d_classic_inset", Border::Inset3D, kC, 0, kDarkShadow, kLight, kDarkShadow, kLight, kLight},
    {"3d_classic_inset", Border::Inset3D, kC, 1, kShadow, kHighlight, kShadow, kHighlight, kHighlight},
    {"etched_classic", Border::Etched, kC, 0, kDarkShadow, kHighlight, kDarkShadow, kHighlight, kHighlight},
    {"etched_classic", Border::Etched, kC, 1, kHighlight, kDarkShadow, kHighlight, kDarkShadow, kDarkShadow},
};

enum class Edge { Top, TopRight, Left, Bottom, Right };
constexpr const char* kEdgeNames[] = {"top", "top_right", "left", "bottom", "right"};

struct Point2 {
  int x, y;
};

// The pixels of one edge of the ring at inset d; the bottom edge holds both
// of its corners, the top edge its top-left one.
std::vector<Point2> EdgePixels(Edge edge, int d, int W, int H) {
  std::vector<Point2> out;
  switch (edge) {
    case Edge::Top:
      for (int x = d; x <= W - 2 - d; ++x) out.push_back({x, d});
      break;
    case Edge::TopRight: out.push_back({W - 1 - d, d}); break;
    case Edge::Left:
      for (int y = d + 1; y <= H - 2 - d; ++y) out.push_back({d, y});
      break;
    case Edge::Bottom:
      for (int x = d; x <= W - 1 - d; ++x) out.push_back({x, H - 1 - d});
      break;
    case Edge::Right:
      for (int y = d + 1; y <= H - 2 - d; ++y) out.push_back({W - 1 - d, y});
      break;
  }
  return out;
}

Shade ExpectedOn(const RingRow& row, Edge edge) {
  const Shade shades[] = {row.top, row.topRight, row.left, row.bottom, row.right};
  return shades[static_cast<int>(edge)];
}

struct EdgeCase {
  RingRow row;
  Edge edge;
};

void PrintTo(const EdgeCase& c, std::ostream* os) {
  *os << c.row.name << " ring " << c.row.ring << " " << kEdgeNames[static_cast<int>(c.edge)];
}

std::vector<EdgeCase> AllEdgeCases() {
  std::vector<EdgeCase> out;
  for (const RingRow& row : kResultingPixels)
    for (Edge edge : {Edge::Top, Edge::TopRight, Edge::Left, Edge::Bottom, Edge::Right}) out.push_back({row, edge});
  return out;
}

std::string EdgeCaseName(const ::testing::TestParamInfo<EdgeCase>& info) {
  return std::string(info.param.row.name) + "_ring" + std::to_string(info.param.row.ring) + "_" +
         kEdgeNames[static_cast<int>(info.param.edge)];
}

// A background whose channels all differ, so that a channel mixed up or an
// amount of the wrong size shows; its four shades are all different.
constexpr Rgb kBackground{0x607080};

class ResultingPixels : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(ResultingPixels, EveryPixelOfTheEdge) {
  const EdgeCase& c = GetParam();
  static const struct {
    int width, height, offset;
  } areas[] = {{9, 7, 0}, {4, 4, 0}, {13, 5, 0}, {5, 13, 0}, {12, 10, 2}, {8, 8, 1}};
  for (const auto& a : areas) {
    DrawArea area(a.width, a.height, kBackground);
    Paint(area, c.row.border, c.row.scheme, a.offset);
    const Rgb expected = ExpectedOn(c.row, c.edge).On(kBackground);
    for (const Point2 p : EdgePixels(c.edge, a.offset + c.row.ring, a.width, a.height))
      EXPECT_TRUE(test::PixelIs(area.dc(), p.x, p.y, expected))
          << "area " << a.width << " x " << a.height << ", offset " << a.offset;
  }
}

INSTANTIATE_TEST_SUITE_P(Borders, ResultingPixels, ::testing::ValuesIn(AllEdgeCases()), EdgeCaseName);

// Every pixel outside the border's rings keeps the background.
TEST(BorderPixels, NothingOutsideTheRings) {
  for (const RingRow& row : kResultingPixels) {
    const bool flat = row.border == Border::FlatRaised || row.border == Border::FlatInset;
    const int rings = flat ? 1 : 2;
    constexpr int kOffset = 2;
    DrawArea area(11, 9, kBackground);
    Paint(area, row.border, row.scheme, kOffset);
    for (int y = 0; y < area.height(); ++y)
      for (int x = 0; x < area.width(); ++x) {
        const int inset = std::min(std::min(x, y), std::min(area.width() - 1 - x, area.height() - 1 - y));
        if (inset >= kOffset && inset < kOffset + rings) continue;
        EXPECT_TRUE(test::PixelIs(area.dc(), x, y, kBackground)) << row.name;
      }
  }
}

// A new panel's border on the default back colour.
TEST(BorderPixels, EtchedBlendedOnButtonFace) {
  DrawArea area(8, 6, Rgb{0xC0C0C0});
  DrawEtchedBorderBlended(area.canvas(), 0);
  EXPECT_EQ(area.Map({{Rgb{0xC0C0C0}, '.'}, {Rgb{0x202020}, 'D'}, {Rgb{0xFFFFFF}, 'W'}}),
            "DDDDDDDW\n"
            "DWWWWWDW\n"
            "DW....DW\n"
            "DW....DW\n"
            "DDDDDDDW\n"
            "WWWWWWWW\n")
      << area.Save("etched_blended_button_face");
}

// Its only row is both the top and the bottom edge: +96, then -160.
TEST(BorderPixels, FlatBlendedOnePixelHigh) {
  DrawArea area(6, 1, Rgb{0xC0C0C0});
  DrawFlatBorderBlended(area.canvas(), 0, false);
  for (int x = 0; x < 6; ++x) EXPECT_TRUE(test::PixelIs(area.dc(), x, 0, Rgb{0x5F5F5F}));
}

// With Style not Standard, the classic colours are the blended amounts
// applied to BorderColor; on a background of that colour the etched border
// comes out the same in both schemes.
TEST(BorderPixels, EtchedSchemesAgreeOnABackgroundOfBorderColor) {
  static const uint32_t kBorderColors[] = {0xC0C0C0, 0x607080, 0x10E0F0, 0x8000000F};
  for (const uint32_t borderColor : kBorderColors) {
    const Rgb background = AdjustColor(OleColor{borderColor}, 0);
    const BorderColorSet colors = ComputeBorderColors(1, OleColor{borderColor});
    DrawArea blended(10, 7, background);
    DrawArea classic(10, 7, background);
    DrawEtchedBorderBlended(blended.canvas(), 0);
    DrawEtchedBorderClassic(classic.Classic(colors), 0);
    EXPECT_EQ(blended.Pixels(), classic.Pixels()) << std::hex << "BorderColor 0x" << borderColor;
  }
}

// The pixels at which the two schemes differ, on a background of
// BorderColor with Style not Standard.
std::vector<std::pair<int, int>> Differences(Border border) {
  const Rgb background{0x607080};
  const BorderColorSet colors = ComputeBorderColors(2, OleColor{background});
  DrawArea blended(9, 7, background);
  DrawArea classic(9, 7, background);
  Paint(blended, border, Scheme::Blended, 0);
  switch (border) {
    case Border::FlatRaised: DrawFlatBorderClassic(classic.Classic(colors), 0, false); break;
    case Border::FlatInset: DrawFlatBorderClassic(classic.Classic(colors), 0, true); break;
    case Border::Raised3D: Draw3DBorderClassic(classic.Classic(colors), 0, false); break;
    case Border::Inset3D: Draw3DBorderClassic(classic.Classic(colors), 0, true); break;
    case Border::Etched: DrawEtchedBorderClassic(classic.Classic(colors), 0); break;
  }
  std::vector<std::pair<int, int>> out;
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 9; ++x)
      if (blended.At(x, y) != classic.At(x, y)) out.push_back({x, y});
  return out;
}

TEST(BorderPixels, RaisedSchemesDifferOnlyAtTheTopRightCorners) {
  using Pixels = std::vector<std::pair<int, int>>;
  EXPECT_EQ(Differences(Border::FlatRaised), (Pixels{{8, 0}}));
  EXPECT_EQ(Differences(Border::Raised3D), (Pixels{{8, 0}, {7, 1}}));
  EXPECT_EQ(Differences(Border::Etched), Pixels{});
}

// Inset: blended shades ring 0's bottom and right by +96 and ring 1's by
// +48, where classic draws BorderLight and BorderHighlight; the top-right
// corners differ as well.
TEST(BorderPixels, Inset3DSchemesDifferAtTheCornersAndOnTheBottomAndRight) {
  const Rgb background{0x607080};
  const BorderColorSet colors = ComputeBorderColors(2, OleColor{background});
  DrawArea blended(9, 7, background);
  DrawArea classic(9, 7, background);
  Draw3DBorderBlended(blended.canvas(), 0, true);
  Draw3DBorderClassic(classic.Classic(colors), 0, true);
  const std::vector<std::pair<Rgb, char>> legend = {
      {background, '.'},
      {AdjustColor(background, kHighlightAmount), 'H'},
      {AdjustColor(background, kLightAmount), 'L'},
      {AdjustColor(background, kShadowAmount), 's'},
      {AdjustColor(background, kDarkShadowAmount), 'd'},
  };
  EXPECT_EQ(blended.Map(legend),
            "ddddddddd\n"
            "dsssssssH\n"
            "ds.....LH\n"
            "ds.....LH\n"
            "ds.....LH\n"
            "dLLLLLLLH\n"
            "HHHHHHHHH\n");
  EXPECT_EQ(classic.Map(legend),
            "ddddddddL\n"
            "dssssssHL\n"
            "ds.....HL\n"
            "ds.....HL\n"
            "ds.....HL\n"
            "dHHHHHHHL\n"
            "LLLLLLLLL\n");
}

// The run time's draw area is a window's DC, drawing into its retained
// image; the screen DC draws into the screen's frame. Both have no bitmap
// selected by the caller, and the blended painters reach their pixels.
TEST(BorderPixels, BlendedOnWindowAndScreenDCs) {
  const OwnedWindow window(CreateWindowEx(HWND{}, 0, 0, 8, 6));  // starts white
  const HDC screen = GetDC(HWND{});
  for (const HDC dc : {GetDC(window.get()), screen}) {
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 8; ++x) SetPixelV(dc, x, y, Rgb{0xFFFFFF});
    GdiBorderCanvas canvas(dc, 8, 6);
    DrawEtchedBorderBlended(canvas, 0);
    EXPECT_TRUE(test::PixelIs(dc, 0, 0, Rgb{0x5F5F5F}));
    EXPECT_TRUE(test::PixelIs(dc, 7, 0, Rgb{0xFFFFFF}));
    EXPECT_TRUE(test::PixelIs(dc, 1, 1, Rgb{0xFFFFFF}));
    EXPECT_TRUE(test::PixelIs(dc, 6, 1, Rgb{0x5F5F5F}));
    EXPECT_TRUE(test::PixelIs(dc, 3, 4, Rgb{0x5F5F5F}));
    EXPECT_TRUE(test::PixelIs(dc, 3, 3, Rgb{0xFFFFFF}));
  }
  ReleaseDC(HWND{}, screen);
}

}  // namespace
}  // namespace sf
