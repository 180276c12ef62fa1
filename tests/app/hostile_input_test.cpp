// Hostile and careless input to the host: forms and pictures beyond the
// host's limits, files that are no files, numbers and names that could
// overflow or reach the terminal, and every command-line case with the
// message and status it gives and the nothing it writes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <iterator>
#include <optional>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli/command.h"
#include "app/forms/file_names.h"
#include "app/forms/form_file.h"
#include "app/forms/form_json_values.h"
#include "app/forms/form_limits.h"
#include "app/forms/message_text.h"
#include "platform/gdi/gdi.h"
#include "platform/ole/picture.h"
#include "tests/app/host_test_support.h"

namespace sf::app {
namespace {

namespace fs = std::filesystem;

// TestFolder empties the folder at each call, so a test calls this once for each fresh start and
// not merely to get the path again.
fs::path Folder(const std::string& name) { return TestFolder("hostile", name); }

// The temporary stream is closed at the end of the statement, so the file is complete before a run
// reads it.
void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The controls are spliced in as raw JSON, and an empty string gives an empty list. The text is a
// single line whose spacing matters: the case of the number 1e400 expects column 227, which is
// where that number's last digit falls. Other wording here or in Panel moves it.
std::string Form(const std::string& controls, int width = 10, int height = 10) {
  return R"({"format": "sheenframe-form", "version": 1, "form": {"name": "F", "width": )" + std::to_string(width) +
         R"(, "height": )" + std::to_string(height) + R"(}, "controls": [)" + controls + "]}";
}

// Name and properties go in unescaped, so the properties must be finished JSON members such as
// "Style": 2. The 64-bit numbers let a case write positions and sizes a 32-bit field could not
// hold.
std::string Panel(const std::string& name, int64_t left, int64_t width, int64_t height,
                  const std::string& properties = "") {
  return R"({"class": "Sheenframe", "name": ")" + name + R"(", "left": )" + std::to_string(left) +
         R"(, "top": 0, "width": )" + std::to_string(width) + R"(, "height": )" + std::to_string(height) +
         R"(, "properties": {)" + properties + "}}";
}

// The panels are named P0, P1 and so on and lie on top of each other at left 0. Messages name the
// panel that broke a limit: with kMaxFormControls + 1 panels it is the last, P4096.
std::string Panels(int count, int64_t width, int64_t height, const std::string& properties = "") {
  std::string list;
  for (int i = 0; i < count; ++i)
    list += (i ? ", " : "") + Panel("P" + std::to_string(i), 0, width, height, properties);
  return list;
}

std::string OpaqueLabels(int count) {
  std::string list;
  for (int i = 0; i < count; ++i)
    list += std::string(i ? ", " : "") + R"({"class": "Label", "name": "L)" + std::to_string(i) +
            R"(", "left": 0, "top": 0, "width": 8192, "height": 8192, "properties": {"BackStyle": "vbOpaque"}})";
  return list;
}

// An RLE8 bitmap of 60-odd bytes that declares width x height and ends at
// once: every pixel black, a thousandfold expansion.
std::vector<uint8_t> RleBomb(int32_t width, int32_t height) {
  std::vector<uint8_t> b;
  // BMP fields are little-endian, so the low byte goes first; u32 builds on this by writing its
  // low half first.
  const auto u16 = [&](uint32_t v) { b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)}); };
  const auto u32 = [&](uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
  b.insert(b.end(), {'B', 'M'});
  // File header: the whole size, 64 bytes, then a reserved field, then the offset of the pixel
  // data, 62, which is past the two headers and the palette.
  u32(14 + 40 + 8 + 2), u32(0), u32(14 + 40 + 8);
  u32(40), u32(uint32_t(width)), u32(uint32_t(height)), u16(1), u16(8), u32(1 /* BI_RLE8 */);
  // The rest of the info header: 2 bytes of pixel data, no resolution, 2 palette colours used and
  // no count of important ones. The first two must agree with the palette and the data written
  // below.
  u32(2), u32(0), u32(0), u32(2), u32(0);
  u32(0), u32(0xFFFFFF);      // two palette entries
  b.insert(b.end(), {0, 1});  // end of bitmap
  return b;
}

