// What every command that writes a picture shares: the path printed on a
// line of its own, the picture where -o says, and a folder that is not
// there refused without making it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/cli/command.h"
#include "tests/app/host_test_support.h"

namespace sf::app {
namespace {

namespace fs = std::filesystem;

// Each picture command with what it needs besides -o. FORM stands for a
// small form file.
struct PictureCommand {
  // Serves as the picture's file name in the first test and as the command's name in the error
  // text that the second test expects, so it must equal the first entry of args.
  const char* name;
  std::vector<std::string> args;
};

// Both tests that loop over this table cover a command as soon as it has a row here.
const PictureCommand kPictureCommands[] = {
    {"primitives", {"primitives"}},
    {"gallery", {"gallery"}},
    {"render", {"render", "FORM"}},
    {"panel", {"panel", "--size", "20x10"}},
    {"gradient", {"gradient", "--size", "20x10"}},
    {"about", {"about"}},
};

// Replaces an argument that is exactly FORM by the form's path and puts -o with the picture's path
// at the end.
std::vector<std::string> CommandLine(const PictureCommand& c, const fs::path& form, const fs::path& picture) {
  std::vector<std::string> args;
  for (const std::string& a : c.args) args.push_back(a == "FORM" ? form.string() : a);
  args.insert(args.end(), {"-o", picture.string()});
  return args;
}

// The stream is a temporary that closes at the end of its statement, so the form is complete on
// disk before its path is returned.
fs::path SmallForm(const fs::path& folder) {
  fs::path form = folder / "small.json";
  std::ofstream(form) << R"({"format": "sheenframe-form", "version": 1,
 "form": {"name": "Small", "width": 20, "height": 10},
 "controls": [{"class": "Sheenframe", "name": "P", "left": 0, "top": 0, "width": 20, "height": 10}]})";
  return form;
}

TEST(PictureCommands, PrintThePathOfTheirPictureOnItsOwnLastLine) {
  const fs::path folder = TestFolder("picture-commands", "written");
  const fs::path form = SmallForm(folder);
  for (const PictureCommand& c : kPictureCommands) {
    SCOPED_TRACE(c.name);
    const fs::path picture = folder / (std::string(c.name) + ".png");
    const HostResult r = RunHostCommand(CommandLine(c, form, picture));
    EXPECT_EQ(r.status, kExitOk) << r.err;
    const std::vector<std::string> lines = Lines(r.out);
    // Without this stop, lines.back() on an empty list would be undefined behaviour.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), picture.string());
    EXPECT_TRUE(ReadPng(picture)) << picture;
  }
}

// Two levels of the path are missing, and the check at the end looks for the outer one, so even a
// partly made path is noticed. Standard output must stay empty, since a printed path would
// announce a picture that does not exist.
TEST(PictureCommands, AFolderThatIsNotThereIsAFailureAndIsNotMade) {
  const fs::path folder = TestFolder("picture-commands", "missing-folder");
  const fs::path form = SmallForm(folder);
  const fs::path missing = folder / "not" / "there";
  for (const PictureCommand& c : kPictureCommands) {
    SCOPED_TRACE(c.name);
    const fs::path picture = missing / "picture.png";
    const HostResult r = RunHostCommand(CommandLine(c, form, picture));
    EXPECT_EQ(r.status, kExitFailure);
    EXPECT_EQ(r.err, "sheenframe " + std::string(c.name) + ": error: cannot write '" + picture.string() +
                         "': there is no folder '" + missing.string() + "'\n");
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(fs::exists(folder / "not"));
  }
}

// --png-compression changes the file, never its pixels; a name that is
// not a choice is a mistake of the command line, and nothing is written.
TEST(PictureCommands, EveryCompressionGivesTheSamePixels) {
  const fs::path folder = TestFolder("picture-commands", "compression");
  const fs::path form = SmallForm(folder);
  for (const PictureCommand& c : kPictureCommands) {
    SCOPED_TRACE(c.name);
    const fs::path plain = folder / (std::string(c.name) + ".png");
    ASSERT_EQ(RunHostCommand(CommandLine(c, form, plain)).status, kExitOk);
    const std::optional<PngPixels> expected = ReadPng(plain);
    ASSERT_TRUE(expected);
    for (const std::string choice : {"fast", "default", "small"}) {
      const fs::path picture = folder / (std::string(c.name) + "-" + choice + ".png");
      std::vector<std::string> args = CommandLine(c, form, picture);
      args.insert(args.end(), {"--png-compression", choice});
      const HostResult r = RunHostCommand(args);
      ASSERT_EQ(r.status, kExitOk) << choice << ": " << r.err;
      const std::optional<PngPixels> got = ReadPng(picture);
      ASSERT_TRUE(got) << choice;
      EXPECT_EQ(got->width, expected->width) << choice;
      EXPECT_EQ(got->rgba, expected->rgba) << choice;
    }
    const fs::path refused = folder / (std::string(c.name) + "-refused.png");
    std::vector<std::string> args = CommandLine(c, form, refused);
    args.insert(args.end(), {"--png-compression=tiny"});
    const HostResult r = RunHostCommand(args);
    EXPECT_EQ(r.status, kExitUsage);
    EXPECT_NE(r.err.find("--png-compression takes fast, default or small, not 'tiny'"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(refused));
  }
}

// The form in small.json is named "Small", so the expected Small.png shows that render takes the
// form's name and not the file's. The printed path is the bare file name, relative to the current
// folder.
TEST(PictureCommands, WithoutOutputTheirPictureGoesIntoTheCurrentFolder) {
  static const struct {
    std::vector<std::string> args;
    const char* picture;
  } cases[] = {
      {{"primitives"}, "primitives.png"},
      {{"gallery"}, "gallery.png"},
      {{"render", "small.json"}, "Small.png"},
  };
  const fs::path folder = TestFolder("picture-commands", "default");
  SmallForm(folder);
  const fs::path previous = fs::current_path();
  // The current folder belongs to the whole process, so it is put back after the loop. The checks
  // in between are all EXPECTs, which do not return early and so cannot skip that.
  fs::current_path(folder);
  for (const auto& c : cases) {
    const HostResult r = RunHostCommand(c.args);
    EXPECT_EQ(r.status, kExitOk) << r.err;
    EXPECT_EQ(r.out, std::string(c.picture) + "\n");
    EXPECT_TRUE(fs::exists(c.picture)) << c.picture;
  }
  fs::current_path(previous);
}

}  // namespace
}  // namespace sf::app
