// Acceptance of the panel through the host command line, part one: what a
// new panel lists, its gradient style against the gradient command, forms
// saved and loaded again, and the transparent style around the controls
// placed inside the panel (--contain). Every run goes through RunHost as
// `sheenframe panel ...` with the server loaded in this process, as the host
// program loads it, and is judged by what it prints and by the exact pixels
// of the PNG it writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/cli/command.h"
#include "platform/base/numerics.h"
#include "tests/app/acceptance_support.h"

namespace sf::app::acceptance {
namespace {

// ---------------------------------------------------------------------------
// The properties of a new panel
// ---------------------------------------------------------------------------

TEST(Acceptance, PropsListsTheThirtyThreePropertiesOfANewPanel) {
  // The handles come first so that the expected text can hold them exactly.
  const HostResult r = Panel({"--get", "hDc", "--get", "hWnd", "--props"});
  ASSERT_EQ(r.status, kExitOk) << r.err;
  EXPECT_EQ(r.err, "");
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_GE(lines.size(), 2u) << r.out;
  const std::string& hDc = lines[0];
  const std::string& hWnd = lines[1];
  EXPECT_NE(hDc, "hDc = 0");
  EXPECT_NE(hWnd, "hWnd = 0");
  const std::string expected = hDc + "\n" + hWnd + "\n" +
                               "Alignment = sfaCenterMiddle (7)\n"
                               "AlignmentCushion = 3\n"
                               "Appearance = sfaEtched (5)\n"
                               "AutoSize = sfasNone (0)\n"
                               "BackColor = system:ButtonFace\n"
                               "BevelIntensity = 20\n"
                               "BevelWidth = 3\n"
                               "BorderColor = system:ButtonFace\n"
                               "Caption = \"Sheenframe1\"\n"
                               "CaptionStyle = sfcStandard (0)\n"
                               "Enabled = True\n"
                               "Font = MS Sans Serif,8.25\n"
                               "FontBold = False\n"
                               "FontItalic = False\n"
                               "FontName = \"MS Sans Serif\"\n"
                               "FontSize = 8.25\n"
                               "FontStrikethrough = False\n"
                               "FontUnderline = False\n"
                               "ForeColor = system:ButtonText\n"
                               "GradientAngle = 0\n"
                               "GradientBlendMode = gbmRGB (0)\n"
                               "GradientColor1 = system:ButtonFace\n"
                               "GradientColor2 = system:ButtonFace\n"
                               "GradientRepetitions = 1\n"
                               "GradientType = gtNormal (0)\n" +
                               hDc + "\n" + hWnd + "\n" +
                               "MouseIcon = Nothing\n"
                               "MousePointer = vbDefault (0)\n"
                               "OLEDropMode = vbOLEDropNone (0)\n"
                               "Picture = Nothing\n"
                               "Style = sfsStandard (0)\n"
                               "UseClassicBorders = False\n";
  EXPECT_EQ(r.out, expected);
  EXPECT_EQ(Lines(r.out).size(), 2u + 33u);
}

// ---------------------------------------------------------------------------
// The gradient style
// ---------------------------------------------------------------------------

TEST(Acceptance, GradientStyleShowsTheGradientCommandsPixels) {
  const std::filesystem::path folder = Folder("gradient");
  const Image panel = PanelImage(folder, "panel",
                                 {"--set", "Appearance=0", "--set", "Caption=", "--set", "Style=sfsGradient", "--set",
                                  "GradientColor1=0xFF0000", "--set", "GradientColor2=0x0000FF"});
  const std::filesystem::path gradientPng = folder / "gradient.png";
  const HostResult g =
      Host({"gradient", "--size", "82x34", "--color1", "0xFF0000", "--color2", "0x0000FF", "-o", gradientPng.string()});
  ASSERT_EQ(g.status, kExitOk) << g.err;
  const std::optional<Image> gradient = ReadPng(gradientPng);
  ASSERT_TRUE(gradient);
  ASSERT_EQ(panel.width, kNewWidth);
  ASSERT_EQ(panel.height, kNewHeight);
  EXPECT_TRUE(SameImage(*gradient, panel));
  // From blue (0xFF0000 is 0x00BBGGRR) towards red: at angle 0 the sweep
  // draws W + 2 = 84 vertical lines, column x in the colour x/84 of the way,
  // so the last column is not quite red.
  for (int32_t x = 0; x < kNewWidth; ++x) {
    const double way = x * 255.0 / 84;
    const Rgb expected = Rgb::FromChannels(RoundHalfEven(way), 0, RoundHalfEven(255 - way));
    for (int32_t y = 0; y < kNewHeight; ++y)
      ASSERT_EQ(panel.At(x, y), expected)
          << "pixel (" << x << ", " << y << "): expected " << Hex(expected) << ", got " << Hex(panel.At(x, y));
  }
}

// The draw area's fill style is transparent, so the rings of an elliptical
// or rectangular gradient are outlines only, as the gradient command draws
// them with the null brush; a filling brush would leave the insides of
// later rings showing through between the outlines.
TEST(Acceptance, GradientTypesWithRingsAreOutlinesOnTheDrawArea) {
  const std::filesystem::path folder = Folder("gradient_rings");
  for (const char* type : {"elliptical", "rectangular"}) {
    SCOPED_TRACE(type);
    const std::string typeName = std::string(type) == "elliptical" ? "gtElliptical" : "gtRectangular";
    const Image panel = PanelImage(folder, std::string("panel_") + type, {"--size", "82x34",
                                                                          "--set",  "Appearance=0",
                                                                          "--set",  "Caption=",
                                                                          "--set",  "Style=sfsGradient",
                                                                          "--set",  "GradientColor1=0x00FF00",
                                                                          "--set",  "GradientColor2=0x800000",
                                                                          "--set",  "GradientAngle=30",
                                                                          "--set",  "GradientRepetitions=2.5",
                                                                          "--set",  "GradientType=" + typeName,
                                                                          "--set",  "GradientBlendMode=gbmHSL"});
    const std::filesystem::path png = folder / (std::string("gradient_") + type + ".png");
    const HostResult g = Host({"gradient", "--size", "82x34", "--color1", "0x00FF00", "--color2", "0x800000", "--angle",
                               "30", "--repetitions", "2.5", "--type", type, "--blend", "hsl", "-o", png.string()});
    ASSERT_EQ(g.status, kExitOk) << g.err;
    const std::optional<Image> gradient = ReadPng(png);
    ASSERT_TRUE(gradient);
    EXPECT_TRUE(SameImage(*gradient, panel));
  }
}

// ---------------------------------------------------------------------------
// Saving and loading
// ---------------------------------------------------------------------------

// Saves a panel made by settings, loads the form again, and requires the
// same properties and the same picture.
void ExpectSameAfterLoad(const std::string& name, std::vector<std::string> settings) {
  SCOPED_TRACE(name);
  const std::filesystem::path folder = Folder("save_load_" + name);
  const std::string form = (folder / "form.json").string();
  std::vector<std::string> save = std::move(settings);
  save.insert(save.end(), {"--props", "--save", form});
  HostResult first;
  const Image saved = PanelImage(folder, "saved", save, &first);
  ASSERT_EQ(first.status, kExitOk) << first.err;

  const HostResult second = Panel({"--load", form, "--props"});
  ASSERT_EQ(second.status, kExitOk) << second.err;
  EXPECT_EQ(second.err, "");
  // The first run also printed the path of its picture, last.
  std::vector<std::string> props = WithoutHandles(first.out);
  ASSERT_FALSE(props.empty());
  EXPECT_EQ(props.back(), (folder / "saved.png").string());
  props.pop_back();
  EXPECT_EQ(WithoutHandles(second.out), props);
  EXPECT_EQ(props.size(), 31u) << first.out;
  EXPECT_TRUE(SameImage(saved, PanelImage(folder, "loaded", {"--load", form})));
}

TEST(Acceptance, SaveThenLoadKeepsEveryProperty) {
  const std::filesystem::path pictures = Folder("save_load_pictures");
  const std::filesystem::path bmp = pictures / "quadrants.bmp";
  WriteQuadrantBmp(bmp);
  ExpectSameAfterLoad("new", {});
  ExpectSameAfterLoad("changed", {"--size", "90x40",
                                  "--set",  "Caption=Saved \"here\"",
                                  "--set",  "Alignment=sfaRightBottom",
                                  "--set",  "AlignmentCushion=0",
                                  "--set",  "CaptionStyle=sfcRaisedHeavy",
                                  "--set",  "ForeColor=0x000080",
                                  "--set",  "BackColor=#C0E0FF",
                                  "--set",  "UseClassicBorders=True",
                                  "--set",  "Appearance=sfa3DInset",
                                  "--set",  "MousePointer=3",
                                  "--set",  "Enabled=False",
                                  "--set",  "OLEDropMode=1"});
  // Values that the puts take although they lie outside their enumerations
  // or their painters' sense.
  ExpectSameAfterLoad("out_of_range",
                      {"--set", "Style=7", "--set", "Alignment=-3", "--set", "Appearance=100", "--set", "AutoSize=9",
                       "--set", "BevelWidth=-2", "--set", "BevelIntensity=1000", "--set", "GradientAngle=-1e9", "--set",
                       "GradientColor1=0x80000063", "--set", "BorderColor=0xFFFFFFFF"});
  ExpectSameAfterLoad("font_and_picture",
                      {"--size", "100x60", "--set", "Style=sfsPicture", "--set", "Picture=" + bmp.string(), "--set",
                       "Font=DejaVu Serif,14.25,italic,underline", "--set", "FontBold=True", "--set",
                       "MouseIcon=" + bmp.string(), "--set", "Caption=Font"});
  ExpectSameAfterLoad(
      "gradient", {"--set", "Style=sfsGradient", "--set", "GradientColor1=0x00FF00", "--set", "GradientColor2=0x800000",
                   "--set", "GradientAngle=30", "--set", "GradientRepetitions=2.5", "--set",
                   "GradientType=gtElliptical", "--set", "GradientBlendMode=gbmHSL"});
}

// A form can hold what the puts would refuse; the panel takes it on loading
// and keeps it through another save.
TEST(Acceptance, OutOfRangeValuesFromAFormSurviveSaveAndLoad) {
  const std::filesystem::path folder = Folder("save_load_refused");
  const std::string form = (folder / "form.json").string();
  const std::string again = (folder / "again.json").string();
  std::ofstream(form) << R"({
  "format": "sheenframe-form", "version": 1,
  "form": {"name": "Main", "width": 82, "height": 34, "scaleMode": 1, "backColor": 255},
  "controls": [
    {"class": "Sheenframe", "name": "Sheenframe1", "left": 0, "top": 0, "width": 82, "height": 34,
     "properties": {"GradientRepetitions": 100, "CaptionStyle": 9, "AlignmentCushion": -5,
                    "GradientType": 7, "GradientBlendMode": 3, "Caption": "Odd"}}
  ]
})";
  const HostResult first = Panel({"--load", form, "--props", "--save", again});
  ASSERT_EQ(first.status, kExitOk) << first.err;
  for (const char* line : {"GradientRepetitions = 100", "CaptionStyle = 9", "AlignmentCushion = -5", "GradientType = 7",
                           "GradientBlendMode = 3", "Caption = \"Odd\""}) {
    const std::vector<std::string> lines = Lines(first.out);
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line << " in\n" << first.out;
  }
  const HostResult second = Panel({"--load", again, "--props"});
  ASSERT_EQ(second.status, kExitOk) << second.err;
  EXPECT_EQ(WithoutHandles(second.out), WithoutHandles(first.out));
}

