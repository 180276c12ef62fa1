// This GDI against the reference pixels of the real platform's GDI
// (tests/platform/gdi/reference/, measured by scripts/make-gdi-references):
// every case's calls, replayed here, must set exactly the measured pixels.
// The stand-in that measured them has two faults of its own, in ellipses
// narrow and tall enough: it loses rows of the narrowest width at the
// ellipse's ends (all but one of them for odd widths, the outermost one or
// two for even widths), and in a few boxes three or four pixels wide it
// paints rows of the brush outside the box. A case whose measurement shows
// only these differs from ours only in those rows; the test checks that
// and counts the cases.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/platform/gdi/gdi_reference.h"

namespace sf::test {
namespace {

std::string ReferenceFile(const std::string& family) {
  return std::string(SHEEN_GDI_REFERENCE_DIR) + "/" + family + ".txt.gz";
}

std::string OutputFolder() {
  const char* root = std::getenv("SHEEN_TEST_OUTPUT");
  return root && *root ? root : std::filesystem::temp_directory_path().string();
}

// The box of an ellipse case (its last call), normalised; false for others.
struct Box {
  int left, top, right, bottom;
};
bool EllipseBox(const ReferenceCase& c, Box* box) {
  std::istringstream in(c.calls.back());
  std::string word;
  int l = 0, t = 0, r = 0, b = 0;
  if (!(in >> word >> l >> t >> r >> b) || word != "ellipse") return false;
  *box = {std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
  return true;
}

// The pixels of row y that are not the canvas's colour: how many, and
// whether any lies outside the box's columns.
struct RowInk {
  int count = 0;
  bool outside = false;
};
RowInk InkOf(const Picture& p, int y, uint32_t paper, const Box& box) {
  RowInk ink;
  for (int x = 0; x < p.width; ++x) {
    if (p.At(x, y) == paper) continue;
    ++ink.count;
    ink.outside = ink.outside || x < box.left || x >= box.right || y < box.top || y >= box.bottom;
  }
  return ink;
}

bool SameRow(const Picture& a, const Picture& b, int y) {
  for (int x = 0; x < a.width; ++x)
    if (a.At(x, y) != b.At(x, y)) return false;
  return true;
}

// Which of the stand-in's faults explain every row where its picture
// differs from ours, or "" when they do not.
std::string StandInFault(const ReferenceCase& c, const Picture& ours) {
  Box box{};
  if (!EllipseBox(c, &box) || ours.width != c.picture.width || ours.height != c.picture.height) return "";
  std::istringstream canvas(c.calls.front());
  std::string word, colour;
  int w = 0, h = 0;
  canvas >> word >> w >> h >> colour;
  const auto paper = static_cast<uint32_t>(std::stoul(colour, nullptr, 16));
  const int least = (box.right - box.left) % 2 ? 1 : 2;
  // Our rows of the narrowest width at each end of the box.
  int top = box.top, bottom = box.bottom;
  while (top < bottom && InkOf(ours, top, paper, box).count == least) ++top;
  while (bottom > top && InkOf(ours, bottom - 1, paper, box).count == least) --bottom;
  bool tips = false, outside = false;
  for (int y = 0; y < ours.height; ++y) {
    if (SameRow(ours, c.picture, y)) continue;
    const RowInk theirs = InkOf(c.picture, y, paper, box);
    if (theirs.outside) {
      outside = true;
    } else if (theirs.count == 0 && (y < top || y >= bottom) && y >= box.top && y < box.bottom) {
      tips = true;
    } else {
      return "";
    }
  }
  if (outside && tips) return "loses rows at its ends and paints outside the box";
  if (outside) return "paints outside the box";
  return tips ? "loses rows of the narrowest width at its ends" : "";
}

std::string CallsOf(const ReferenceCase& c) {
  std::string text;
  for (const std::string& call : c.calls) text += "    " + call + "\n";
  return text;
}

class ReferenceFamily : public ::testing::TestWithParam<const char*> {};

TEST_P(ReferenceFamily, EveryCaseSetsTheMeasuredPixels) {
  const std::string family = GetParam();
  const std::vector<ReferenceCase> cases = ReadReferenceFile(ReferenceFile(family));
  ASSERT_FALSE(cases.empty());
  int exact = 0, failures = 0;
  std::vector<std::string> faults;
  for (const ReferenceCase& c : cases) {
    const Picture ours = ReplayCalls(c.calls);
    if (ours == c.picture) {
      ++exact;
      continue;
    }
    const std::string fault = StandInFault(c, ours);
    if (!fault.empty()) {
      faults.push_back(c.name + " (" + fault + ")");
      continue;
    }
    const std::string stem = OutputFolder() + "/reference-" + family + "-" + c.name;
    WritePicturePng(stem + "-measured.png", c.picture);
    WritePicturePng(stem + "-ours.png", ours);
    ADD_FAILURE() << family << " case " << c.name << ":\n"
                  << CallsOf(c) << DifferenceMap(c.picture, ours) << "pictures: " << stem << "-measured.png, " << stem
                  << "-ours.png";
    if (++failures == 10) break;
  }
  std::cout << family << ": " << exact << " of " << cases.size() << " cases set exactly the measured pixels, "
            << faults.size() << " differ by the stand-in's faults\n";
  for (const std::string& f : faults) std::cout << "  " << f << "\n";
}

INSTANTIATE_TEST_SUITE_P(Gdi, ReferenceFamily,
                         ::testing::Values("lines-grid", "lines-far", "ellipses", "rectangles", "ellipses-large",
                                           "shapes-clipped"),
                         [](const auto& param) {
                           std::string name = param.param;
                           for (char& ch : name)
                             if (ch == '-') ch = '_';
                           return name;
                         });

TEST(ReferenceFiles, ReadWhatTheyWrite) {
  // A round trip through the format: runs, repeated rows and the palette.
  Picture p{5,
            3,
            {0xFFFFFF, 0xFFFFFF, 0x0000C0, 0x40A040, 0x40A040,  //
             0xFFFFFF, 0xFFFFFF, 0x0000C0, 0x40A040, 0x40A040,  //
             0x123456, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF}};
  const std::vector<ReferenceCase> cases = {{"one", {"canvas 5 3 FFFFFF", "pen 0000C0"}, p}};
  const std::string path = OutputFolder() + "/reference-round-trip.txt.gz";
  WriteReferenceFile(path, {"a heading"}, cases);
  const std::vector<ReferenceCase> read = ReadReferenceFile(path);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].name, "one");
  EXPECT_EQ(read[0].calls, cases[0].calls);
  EXPECT_EQ(read[0].picture, p);
}

}  // namespace
}  // namespace sf::test
