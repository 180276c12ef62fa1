// `sheenframe about`: whole runs through RunHost with the server loaded in
// this process, as the host program loads it: the captions it prints and
// the picture of the dialog it writes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli/command.h"
#include "tests/app/host_test_support.h"

namespace sf::app {
namespace {

HostResult RunAboutCommand(std::vector<std::string> args) {
  args.insert(args.begin(), "about");
  return RunHostCommand(std::move(args));
}

std::filesystem::path Folder(const std::string& name) { return TestFolder("about", name); }

TEST(AboutCommand, PrintsTheComposedCaptions) {
  const HostResult r = RunAboutCommand({"--print"});
  EXPECT_EQ(r.status, kExitOk) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "Caption = \"About: Sheenframe\"\n"
            "lblTitle = \"Sheenframe\"\n"
            "lblVersion = \"Version: 1.1.0\"\n"
            "lblAuthor = \"By: The Sheenframe developers\"\n"
            "txtThanks = \"Thanks to everyone who helped build and test Sheenframe:\\r\\n"
            "the FreeType, fontconfig and libpng projects, the GoogleTest and Google Benchmark authors, cairo, "
            "and our testers\"\n"
            "lblDisclaimer = \"This control is provided as it is, without any warranty. If you find a fault, "
            "please report it by e-mail, saying what you did and what happened, to sheenframe@example.org\\r\\n"
            "Sheenframe was developed and tested on Debian 12 with g++ 12, drawing through our own software GDI.\"\n");
}

TEST(AboutCommand, WritesTheDialogAsShown) {
  const std::filesystem::path png = Folder("picture") / "a.png";
  const HostResult r = RunAboutCommand({"-o", png.string()});
  ASSERT_EQ(r.status, kExitOk) << r.err;
  EXPECT_EQ(r.out, png.string() + "\n");
  const std::optional<PngPixels> p = ReadPng(png);
  ASSERT_TRUE(p);
  // The inner area of 382 x 280 pixels inside the fixed dialog frame (3
  // pixels) under the title bar (18 pixels and a line): the client area's
  // corner is at (3, 22).
  EXPECT_EQ(p->width, 388u);
  EXPECT_EQ(p->height, 305u);
  static const struct {
    uint32_t x, y, rgb;
  } cases[] = {
      // The active title bar, navy in the classic scheme, beside its icon.
      {200, 10, 0x000080},
      // The etched separator: grey on client row 163 from column 6, white
      // on rows 164 and 165 from column 7.
      {3 + 6, 22 + 163, 0x808080},
      {3 + 300, 22 + 163, 0x808080},
      {3 + 7, 22 + 164, 0xFFFFFF},
      {3 + 300, 22 + 165, 0xFFFFFF},
      {3 + 6, 22 + 164, 0xC0C0C0},
      // Button face around the controls.
      {3 + 2, 22 + 2, 0xC0C0C0},
  };
  for (const auto& c : cases) EXPECT_EQ(p->At(c.x, c.y), c.rgb) << c.x << ", " << c.y;
}

TEST(AboutCommand, RefusesWhatItDoesNotTake) {
  static const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--print", "--print"}, "--print is given twice"},
      {{"--frobnicate"}, "unknown option '--frobnicate'"},
      {{"--prnt"}, "unknown option '--prnt' (did you mean --print?)"},
      {{"-o"}, "--output needs a value (FILE.png)"},
      {{"-o", "a.bmp"}, "must end in .png"},
  };
  for (const auto& c : cases) {
    const HostResult r = RunAboutCommand(c.args);
    EXPECT_EQ(r.status, kExitUsage) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
}

}  // namespace
}  // namespace sf::app