// ---------------------------------------------------------------------------
// Transparency around contained controls
// ---------------------------------------------------------------------------

// The panel of the transparency runs: 100 x 60, red face, etched border,
// its name as caption.
std::vector<std::string> TransparentPanel(std::vector<std::string> more) {
  std::vector<std::string> args = {"--size", "100x60", "--set", "Style=sfsTransparent", "--set", "BackColor=0x0000FF"};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

TEST(Acceptance, TransparentPanelIsSeeThroughOnItsFaceOnly) {
  const std::filesystem::path folder = Folder("transparent");
  static const struct {
    const char* name;
    std::vector<std::string> contain;
    std::vector<Rect> boxes;  // the opaque rectangles; drawn when visible
    bool drawn;
  } cases[] = {
      {"one_box", {"--contain", "10,5,20,10"}, {Rect{10, 5, 30, 15}}, true},
      {"hidden_box", {"--contain", "10,5,20,10,hidden"}, {Rect{10, 5, 30, 15}}, false},
      {"two_boxes",
       {"--contain", "10,5,20,10", "--contain", "60,40,30,15"},
       {Rect{10, 5, 30, 15}, Rect{60, 40, 90, 55}},
       true},
      {"box_over_the_edge", {"--contain", "-5,50,20,20"}, {Rect{0, 50, 15, 60}}, true},
      // Inside the panel lengths are twips whatever the form's scale.
      {"pixels_container", {"--container-scalemode", "3", "--contain", "10,5,20,10"}, {Rect{10, 5, 30, 15}}, true},
      {"no_box", {}, {}, true},
  };
  // The opaque picture of the same panel in a designer gives every pixel's
  // colour, including those the running panel makes see-through.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> design = c.contain;
    design.push_back("--design");
    const Image opaque = PanelImage(folder, std::string(c.name) + "_design", TransparentPanel(design));
    const Image running = PanelImage(folder, c.name, TransparentPanel(c.contain));
    ASSERT_EQ(running.width, 100);
    ASSERT_EQ(running.height, 60);
    ASSERT_EQ(opaque.width, 100);
    ASSERT_EQ(opaque.height, 60);
    Image expected = opaque;
    expected.source = "the designer's picture with the red face see-through";
    int seeThrough = 0;
    for (int32_t y = 0; y < 60; ++y)
      for (int32_t x = 0; x < 100; ++x) {
        EXPECT_EQ(opaque.AlphaAt(x, y), 255) << "designer, pixel (" << x << ", " << y << ")";
        const bool boxed = std::any_of(c.boxes.begin(), c.boxes.end(), [&](const Rect& b) { return b.Contains(x, y); });
        if (!boxed && opaque.At(x, y) == Rgb{0x0000FF}) {
          expected.alpha[size_t(y) * 100 + x] = 0;
          ++seeThrough;
        }
      }
    EXPECT_TRUE(SameImage(expected, running));
    // Most of the face is see-through, the border is not.
    EXPECT_GT(seeThrough, 3000);
    EXPECT_EQ(running.AlphaAt(0, 0), 255);
    EXPECT_EQ(running.AlphaAt(99, 59), 255);
    for (const Rect& b : c.boxes) {
      EXPECT_EQ(running.At(b.left, b.top), c.drawn ? Rgb{0x808080} : Rgb{0x0000FF});
      EXPECT_EQ(running.AlphaAt(b.left, b.top), 255);
    }
  }
}

