#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/command.h"
#include "app/picture_output.h"
#include "tests/app/host_test_support.h"

namespace sf::app {
namespace {

HostResult RunCommandLine(const std::vector<std::string_view>& args) {
  return RunHostCommand(std::vector<std::string>(args.begin(), args.end()));
}

std::filesystem::path TestOutputFolder() { return TestOutputRoot(); }

TEST(Host, RefusesBadCommandLinesWithStatusTwoAndSaysWhy) {
  static const struct {
    std::vector<std::string_view> args;
    std::string_view message;
  } cases[] = {
      {{}, "usage: sheenframe <command>"},
      {{"nosuch"}, "unknown command 'nosuch'"},
      {{"primitives", "-o"}, "-o needs a file name"},
      {{"primitives", "--output", ""}, "--output needs a file name"},
      {{"primitives", "picture.png"}, "unexpected argument 'picture.png'"},
      {{"primitives", "-x"}, "unexpected argument '-x'"},
      {{"primitives", "-o", "a.png", "-o", "b.png"}, "the output file is given twice"},
      {{"primitives", "-o", "picture.bmp"}, "must end in .png"},
      {{"primitives", "-o", ".png"}, "must end in .png"},
  };
  for (const auto& c : cases) {
    const HostResult r = RunCommandLine(c.args);
    EXPECT_EQ(r.status, kExitUsage) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << "expected \"" << c.message << "\" in: " << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
  }
}

TEST(Host, UsageErrorsOfACommandShowThatCommandsUsage) {
  const HostResult r = RunCommandLine({"primitives", "-x"});
  EXPECT_NE(r.err.find("usage: sheenframe primitives [-o FILE.png]"), std::string::npos) << r.err;
}

TEST(Host, HelpListsEveryCommandOnStandardOutput) {
  for (const std::string_view help : {"help", "-h", "--help"}) {
    const HostResult r = RunCommandLine({help});
    EXPECT_EQ(r.status, kExitOk);
    EXPECT_TRUE(r.err.empty());
    for (const Command& c : Commands())
      EXPECT_NE(r.out.find(std::string(c.name) + ' ' + std::string(c.usage)), std::string::npos) << r.out;
  }
}

TEST(Host, FindsCommandsByTheirExactName) {
  ASSERT_NE(FindCommand("primitives"), nullptr);
  EXPECT_EQ(FindCommand("primitives")->name, "primitives");
  EXPECT_EQ(FindCommand("Primitives"), nullptr);
  EXPECT_EQ(FindCommand(""), nullptr);
}

TEST(OutputOption, TakesTheFileOrTheDefault) {
  static const struct {
    std::vector<std::string_view> args;
    std::string_view path;
  } cases[] = {
      {{}, "out/default.png"},
      {{"-o", "x.png"}, "x.png"},
      {{"--output", "dir/y.PNG"}, "dir/y.PNG"},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseOutputPath(c.args, "out/default.png"), c.path);
}

TEST(Primitives, WritesAPngFileCreatingItsFoldersAndPrintsThePath) {
  const std::filesystem::path folder = TestOutputFolder() / "nested" / "folders";
  std::filesystem::remove_all(folder);
  const std::string path = (folder / "primitives.png").string();
  const HostResult r = RunCommandLine({"primitives", "-o", path});
  ASSERT_EQ(r.status, kExitOk) << r.err;
  EXPECT_EQ(r.out, path + "\n");
  std::ifstream file(path, std::ios::binary);
  char signature[8] = {};
  file.read(signature, sizeof signature);
  EXPECT_EQ(std::string_view(signature, sizeof signature), std::string_view("\x89PNG\r\n\x1a\n", 8));
}

TEST(Primitives, AnUnwritablePathFailsWithStatusOne) {
  // A folder cannot be made below an ordinary file.
  const std::filesystem::path blocker = TestOutputFolder() / "not-a-folder";
  std::filesystem::create_directories(blocker.parent_path());
  std::ofstream(blocker) << "x";
  const HostResult r = RunCommandLine({"primitives", "-o", (blocker / "p.png").string()});
  EXPECT_EQ(r.status, kExitFailure);
  EXPECT_NE(r.err.find("sheenframe primitives: error: cannot create the folder"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace sf::app