// Gives a whole "Picture" member, ready to be passed as the properties of Panel or joined to
// others with a comma.
std::string PictureValue(const std::vector<uint8_t>& bmp) {
  return R"("Picture": {"type": "picture", "format": "bmp", "data": ")" + form_json::EncodeBase64(bmp) + R"("})";
}

// ---------------------------------------------------------------------------
// The table
// ---------------------------------------------------------------------------

struct HostileCase {
  // Shown by SCOPED_TRACE when a check fails, as all cases share one test.
  const char* name;
  std::string form;               // written as form.json unless empty
  std::vector<std::string> args;  // FORM stands for form.json, DIR for the folder
  int status;
  // A part of the error text, looked for anywhere in it, so a case can give just the words that
  // matter.
  std::string message;
};

std::vector<HostileCase> HostileCases() {
  const std::string bomb = PictureValue(RleBomb(8192, 8192));
  return {
      {"two 8192-pixel panels go beyond the budget",
       Form(Panels(2, 8192, 8192)),
       {"render", "FORM"},
       kExitFailure,
       "control 'P1' takes the form beyond its budget of 268435456 (2^28) pixels"},
      {"4,096 opaque labels over an 8192 x 8192 form go beyond the budget, which bounds drawing too",
       Form(OpaqueLabels(4096), 8192, 8192),
       {"render", "FORM"},
       kExitFailure,
       "control 'L3' takes the form beyond its budget of 268435456 (2^28) pixels"},
      {"a panel of 16384 x 16384",
       Form(Panels(1, 16384, 16384)),
       {"render", "FORM"},
       kExitFailure,
       "control 'P0' is 16384 x 16384 pixels; the host takes at most 16384 pixels a side and 67108864 (2^26)"},
      {"panel --load skips no limit",
       Form(Panels(1, 16384, 16384), 1, 1),
       {"panel", "--load", "FORM"},
       kExitFailure,
       "control 'P0' is 16384 x 16384 pixels"},
      {"a form 2147483647 wide",
       Form("", 2147483647, 1),
       {"render", "FORM"},
       kExitFailure,
       "the form is 2147483647 x 1 pixels; the host takes at most 16384 pixels a side"},
      {"a form 2147483647 wide, loaded",
       Form(Panels(1, 1, 1), 2147483647, 1),
       {"panel", "--load", "FORM"},
       kExitFailure,
       "the form is 2147483647 x 1 pixels"},
      {"sixteen panels sized to one decompression bomb",
       Form(Panels(16, 1, 1, bomb + R"(, "Style": 2, "AutoSize": 1)")),
       {"render", "FORM"},
       kExitFailure,
       "control 'P0', sized to its picture, takes the form beyond its budget"},
      {"more controls than a form holds",
       Form(Panels(kMaxFormControls + 1, 1, 1)),
       {"render", "FORM"},
       kExitFailure,
       "control 'P4096' is one control too many: a form holds at most 4096 controls"},
      {"left + width beyond 32 bits, loaded",
       Form(Panel("X", 2147483647, 10, 10)),
       {"panel", "--load", "FORM"},
       kExitFailure,
       "control 'X' reaches beyond the largest position a form can hold"},
      {"a number beyond double range",
       Form(Panel("A", 0, 5, 5, R"("GradientAngle": 1e400)")),
       {"render", "FORM"},
       kExitFailure,
       ":1:227: error: number overflow parsing '1e400'"},
      {"render of a device",
       "",
       {"render", "/dev/zero"},
       kExitFailure,
       "cannot read the form '/dev/zero': it is not a regular file"},
      {"panel --load of a device",
       "",
       {"panel", "--load", "/dev/zero"},
       kExitFailure,
       "cannot read the form '/dev/zero': it is not a regular file"},
      {"render of a folder", "", {"render", "DIR"}, kExitFailure, "it is a folder"},
      {"a device as a picture",
       "",
       {"panel", "--set", "Picture=/dev/zero"},
       kExitUsage,
       "Picture: cannot load the picture '/dev/zero': it is not a regular file"},
      {"a folder as a picture", "", {"panel", "--set", "Picture=DIR"}, kExitUsage, "/sub': it is a folder"},
      {"--save to a folder's name", "", {"panel", "--save", "DIR/"}, kExitUsage, "names a folder, not a file"},
      {"--save .", "", {"panel", "--save", "."}, kExitUsage, "'.' names a folder, not a file"},
      {"-o .png", "", {"panel", "-o", ".png"}, kExitUsage, "the output file '.png' has no name before its .png"},
      {"a terminal escape in a class name",
       Form(R"({"class": "\u001b[2J", "left": 0})"),
       {"render", "FORM"},
       kExitOk,
       "unknown control class '\\x1B[2J'"},
  };
}

// FORM stands for the form file, DIR for a folder beside it.
std::string Substitute(const std::string& arg, const fs::path& folder) {
  // FORM has to be the whole argument, while DIR may have text before and after it.
  if (arg == "FORM") return (folder / "form.json").string();
  // "DIR/" becomes "<folder>/sub/" under the empty prefix, keeping the slash that the case is
  // about. "Picture=DIR" becomes "Picture=<folder>/sub" under the second. Arguments such as
  // "Picture=/dev/zero" match neither and pass unchanged.
  for (const std::string prefix : {"", "Picture="})
    if (arg.starts_with(prefix + "DIR")) return prefix + (folder / "sub").string() + arg.substr(prefix.size() + 3);
  return arg;
}

// Runs each case in an emptied folder and compares status, message and output file. The checks are
// EXPECTs, so one failing case does not keep the rest from running.
TEST(HostileInput, EachCaseGivesItsMessageAndStatusAndWritesNothing) {
  for (const HostileCase& c : HostileCases()) {
    SCOPED_TRACE(c.name);
    // Emptied again for each case; otherwise an out.png or form.json of the case before would be
    // found by this one.
    const fs::path folder = Folder("table");
    fs::create_directories(folder / "sub");
    if (!c.form.empty()) WriteText(folder / "form.json", c.form);
    std::vector<std::string> args;
    for (const std::string& a : c.args) args.push_back(Substitute(a, folder));
    // The panel cases bring their own -o or --save where they need one. For render, out.png is the
    // file whose absence is checked below.
    if (args[0] == "render") args.insert(args.end(), {"-o", (folder / "out.png").string()});
    // Relative names such as "." and ".png" are resolved against the current folder, so the run
    // has to start in the case's own.
    const fs::path previous = fs::current_path();
    fs::current_path(folder);
    const HostResult r = RunHostCommand(args);
    // The current folder belongs to the whole process, and the next case deletes this one, so it
    // is put back before anything is checked.
    fs::current_path(previous);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << "expected \"" << c.message << "\" in:\n" << r.err;
    // The case with the unknown control class succeeds with a warning, and its picture may exist.
    if (c.status != kExitOk) {
      EXPECT_FALSE(fs::exists(folder / "out.png"));
    }
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos);
  }
}

