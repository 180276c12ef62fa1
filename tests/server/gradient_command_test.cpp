// `sheenframe gradient` end to end: the host program run as a process,
// loading the server, with its output, exit status and PNG checked.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace sf {
namespace {

// A status of -1 means that the shell could not be started or did not exit normally. The host's
// own exit codes are 0, 1 and 2 in these tests.
struct HostRun {
  int status = -1;
  std::string out;
  std::string err;
};

// An environment variable that is unset or empty selects the system's temporary folder. Creating
// the directory again on later calls is no error.
std::filesystem::path Folder() {
  const char* folder = std::getenv("SHEEN_TEST_OUTPUT");
  std::filesystem::path path =
      std::filesystem::path(folder && *folder ? folder : std::filesystem::temp_directory_path().string()) /
      "gradient_command";
  std::filesystem::create_directories(path);
  return path;
}

// A file that cannot be opened reads as an empty string, so a caller cannot tell it from an empty
// file.
std::string ReadFile(const std::filesystem::path& path) {
  std::string text;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    std::array<char, 4096> buffer;
    for (size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), f)) > 0;) text.append(buffer.data(), n);
    std::fclose(f);
  }
  return text;
}

// Runs "sheenframe gradient <args>" with each argument single-quoted for the
// shell, its error stream kept in a file beside the pictures.
HostRun RunGradientCommand(const std::vector<std::string>& args) {
  // ctest runs the tests side by side, so every run gets its own file.
  static int runs = 0;
  // The test's name separates runs in different processes, and the counter separates several runs
  // within one test.
  const std::filesystem::path errFile =
      Folder() / (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "." +
                  std::to_string(++runs) + ".stderr");
  // The quotes keep an empty argument as a word of its own, which the case of an empty
  // --repetitions value needs. An argument that contains a single quote would end the quoting
  // early, so callers must not pass one.
  std::string command = std::string("'") + SHEEN_HOST_PATH + "' gradient";
  for (const std::string& a : args) command += " '" + a + "'";
  command += " 2>'" + errFile.string() + "'";
  HostRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 256> buffer;
  // Reads until the host closes its output, before pclose. Waiting first could block forever once
  // the host had filled the pipe.
  for (size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) run.out.append(buffer.data(), n);
  const int status = pclose(pipe);
  // pclose returns a wait status, not an exit code, so the code has to be extracted, and a process
  // ended by a signal has none.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // Read after pclose, when the host has ended and its error text is complete.
  run.err = ReadFile(errFile);
  return run;
}