TEST(Acceptance, TheContainedBoxStaysOpaqueToTheExactPixel) {
  for (const bool hidden : {false, true}) {
    const std::string box = hidden ? "10,5,20,10,hidden" : "10,5,20,10";
    const Image p =
        PanelImage(Folder("transparent_box"), hidden ? "hidden" : "shown", TransparentPanel({"--contain", box}));
    ASSERT_EQ(p.width, 100);
    // Columns 10..29 and rows 5..14, with see-through face all around.
    for (int32_t y = 3; y <= 16; ++y)
      for (int32_t x = 8; x <= 31; ++x) {
        const bool inside = x >= 10 && x <= 29 && y >= 5 && y <= 14;
        ASSERT_EQ(p.AlphaAt(x, y), inside ? 255 : 0) << box << ", pixel (" << x << ", " << y << ")";
      }
  }
}

TEST(Acceptance, TheBorderAndTheCaptionOfATransparentPanelStayOpaque) {
  const Image p = PanelImage(Folder("transparent_parts"), "parts", TransparentPanel({}));
  ASSERT_EQ(p.width, 100);
  for (int32_t x = 0; x < 100; ++x)
    for (const int32_t y : {0, 1, 58, 59}) ASSERT_EQ(p.AlphaAt(x, y), 255) << x << ", " << y;
  for (int32_t y = 0; y < 60; ++y)
    for (const int32_t x : {0, 1, 98, 99}) ASSERT_EQ(p.AlphaAt(x, y), 255) << x << ", " << y;
  // The caption's text in the middle rows (24 to 36: the 13-pixel line
  // centred on 60 rows, 23.5 going to 24) stays; the face above and below
  // it does not.
  int opaqueText = 0;
  for (int32_t y = 2; y < 58; ++y)
    for (int32_t x = 2; x < 98; ++x) {
      if (p.AlphaAt(x, y) == 0) continue;
      EXPECT_TRUE(y >= 24 && y < 37) << "opaque face at (" << x << ", " << y << ")";
      EXPECT_NE(p.At(x, y), Rgb{0x0000FF}) << "opaque face at (" << x << ", " << y << ")";
      ++opaqueText;
    }
  EXPECT_GT(opaqueText, 100);
}

TEST(Acceptance, ContainRefusesWhatItCannotPlace) {
  for (const char* bad :
       {"1,2,3", "1,2,3,4,5", "1,2,0,4", "1,2,3,-4", "a,2,3,4", "1,2,3,4,shown", "1,,3,4", "1,2,3,4,", "99999,2,3,4"}) {
    const HostResult r = Panel({"--contain", bad, "--props"});
    EXPECT_EQ(r.status, kExitUsage) << bad;
    EXPECT_NE(r.err.find("--contain takes L,T,W,H[,hidden]"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "") << bad;
  }
}

}  // namespace
}  // namespace sf::app::acceptance