// A BMP file's headers (BITMAPINFOHEADER) declaring what is given, with
// pixels bytes after them.
std::string BmpHeaders(int32_t width, int32_t height, uint16_t bitCount, uint32_t compression, size_t pixels) {
  std::vector<uint8_t> b = {'B', 'M'};
  const auto le = [&](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  le(static_cast<uint32_t>(54 + pixels), 4);
  le(0, 4);
  le(54, 4);
  for (const uint32_t v : {40u, static_cast<uint32_t>(width), static_cast<uint32_t>(height)}) le(v, 4);
  le(1, 2);
  le(bitCount, 2);
  le(compression, 4);
  for (int i = 0; i < 5; ++i) le(0, 4);
  b.resize(b.size() + pixels, 0);
  return {b.begin(), b.end()};
}

TEST(HostileInput, PictureRefusalsNameTheirCauseAndShareTheirStatus) {
  const struct {
    const char* file;
    std::string bytes;
    const char* cause;
  } cases[] = {
      {"empty.bmp", "", "Invalid picture: the file is empty"},
      {"wide.bmp", BmpHeaders(2147483647, 1, 24, 0, 16), "Invalid picture: its size is beyond what a picture may have"},
      {"cut.bmp", BmpHeaders(64, 64, 24, 0, 100), "Invalid picture: the file is cut short"},
      {"jpeg.bmp", BmpHeaders(4, 4, 24, 4, 64), "Invalid picture: it is in a form"},
      {"text.bmp", "not a picture at all", "Invalid picture: it is not a BMP or ICO file"},
  };
  const fs::path folder = Folder("picture-causes");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    WriteText(folder / c.file, c.bytes);
    fs::remove(folder / "out.png");
    const HostResult r = RunHostCommand({"panel", "--set", "Style=sfsPicture", "--set",
                                         "Picture=" + (folder / c.file).string(), "-o", (folder / "out.png").string()});
    EXPECT_EQ(r.status, kExitUsage) << r.err;
    EXPECT_NE(r.err.find(c.cause), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(folder / "out.png"));
  }
}