// A PNG as 0x00RRGGBB pixels, row by row.
struct Picture {
  // Both sizes stay 0 when reading fails, so a test that checks the size first also catches a
  // missing or broken file.
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  // There is no bounds check, so the size must be checked before a call. In a picture 100 wide,
  // At(99, 10) reads index 1099.
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

Picture ReadPng(const std::filesystem::path& path) {
  Picture p;
  // libpng's simplified reader needs a zeroed structure with its version set before the first
  // call.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return p;
  // The format must be set before PNG_IMAGE_SIZE, which depends on it. RGB takes three bytes a
  // pixel, so 100 x 50 needs 15000 bytes.
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return p;
  // The size is filled in once the pixels have been read, so a picture that fails halfway stays
  // empty.
  p.width = static_cast<int>(image.width);
  p.height = static_cast<int>(image.height);
  for (size_t i = 0; i + 2 < rgb.size(); i += 3) p.pixels.push_back(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
  return p;
}

// Deletes what an earlier run left, so that a picture found afterwards was written by this run.
// The tests that expect no file depend on it as well. Removing a missing file is no error.
std::filesystem::path FreshOutput(const std::string& name) {
  std::filesystem::path path = Folder() / name;
  std::filesystem::remove(path);
  return path;
}

TEST(GradientCommand, DrawsWhiteToBlackLeftToRightAndSaysTrue) {
  const std::filesystem::path png = FreshOutput("g.png");
  const HostRun run = RunGradientCommand({"--size", "100x50", "-o", png.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Draw = True\n" + png.string() + "\n");
  EXPECT_EQ(run.err, "");
  const Picture p = ReadPng(png);
  ASSERT_EQ(p.width, 100);
  ASSERT_EQ(p.height, 50);
  for (int y = 0; y < 50; ++y) {
    EXPECT_EQ(p.At(0, y), 0xFFFFFFu) << "y " << y;
    EXPECT_EQ(p.At(99, y), 0x080808u) << "y " << y;  // 99 of 102 steps towards black
    // Column 97 is 97 of 102 steps along, which leaves about 255 * 5 / 102 = 12.5, just below
    // 0x10.
    EXPECT_LT(p.At(97, y) & 0xFF, 0x10u) << "y " << y;
  }
}

// The two colour notations order their bytes differently: #FF0000 is red, while 0xFF0000 has blue
// in the high byte, so the first case runs from red to blue. At 180 degrees column 0 is 100 of 102
// steps along, which leaves 255 * 2 / 102 = 5, or 0x05. With two repetitions the colour turns
// back, so column 99 is nearly white again.
TEST(GradientCommand, OptionsReachTheGradientInTheirOrder) {
  static const struct {
    const char* name;
    std::vector<std::string> args;
    uint32_t left, right;  // 0x00RRGGBB of columns 0 and 99 on row 10
  } cases[] = {
      {"colours", {"--color1", "#FF0000", "--color2", "0xFF0000"}, 0xFF0000, 0x0800F8},
      {"angle 180 runs right to left", {"--angle", "180"}, 0x050505, 0xFCFCFC},
      {"two repetitions come back", {"--repetitions", "2"}, 0xFFFFFF, 0xF0F0F0},
      {"system colour", {"--color1", "0x80000005", "--color2", "0x8000000F"}, 0xFFFFFF, 0xC2C2C2},
  };
  for (const auto& c : cases) {
    const std::filesystem::path png = FreshOutput("options.png");
    std::vector<std::string> args = {"--size", "100x50", "-o", png.string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const HostRun run = RunGradientCommand(args);
    ASSERT_EQ(run.status, 0) << c.name << ": " << run.err;
    const Picture p = ReadPng(png);
    ASSERT_EQ(p.width, 100) << c.name;
    EXPECT_EQ(p.At(0, 10), c.left) << std::hex << c.name;
    EXPECT_EQ(p.At(99, 10), c.right) << std::hex << c.name;
  }
}

TEST(GradientCommand, TypeOutsideGradTypeSaysFalseAndLeavesTheBackground) {
  const std::filesystem::path png = FreshOutput("type7.png");
  const HostRun run = RunGradientCommand({"--size", "30x20", "--type", "7", "-o", png.string()});
  // A result of False is still a completed run, so the host exits with 0 and writes the picture.
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Draw = False\n" + png.string() + "\n");
  const Picture p = ReadPng(png);
  ASSERT_EQ(p.pixels.size(), 600u);
  // ASSERT stops at the first wrong pixel, where EXPECT could report up to 600 failures.
  for (const uint32_t pixel : p.pixels) ASSERT_EQ(pixel, 0xC0C0C0u) << "the button face";
}

// Ellipses fill their inside with the DC's brush: the null brush by
// default, so only outlines show, or a solid one, whose colour then shows
// wherever no smaller ring's outline covers it.
TEST(GradientCommand, BrushFillsTheEllipsesInside) {
  const std::filesystem::path hollow = FreshOutput("hollow.png");
  const std::filesystem::path filled = FreshOutput("filled.png");
  const std::vector<std::string> common = {"--size", "40x40", "--type", "elliptical"};
  std::vector<std::string> a = common, b = common;
  a.insert(a.end(), {"-o", hollow.string()});
  b.insert(b.end(), {"--brush", "#0000FF", "-o", filled.string()});
  ASSERT_EQ(RunGradientCommand(a).out, "Draw = True\n" + hollow.string() + "\n");
  ASSERT_EQ(RunGradientCommand(b).out, "Draw = True\n" + filled.string() + "\n");
  // Counts pure blue, which the default white to black gradient cannot produce, so blue pixels can
  // come from the brush alone.
  const auto blue = [](const Picture& p) { return std::count(p.pixels.begin(), p.pixels.end(), 0x0000FFu); };
  const Picture h = ReadPng(hollow), f = ReadPng(filled);
  ASSERT_EQ(h.pixels.size(), 1600u);
  ASSERT_EQ(f.pixels.size(), 1600u);
  EXPECT_EQ(blue(h), 0);
  EXPECT_GT(blue(f), 0);
  EXPECT_EQ(h.At(0, 20), f.At(0, 20)) << "the outlines are the same";
}

TEST(GradientCommand, BadArgumentsExitTwoAndWriteNothing) {
  const std::filesystem::path png = FreshOutput("bad.png");
  const std::string out = png.string();
  static const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"-o", out}, "--size is needed"},
      {{"--size", "100x50"}, "--output is needed"},
      {{"--size", "0x50", "-o", out}, "--size takes WxH"},
      {{"--size", "100", "-o", out}, "--size takes WxH"},
      {{"--size", "100x50x2", "-o", out}, "--size takes WxH"},
      {{"--size", "20000x10", "-o", out}, "--size takes WxH"},
      {{"--size", "10000x10000", "-o", out}, "at most 2^26"},
      {{"--size", "100x50", "--color1", "123", "-o", out}, "--color1: '123' is not a colour"},
      {{"--size", "100x50", "--color2", "#12345", "-o", out}, "--color2: '#12345' is not a colour"},
      {{"--size", "100x50", "--color1", "0x123456789", "-o", out}, "--color1: '0x123456789' is not a colour"},
      {{"--size", "100x50", "--color1", "0x", "-o", out}, "--color1: '0x' is not a colour"},
      {{"--size", "100x50", "--angle", "north", "-o", out}, "--angle: 'north' is not a number (or NaN, Inf, -Inf)"},
      {{"--size", "100x50", "--repetitions", "", "-o", out}, "--repetitions needs a value (P)"},
      {{"--size", "100x50", "--type", "diagonal", "-o", out},
       "--type: 'diagonal' is not a GradType member (gtNormal, gtElliptical, gtRectangular) or a whole number"},
      {{"--size", "100x50", "--type", "eliptical", "-o", out},
       "--type: 'eliptical' is not a GradType member (did you mean gtElliptical?)"},
      {{"--size", "100x50", "--blend", "cmyk", "-o", out},
       "--blend: 'cmyk' is not a GradBlendMode member (gbmRGB, gbmHSL) or a whole number"},
      {{"--size", "100x50", "--background", "0x05000000", "-o", out}, "--background names no colour"},
      {{"--size", "100x50", "--brush", "0x8000005F", "-o", out}, "--brush names no colour"},
      {{"--size", "100x50", "--size", "10x10", "-o", out}, "--size is given twice"},
      {{"--size", "100x50", "-o", out, "--output", out}, "--output is given twice"},
      {{"--size", "100x50", "-o", (Folder() / "g.bmp").string()}, "must end in .png"},
      {{"--size", "100x50", "--frobnicate", "1", "-o", out}, "unknown option '--frobnicate'"},
      {{"--size", "100x50", "--colour1", "0xFF", "-o", out}, "unknown option '--colour1' (did you mean --color1?)"},
      {{"--size", "100x50", "-o"}, "--output needs a value (FILE.png)"},
  };
  for (const auto& c : cases) {
    const HostRun run = RunGradientCommand(c.args);
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << "expected '" << c.message << "' in: " << run.err;
    EXPECT_EQ(run.out, "") << c.message;
    EXPECT_FALSE(std::filesystem::exists(png)) << c.message;
  }
}

// The value 1e300 is a valid number, so it passes the argument check that exits with 2. The
// failure comes later, when the Angle property refuses it, and the exit status of 1 tells the two
// apart.
TEST(GradientCommand, AutomationErrorExitsOneWithItsNumber) {
  const std::filesystem::path png = FreshOutput("overflow.png");
  const HostRun run = RunGradientCommand({"--size", "10x10", "--angle", "1e300", "-o", png.string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "sheenframe gradient: error: Angle: error 6: Overflow\n");
  EXPECT_EQ(run.out, "");
  EXPECT_FALSE(std::filesystem::exists(png));
}

}  // namespace
}  // namespace sf
