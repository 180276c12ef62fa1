// sheenframe gradient against the real platform's GDI: each case of
// tests/platform/gdi/reference/gradients.txt is the command's options, and
// gradients/<case>.png the picture the reference GDI drew from the calls
// the command makes (scripts/make-gdi-references records them). The
// command's picture must be the same, pixel for pixel, but for the fault of
// the stand-in that measured them (reference_test.cpp): an elliptical
// gradient of an area taller than wide ends with rings in boxes a few
// pixels wide, whose ends lose rows there, so that a few pixels of the
// middle columns keep the ring before's colour. Those, and only those, may
// differ.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/host_test_support.h"
#include "tests/platform/gdi/gdi_reference.h"

namespace sf::app {
namespace {

struct GradientCase {
  std::string name;
  std::vector<std::string> options;
};

std::vector<GradientCase> ReadCases() {
  std::ifstream in(std::string(SHEEN_GDI_REFERENCE_DIR) + "/gradients.txt");
  std::vector<GradientCase> cases;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    GradientCase c;
    words >> c.name;
    for (std::string option; words >> option;) c.options.push_back(option);
    cases.push_back(c);
  }
  return cases;
}

test::Picture ToPicture(const PngPixels& png) {
  test::Picture p{static_cast<int>(png.width), static_cast<int>(png.height), {}};
  for (uint32_t y = 0; y < png.height; ++y)
    for (uint32_t x = 0; x < png.width; ++x) p.pixels.push_back(png.At(x, y));
  return p;
}

bool HasOption(const GradientCase& c, const std::string& option, const std::string& value) {
  for (size_t i = 0; i + 1 < c.options.size(); ++i)
    if (c.options[i] == option && c.options[i + 1] == value) return true;
  return false;
}

// How many pixels differ when all of them lie in the middle columns of a
// tall elliptical gradient (|2 x + 1 - W| <= 3), or 0.
int TipDifferences(const GradientCase& c, const test::Picture& measured, const test::Picture& ours) {
  if (!HasOption(c, "--type", "elliptical") || measured.height <= measured.width) return 0;
  if (measured.width != ours.width || measured.height != ours.height) return 0;
  int count = 0;
  for (int y = 0; y < measured.height; ++y)
    for (int x = 0; x < measured.width; ++x) {
      if (measured.At(x, y) == ours.At(x, y)) continue;
      if (std::abs(2 * x + 1 - measured.width) > 3) return 0;
      ++count;
    }
  return count;
}

TEST(GradientReference, TheCommandDrawsWhatTheReferenceGdiDrewFromItsCalls) {
  const std::vector<GradientCase> cases = ReadCases();
  ASSERT_GE(cases.size(), 30u);
  const std::filesystem::path folder = TestFolder("gradient-reference", "pictures");
  for (const GradientCase& c : cases) {
    std::vector<std::string> args{"gradient"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const std::filesystem::path output = folder / (c.name + ".png");
    args.insert(args.end(), {"-o", output.string()});
    const HostResult run = RunHostCommand(args);
    ASSERT_EQ(run.status, 0) << c.name << ": " << run.err;
    const std::optional<PngPixels> ours = ReadPng(output);
    const std::optional<PngPixels> measured =
        ReadPng(std::string(SHEEN_GDI_REFERENCE_DIR) + "/gradients/" + c.name + ".png");
    ASSERT_TRUE(ours && measured) << c.name;
    const test::Picture a = ToPicture(*measured), b = ToPicture(*ours);
    if (a == b) continue;
    const int tips = TipDifferences(c, a, b);
    if (tips > 0) {
      std::cout << c.name << ": " << tips << " pixels of the middle columns differ by the stand-in's fault\n";
      continue;
    }
    ADD_FAILURE() << c.name << ": sheenframe gradient " << testing::PrintToString(c.options) << "\n"
                  << test::DifferenceMap(a, b) << "ours: " << output.string();
  }
}

}  // namespace
}  // namespace sf::app