// ---------------------------------------------------------------------------
// Outputs
// ---------------------------------------------------------------------------

const std::string kSmallForm = Form(Panel("P", 1, 16, 10, R"("BackColor": 255)"), 20, 12);

// Writes form.json into the folder before each run, so that file is there beside whatever the run
// leaves. The additional arguments go last, after the output.
HostResult Render(const fs::path& folder, const std::string& output, std::vector<std::string> more = {}) {
  WriteText(folder / "form.json", kSmallForm);
  std::vector<std::string> args = {"render", (folder / "form.json").string(), "-o", output};
  args.insert(args.end(), more.begin(), more.end());
  return RunHostCommand(args);
}

mode_t PermissionBits(const fs::path& path) {
  // Zeroed first, so that a failed stat reads as permissions 0, which matches none of the values
  // the tests expect.
  struct stat st {};
  // stat follows links, so for a link these would be the bits of its target.
  stat(path.c_str(), &st);
  return st.st_mode & 0777;
}

TEST(HostileOutput, AReplacedFileKeepsItsPermissionsAndALinkIsWrittenThrough) {
  const fs::path folder = Folder("replace");
  WriteText(folder / "private.png", "old");
  // Set explicitly, because the mode of a newly created file depends on the umask.
  chmod((folder / "private.png").c_str(), 0600);
  ASSERT_EQ(Render(folder, (folder / "private.png").string()).status, kExitOk);
  EXPECT_EQ(PermissionBits(folder / "private.png"), 0600u);
  EXPECT_TRUE(ReadPng(folder / "private.png"));

  // The target is relative to the link's folder and does not exist yet, so the run has to create
  // it through a dangling link.
  fs::create_symlink("target.png", folder / "link.png");
  ASSERT_EQ(Render(folder, (folder / "link.png").string()).status, kExitOk);
  // symlink_status looks at the link itself; fs::status would follow it and report the target.
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder / "link.png")));
  const std::optional<PngPixels> png = ReadPng(folder / "target.png");
  ASSERT_TRUE(png);
  // The panel's BackColor of 255 has red in its low byte, while At puts red in the high one. The
  // panel covers x 1 to 16 and y 0 to 9, so this pixel is well inside it.
  EXPECT_EQ(png->At(9, 5), 0xFF0000u);  // the panel's red face, at its place

  // Only the name given gets the new file.
  WriteText(folder / "first.png", "old");
  // Both names now share one file. Writing into it in place would change second.png too, so its
  // old text shows that first.png was given a new file.
  fs::create_hard_link(folder / "first.png", folder / "second.png");
  ASSERT_EQ(Render(folder, (folder / "first.png").string()).status, kExitOk);
  EXPECT_TRUE(ReadPng(folder / "first.png"));
  std::ifstream second(folder / "second.png");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(second), {}), "old");
}

TEST(HostileOutput, ReadOnlyFilesAreReplacedOnlyWithForce) {
  const fs::path folder = Folder("read_only");
  const fs::path target = folder / "kept.png";
  WriteText(target, "old");
  // No write bit for anyone, which is what the run has to notice before it replaces the file.
  chmod(target.c_str(), 0444);
  const HostResult refused = Render(folder, target.string());
  EXPECT_EQ(refused.status, kExitFailure);
  EXPECT_NE(refused.err.find("kept.png' is read-only: it is not replaced unless --force is given"), std::string::npos)
      << refused.err;
  // The content is still the text "old", which does not decode as a PNG.
  EXPECT_FALSE(ReadPng(target));
  EXPECT_EQ(Render(folder, target.string(), {"--force"}).status, kExitOk);
  EXPECT_TRUE(ReadPng(target));
  // --force permits the replacement but does not loosen the mode: the new file is read-only again.
  EXPECT_EQ(PermissionBits(target), 0444u);
}

TEST(HostileOutput, TargetsThatAreNoRegularFilesAreRefused) {
  const fs::path folder = Folder("not_regular");
  ASSERT_EQ(mkfifo((folder / "pipe.png").c_str(), 0600), 0);
  const HostResult r = Render(folder, (folder / "pipe.png").string());
  EXPECT_EQ(r.status, kExitFailure);
  EXPECT_NE(r.err.find("is not a regular file (a device, a pipe or a socket): nothing is written to it; '-' "
                       "writes to standard output"),
            std::string::npos)
      << r.err;
  // The null device is the one device written to: it keeps nothing, and
  // the command does the rest of its work.
  fs::create_symlink("/dev/null", folder / "null.png");
  for (const fs::path& target : {fs::path("/dev/null"), folder / "null.png"}) {
    const HostResult null = Render(folder, target.string());
    EXPECT_EQ(null.status, kExitOk) << target << ": " << null.err;
    EXPECT_EQ(null.out, target.string() + "\n");
    EXPECT_TRUE(fs::is_symlink(folder / "null.png"));
  }
  const HostResult save = RunHostCommand({"panel", "--save", (folder / "pipe.png").string()});
  EXPECT_EQ(save.status, kExitFailure);
  EXPECT_NE(save.err.find("is not a regular file"), std::string::npos) << save.err;
  EXPECT_TRUE(fs::is_fifo(folder / "pipe.png"));
}

TEST(HostileOutput, NamesAsLongAsTheFolderAllowsWork) {
  const fs::path folder = Folder("long_name");
  // 251 letters and the 4 of ".png" make 255 bytes, the usual limit for a name on Linux. Any
  // working name made by adding to this one would be too long.
  const std::string name = std::string(255 - 4, 'n') + ".png";
  ASSERT_EQ(Render(folder, (folder / name).string()).status, kExitOk);
  EXPECT_TRUE(ReadPng(folder / name));
  // A working file left behind would be a third entry.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);  // the form and it
}

TEST(HostileOutput, DashReadsStandardInputAndWritesStandardOutput) {
  const fs::path folder = Folder("streams");
  std::istringstream form(kSmallForm);
  // The run happens in this process, so giving std::cin another buffer is enough to feed it the
  // form.
  std::streambuf* const previous = std::cin.rdbuf(form.rdbuf());
  const HostResult r = RunHostCommand({"render", "-", "-o", "-"});
  // Restored before the ASSERT, which may leave the test early: form is destroyed on return, and
  // std::cin would keep a dangling buffer.
  std::cin.rdbuf(previous);
  ASSERT_EQ(r.status, kExitOk) << r.err;
  // Standard output must hold the PNG's bytes and nothing else; WriteText writes them in binary,
  // unchanged.
  WriteText(folder / "out.png", r.out);
  const std::optional<PngPixels> png = ReadPng(folder / "out.png");
  ASSERT_TRUE(png);
  EXPECT_EQ(png->width, 20u);
  EXPECT_EQ(png->At(9, 5), 0xFF0000u);

  const HostResult saved = RunHostCommand({"panel", "--set", "Caption=Out", "--save", "-"});
  EXPECT_EQ(saved.status, kExitOk) << saved.err;
  std::ostringstream warnings;
  // The whole output is parsed as one form, so a stray line printed beside the JSON would fail the
  // test.
  const FormFile back = FormFromJson(saved.out, "saved", warnings);
  EXPECT_EQ(back.controls.at(0).properties.ReadProperty("Caption"), Variant("Out"));
}

TEST(HostileOutput, TextThatIsNotUtf8FailsTheSaveButNotThePicture) {
  const fs::path folder = Folder("not_utf8");
  // The bytes FF and FE occur in no UTF-8 text, so the caption cannot go into JSON, though the
  // panel can still be drawn with it.
  const HostResult r = RunHostCommand({"panel", "--set", "Caption=\xff\xfe", "--save", (folder / "p.json").string(),
                                       "-o", (folder / "p.png").string()});
  // One failed output makes the whole run a failure, even though the other was written.
  EXPECT_EQ(r.status, kExitFailure);
  EXPECT_NE(r.err.find("property 'Caption': the text is not UTF-8"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(folder / "p.json"));
  EXPECT_TRUE(ReadPng(folder / "p.png"));
}

// ---------------------------------------------------------------------------
// What a save keeps, numbers, pictures, names
// ---------------------------------------------------------------------------

TEST(HostileForms, WhatCouldNotBeReadIsSavedBackAsItWas) {
  const std::string unknown = R"({"class": "CommandButton", "name": "B", "left": 1, "deep": {"x": [1, 2]}})";
  const std::string text =
      Form(unknown + ", " + Panel("P", 0, 5, 5, R"("Colour": {"r": 1}, "Style": {"type": "shade"})"));
  std::ostringstream warnings;
  const FormFile form = FormFromJson(text, "in", warnings);
  const form_json::Json saved = form_json::Json::parse(FormToJson(form));
  EXPECT_EQ(saved["controls"][0], form_json::Json::parse(unknown));
  EXPECT_EQ(saved["controls"][1]["properties"]["Colour"], form_json::Json::parse(R"({"r": 1})"));
  EXPECT_EQ(saved["controls"][1]["properties"]["Style"], form_json::Json::parse(R"({"type": "shade"})"));
  // A property the control writes anew wins over the one kept.
  FormFile changed = form;
  changed.controls[1].properties.Store("Style", Variant(int32_t{1}));
  EXPECT_EQ(form_json::Json::parse(FormToJson(changed))["controls"][1]["properties"]["Style"], "sfsGradient");
  EXPECT_EQ(form_json::Json::parse(FormToJson(changed, FormSpelling::Typed))["controls"][1]["properties"]["Style"], 1);
}

TEST(HostileForms, CurrencyIsReadExactlyOverItsWholeRange) {
  static const struct {
    const char* text;
    std::optional<int64_t> scaled;
  } cases[] = {
      {"-922337203685477.5808", INT64_MIN},   {"922337203685477.5807", INT64_MAX},
      {"922337203685477.5808", std::nullopt}, {"-922337203685477.5809", std::nullopt},
      {"999999999999999.9999", std::nullopt}, {"8.25", 82500},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const form_json::Json j{{"type", "currency"}, {"value", c.text}};
    if (c.scaled) {
      EXPECT_EQ(form_json::FromTypedJson(j).Get<Currency>()->scaled, *c.scaled);
    } else {
      EXPECT_THROW(form_json::FromTypedJson(j), form_json::ValueProblem);
    }
  }
}

TEST(HostileForms, APictureCarriedBySeveralControlsIsDecodedOnce) {
  const std::string picture = PictureValue(RleBomb(64, 32));
  std::ostringstream warnings;
  FormBudget budget("in");
  const FormFile form =
      FormFromJson(Form(Panels(3, 10, 10, picture)), "in", warnings, FormReading::WithBudget(&budget));
  const auto object = [&](size_t i) { return form.controls[i].properties.ReadProperty("Picture").ToObject(); };
  EXPECT_EQ(object(0), object(1));
  EXPECT_EQ(object(1), object(2));
  // The form, three panels sized to the picture, and the picture once.
  EXPECT_EQ(budget.Used(), 100 + 3 * kLibrarySurfaces * 64 * 32 + 64 * 32);
}

TEST(HostileForms, AFullHandleTableIsAnErrorThatNamesIt) {
  const fs::path folder = Folder("handles");
  WriteText(folder / "form.json", kSmallForm);
  std::vector<HBRUSH> brushes;
  // Takes brushes until the call returns a zero handle, which means that the table is full. The
  // run below shares this process and its table.
  for (HBRUSH b; (b = CreateSolidBrush(Rgb{})).value != 0;) brushes.push_back(b);
  const HostResult r = RunHostCommand({"render", (folder / "form.json").string(), "-o", (folder / "f.png").string()});
  // Given back right after the run, since later tests in the process need handles of their own.
  for (const HBRUSH b : brushes) DeleteObject(b);
  EXPECT_EQ(r.status, kExitFailure);
  EXPECT_NE(r.err.find("(the GDI handle table is full: it holds at most 65535 objects)"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(folder / "f.png"));
}

TEST(HostileForms, PanelLoadWarnsOfAColourOrScaleModeTheFormCannotTake) {
  const fs::path folder = Folder("form_fields");
  WriteText(folder / "form.json",
            R"({"format": "sheenframe-form", "version": 1, "form": {"name": "F", "width": 10, "height": 10,
                "backColor": 16777216, "scaleMode": 99}, "controls": [)" +
                Panel("P", 0, 5, 5) + "]}");
  const HostResult r = RunHostCommand({"panel", "--load", (folder / "form.json").string()});
  EXPECT_EQ(r.status, kExitOk) << r.err;
  EXPECT_NE(r.err.find(":2:30: warning: the form: BackColor: '16777216' raises error 380 (Invalid property value) in "
                       "the form: left out\n"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find(":2:53: warning: the form: ScaleMode: '99' raises error 380"), std::string::npos) << r.err;
}

TEST(HostileNames, ControlCharactersArePrintedEscapedAndFileNamesMadeSafe) {
  static const struct {
    std::string text;
    std::string printable;
    // What SafeFileName makes of the text; empty when no usable name is left, as for ".." or bytes
    // that are not UTF-8.
    std::string fileName;
  } cases[] = {
      {"plain name", "plain name", "plain name"},
      {"\x1b[2J", "\\x1B[2J", "__2J"},
      {"tab\there\r\n", "tab\\x09here\\x0D\\x0A", "tab_here__"},
      {"\xc2\x9b"
       "1m",
       "\\xC2\\x9B1m", "__1m"},  // the one-character escape introducer
      {"caf\xc3\xa9", "caf\xc3\xa9", "caf\xc3\xa9"},
      {"\xff", "\\xFF", ""},
      {"../../etc/passwd", "../../etc/passwd", "_._.._etc_passwd"},
      {"-rf", "-rf", "_rf"},
      {"..", "..", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Printable(c.text), c.printable) << c.text;
    // Replacement goes byte by byte, so the two bytes C2 9B give two underscores, while the é is
    // kept. Slashes become underscores, and so does a leading dot or dash: "../../etc/passwd"
    // turns into "_._.._etc_passwd", a single name that leads to no other folder.
    EXPECT_EQ(SafeFileName(c.text), c.fileName) << c.text;
  }
  // Long names are cut to 200 bytes, which leaves room for an ending within a 255-byte limit.
  EXPECT_EQ(SafeFileName(std::string(300, 'a')).size(), 200u);
}

}  // namespace
}  // namespace sf::app
