// `sheenframe render` and `sheenframe gallery` through RunHost, with the
// server loaded in this process as the host program loads it: every example
// form renders, a few show what they claim at exact pixels, and the command
// stands up to big, malformed and half-understood forms.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli/command.h"
#include "app/forms/form_file.h"
#include "app/forms/form_render.h"
#include "tests/app/example_forms.h"
#include "tests/app/host_test_support.h"
#include "tests/support/text_case.h"

namespace sf::app {

namespace {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------

HostResult RunCommand(std::vector<std::string> args) { return RunHostCommand(std::move(args)); }

// The tests pass different names, so a form.json or never.png left by one is not mistaken for
// another's.
fs::path Folder(const std::string& name) { return TestFolder("render", name); }

fs::path Example(std::string_view name) { return fs::path(SHEEN_EXAMPLES_DIR) / name; }

// Binary mode keeps the bytes as they are, which the comparison with the built-in gallery form
// relies on. A file that cannot be opened reads as an empty string.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream is closed when the statement ends, so a command run on the next line sees
// the whole file.
void WriteText(const fs::path& path, std::string_view text) { std::ofstream(path, std::ios::binary) << text; }

using Png = PngPixels;

// Renders the form file into folder/picture.png and decodes it; a failure
// to render or decode fails the test.
Png Render(const fs::path& form, const fs::path& folder, bool design = false) {
  // The suffix keeps the two renderings of one form apart in the same folder:
  // transparent_panel.png for run time and transparent_panel-design.png for the designer.
  const fs::path picture = folder / (form.stem().string() + (design ? "-design" : "") + ".png");
  std::vector<std::string> args{"render", form.string(), "-o", picture.string()};
  if (design) args.push_back("--design");
  const HostResult r = RunCommand(args);
  EXPECT_EQ(r.status, kExitOk) << r.err;
  // A warning fails the test here even though the command succeeded. Forms that are meant to cause
  // warnings go through RenderWarned.
  EXPECT_EQ(r.err, "");
  std::optional<Png> png = ReadPng(picture);
  EXPECT_TRUE(png) << "no picture at " << picture;
  // On a failure the caller gets an empty picture rather than an exception, so it has to check the
  // size before it asks for a pixel where that could lie outside.
  return png.value_or(Png{});
}

// Renders the form file into a picture beside it, which must succeed; what
// the render warned of comes back in warnings.
std::optional<Png> RenderWarned(const fs::path& form, std::string& warnings) {
  // The picture takes the form's name with another extension, odd.json giving odd.png. Success is
  // required although the form is faulty: the callers test that a fault costs a warning and not
  // the picture.
  fs::path picture = form;
  picture.replace_extension(".png");
  const HostResult r = RunCommand({"render", form.string(), "-o", picture.string()});
  EXPECT_EQ(r.status, kExitOk) << r.err;
  warnings = r.err;
  return ReadPng(picture);
}

// Six digits with leading zeros make colours comparable by eye in a failure: 0xFF appears as
// 0x0000FF. The buffer has room for the longest result, eight digits after the 0x.
std::string Hex(uint32_t rgb) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%06X", rgb);
  return text;
}

// A form with the given controls, of the given size.
FormFile MakeForm(int32_t width, int32_t height, std::vector<FormControl> controls = {}) {
  FormFile form;
  form.name = "Probe";
  form.width = width;
  form.height = height;
  form.controls = std::move(controls);
  return form;
}

FormControl MakePanel(std::string name, int32_t left, int32_t top, int32_t width, int32_t height) {
  FormControl c;
  c.name = std::move(name);
  c.left = left;
  c.top = top;
  c.width = width;
  c.height = height;
  // With an empty caption there is no text that could cover a pixel the tests look at.
  c.properties.Store("Caption", Variant(std::string()));
  return c;
}

// ---------------------------------------------------------------------------
// The examples
// ---------------------------------------------------------------------------

TEST(RenderExamples, EveryExampleRendersAtItsFormsSizeWithoutWarnings) {
  const fs::path folder = Folder("examples");
  std::set<std::string> rendered;
  for (const fs::path& example : ExampleForms()) {
    SCOPED_TRACE(example.string());
    std::ostringstream warnings;
    // The form is also loaded directly, apart from the command, to get the size that the picture
    // must have and to see that reading it gives no warning.
    const FormFile form = LoadForm(example.string(), warnings);
    EXPECT_EQ(warnings.str(), "");
    const fs::path picture = folder / (example.stem().string() + ".png");
    const HostResult r = RunCommand({"render", example.string(), "-o", picture.string()});
    EXPECT_EQ(r.status, kExitOk);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, picture.string() + "\n");
    const std::optional<Png> png = ReadPng(picture);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width, static_cast<uint32_t>(form.width));
    EXPECT_EQ(png->height, static_cast<uint32_t>(form.height));
    rendered.insert(example.filename().string());
  }
  // The loop above would pass on an empty or shortened list of examples, so the ones that must be
  // there are named.
  for (const char* name :
       {"gallery.json", "toolbar.json", "dialog_header.json", "picture_panel.json", "transparent_panel.json"})
    EXPECT_TRUE(rendered.count(name)) << name << " was not among the examples";
}

TEST(RenderExamples, BuiltInGalleryIsTheExampleFile) {
  EXPECT_EQ(BuiltInGalleryForm(), ReadText(Example("gallery.json")))
      << "the program holds an old copy of examples/gallery.json: build again";
}

TEST(RenderExamples, GalleryCommandDrawsWhatRenderDrawsOfTheExample) {
  const fs::path folder = Folder("gallery");
  const fs::path picture = folder / "gallery.png";
  const HostResult r = RunCommand({"gallery", "-o", picture.string()});
  ASSERT_EQ(r.status, kExitOk) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, picture.string() + "\n");
  // The picture must be decoded before Render runs below: Render names its output after
  // gallery.json and writes to this same gallery.png.
  const std::optional<Png> gallery = ReadPng(picture);
  ASSERT_TRUE(gallery);
  const Png example = Render(Example("gallery.json"), folder);
  EXPECT_EQ(gallery->width, example.width);
  EXPECT_EQ(gallery->height, example.height);
  // Compared inside EXPECT_TRUE so that a difference does not print two whole pictures of pixel
  // data.
  EXPECT_TRUE(gallery->rgba == example.rgba);
}

// Pixels where an example shows what it is about. The colours are the ones
// the forms and their pictures give (scripts/make-examples.py and
// make-example-pictures.py).
TEST(RenderExamples, PixelsShowWhatTheFormsSay) {
  static const struct {
    const char* form;
    bool design;
    // Counted from the form's top left corner, starting at 0. Some rows stand on the two sides of
    // an edge: the picture in picture_panel.json begins at column 16 and is 96 pixels wide, so
    // column 111 is its last and column 112 already shows the form.
    uint32_t x, y;
    uint32_t rgb;
    const char* what;
  } cases[] = {
      {"transparent_panel.json", false, 100, 110, 0xFAE6A0, "the check's light square through the see-through face"},
      {"transparent_panel.json", false, 116, 110, 0xD29646, "the check's dark square through the see-through face"},
      {"transparent_panel.json", false, 30, 30, 0xFAE6A0, "the check just inside the border"},
      {"transparent_panel.json", true, 100, 110, 0xE6BE73, "the designer shows the face in its BackColor"},
      {"transparent_panel.json", true, 30, 30, 0xE6BE73, "the designer's face just inside the border"},
      {"transparent_panel.json", false, 168, 69, 0xFFFFFF, "the contained label's own background stays"},
      {"transparent_panel.json", false, 100, 79, 0x285AC8, "the contained box stays"},
      {"transparent_panel.json", false, 5, 5, 0xFAE6A0, "the check beside the panel"},
      {"picture_panel.json", false, 86, 30, 0xFFD228, "the picture's sun"},
      {"picture_panel.json", false, 111, 16, 0x285AC8, "the picture's top right pixel, 96 pixels in"},
      {"picture_panel.json", false, 112, 16, 0xC0C0C0, "the form beyond the picture: the panel took its width"},
      {"picture_panel.json", false, 111, 76, 0xC0C0C0, "the form below the picture: the panel took its height"},
      {"dialog_header.json", false, 0, 2, 0xFFFFFF, "the header's gradient starts at GradientColor1"},
      {"dialog_header.json", false, 16, 82, 0xC0C0C0, "the icon's see-through corner shows the panel's BackColor"},
      {"dialog_header.json", false, 31, 86, 0x143C8C, "the badge's ring"},
      {"toolbar.json", false, 4, 3, 0xFFFFFF, "a raised button's bevel is light at the top left"},
      {"toolbar.json", false, 59, 28, 0x666666, "a raised button's bevel is dark at the bottom right"},
      {"toolbar.json", false, 120, 3, 0x666666, "the pressed button's bevel is dark at the top left"},
      {"toolbar.json", false, 175, 28, 0xFFFFFF, "the pressed button's bevel is light at the bottom right"},
  };
  const fs::path folder = Folder("pixels");
  for (const auto& c : cases) {
    const Png png = Render(Example(c.form), folder, c.design);
    // Stops before At() is asked for a pixel outside the picture, which is also what an empty
    // picture from a failed render would lead to.
    ASSERT_LT(c.x, png.width);
    ASSERT_LT(c.y, png.height);
    EXPECT_EQ(Hex(png.At(c.x, c.y)), Hex(c.rgb))
        << c.form << (c.design ? " (designer)" : "") << " at (" << c.x << ", " << c.y << "): " << c.what;
  }
}

// A see-through panel loses only its face: the border is the same pixel
// for pixel in the designer and at run time.
TEST(RenderExamples, TransparentPanelKeepsItsBorderAtRunTime) {
  // The rows run from 24 to 135 and the columns are the outer two on either side, 24, 25, 294 and
  // 295, so what is compared is border and not face.
  const fs::path folder = Folder("transparent-border");
  const Png user = Render(Example("transparent_panel.json"), folder);
  const Png design = Render(Example("transparent_panel.json"), folder, true);
  // The glass panel: (24, 24), 272 x 112, etched, two rings wide.
  for (uint32_t y = 24; y < 24 + 112; ++y)
    for (uint32_t x : {24u, 25u, 24u + 270, 24u + 271}) ASSERT_EQ(user.At(x, y), design.At(x, y)) << x << ", " << y;
  // The face has to differ between the two pictures. Otherwise the comparison above would also
  // pass if --design changed nothing.
  EXPECT_NE(user.At(100, 110), design.At(100, 110));
}

// ---------------------------------------------------------------------------
// Robustness
// ---------------------------------------------------------------------------

// Twenty strips of twenty panels each, every fourth see-through: 420 panels,
// nested two deep.
FormFile ManyPanels() {
  // The size follows from the contents: 20 strips of 24 rows make 480, and the last cell ends at 2
  // + 19 * 40 + 38 = 800, inside the width of 804.
  FormFile form = MakeForm(804, 480);
  for (int32_t row = 0; row < 20; ++row) {
    FormControl strip = MakePanel("Strip" + std::to_string(row), 0, row * 24, 804, 24);
    strip.properties.Store("Appearance", Variant(int32_t{0}));
    for (int32_t column = 0; column < 20; ++column) {
      // The cell's position is relative to its strip, not to the form. Numbering by row * 20 +
      // column gives names from Cell0 to Cell399 without a repeat.
      FormControl cell = MakePanel("Cell" + std::to_string(row * 20 + column), 2 + column * 40, 2, 38, 20);
      // Runs through the styles 0 to 3 along the strip: Standard, Gradient, Picture and
      // Transparent. HundredsOfPanelsRender picks its columns by this order.
      cell.properties.Store("Style", Variant(column % 4));
      cell.properties.Store("BackColor", Variant(int32_t{0x0000FF}));  // red
      strip.controls.push_back(std::move(cell));
    }
    form.controls.push_back(std::move(strip));
  }
  return form;
}

TEST(RenderRobustness, HundredsOfPanelsRender) {
  const fs::path folder = Folder("many");
  SaveForm((folder / "many.json").string(), ManyPanels());
  const Png png = Render(folder / "many.json", folder);
  // The cells of the last strip, whose top is at 456: the Standard and
  // the Picture one (without a picture) show their red BackColor, the
  // Gradient one its button-face colours, and the Transparent one the
  // strip's face where its own is red.
  static const struct {
    // The probed pixel is 19 to the right of the cell's left edge and 10 below its top, about its
    // middle; column 19 is read at x = 2 + 760 + 19 = 781. Columns 18 and 19 repeat styles 2 and 3
    // at the far end, where the last panels of the form were created.
    int32_t column;
    uint32_t rgb;
  } cells[] = {{0, 0xFF0000}, {1, 0xC0C0C0}, {2, 0xFF0000}, {3, 0xC0C0C0}, {19, 0xC0C0C0}, {18, 0xFF0000}};
  for (const auto& c : cells)
    EXPECT_EQ(Hex(png.At(static_cast<uint32_t>(2 + c.column * 40 + 19), 456 + 2 + 10)), Hex(c.rgb))
        << "cell " << c.column;
}

TEST(RenderRobustness, LoadingComposesTheFormOnceNotAtEachRepaint) {
  std::ostringstream warnings;
  // The rendering is built directly here and not through a host command, so the test itself says
  // where the server is, before the constructor needs it. The last argument replaces a value that
  // is already set.
  setenv("SHEENFRAME_SERVER", SHEEN_SERVER_PATH, 1);
  const FormRendering rendering(ManyPanels(), false, "many", warnings);
  EXPECT_EQ(warnings.str(), "");
  // Creating the form and giving it its colour may compose; the 420
  // controls' several repaints each do not.
  EXPECT_LE(rendering.Form().ComposeCount(), 3);
}

// Most sizes are just past the limit or far beyond it, so both a wrong comparison and an overflow
// would show. The position row has sides that are allowed, but 2147483000 + 1000 passes
// 2147483647, the largest 32-bit value. A nested control is named by its path, and one without a
// name by its index in brackets.
TEST(RenderRobustness, SidesBeyond16384PixelsAreRefusedAndNothingIsWritten) {
  // The outer panel is within the limits, so the refusal can only come from looking into the
  // controls it contains.
  FormControl nested = MakePanel("Outer", 0, 0, 10, 10);
  nested.controls.push_back(MakePanel("Inner", 0, 0, 5, 20000));
  const struct {
    const char* name;
    FormFile form;
    // A part of the error text, searched for and not compared whole. One row spells out the
    // limits, which are then not repeated in the others.
    const char* message;
  } cases[] = {
      {"wide form", MakeForm(16385, 10), "the form is 16385 x 10 pixels"},
      {"tall form", MakeForm(10, 100000), "the form is 10 x 100000 pixels"},
      {"empty form", MakeForm(0, 10), "the form is 0 x 10 pixels"},
      {"wide control", MakeForm(10, 10, {MakePanel("Wide", 0, 0, 16385, 10)}),
       "control 'Wide' is 16385 x 10 pixels; the host takes at most 16384 pixels a side and 67108864 (2^26) pixels "
       "in all"},
      {"nested tall control", MakeForm(10, 10, {nested}), "control 'Outer.Inner' is 5 x 20000 pixels"},
      {"unnamed control", MakeForm(10, 10, {MakePanel("", 0, 0, 16385, 1)}), "control '[0]' is 16385 x 1 pixels"},
      {"control past the last position", MakeForm(10, 10, {MakePanel("Far", 2147483000, 0, 1000, 10)}),
       "control 'Far' reaches beyond the largest position a form can hold"},
  };
  const fs::path folder = Folder("oversized");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path form = folder / "form.json";
    // Saving accepts these sizes; the refusal under test comes from the render command when it
    // reads the form back.
    SaveForm(form.string(), c.form);
    const fs::path picture = folder / "never.png";
    const HostResult r = RunCommand({"render", form.string(), "-o", picture.string()});
    EXPECT_EQ(r.status, kExitFailure);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(picture));
  }
}

// The accepted side of the limit. At 3 rows the picture has 49152 pixels, far below the 2^26
// allowed in all, so it is the length of the side alone that is tested.
TEST(RenderRobustness, SidesOf16384PixelsRender) {
  const fs::path folder = Folder("largest");
  SaveForm((folder / "largest.json").string(), MakeForm(16384, 3, {MakePanel("Long", 0, 0, 16384, 3)}));
  const Png png = Render(folder / "largest.json", folder);
  EXPECT_EQ(png.width, 16384u);
  EXPECT_EQ(png.height, 3u);
}

// Boxes inside boxes, depth of them, each one pixel smaller all round.
std::string NestedBoxes(int depth) {
  std::string text = R"({"format": "sheenframe-form", "version": 1,
 "form": {"name": "Deep", "width": 600, "height": 600}, "controls": [)";
  for (int i = 0; i < depth; ++i) {
    // The side shrinks by two a level and is still 600 - 510 = 90 for the 256th box, number 255,
    // so the point (300, 300) that the test reads lies inside it.
    const int side = 600 - 2 * i;
    // The outermost box has left 0 and the others 1, while top is 1 throughout; that is why box i
    // ends up at column i but row i + 1. Colours alternate, black for even and white for odd i, so
    // neighbouring boxes can be told apart. The list of controls is left open for the next box.
    text += R"({"class": "Box", "left": )" + std::string(i ? "1" : "0") + R"(, "top": 1, "width": )" +
            std::to_string(side) + R"(, "height": )" + std::to_string(side) + R"(, "properties": {"FillColor": )" +
            std::to_string(i % 2 ? 0xFFFFFF : 0) + R"(}, "controls": [)";
  }
  // Closes the list and the object of each box opened above; the return adds the pair that ends
  // the form.
  for (int i = 0; i < depth; ++i) text += "]}";
  return text + "]}";
}

TEST(RenderRobustness, ControlsNestedDeeperThanTheLimitAreRefused) {
  const fs::path folder = Folder("nesting");
  // Exactly the limit must render, and one level more, further down, must be refused. The text is
  // written by hand so that the reader of form files meets the depth itself.
  WriteText(folder / "deepest.json", NestedBoxes(kMaxFormNesting));
  const Png png = Render(folder / "deepest.json", folder);
  // Box i lies at (i, i + 1) of the form: the innermost, the 256th, is
  // white from column 255, the one around it black in column 254.
  EXPECT_EQ(Hex(png.At(300, 300)), Hex(0xFFFFFF));
  EXPECT_EQ(Hex(png.At(254, 300)), Hex(0x000000));

  WriteText(folder / "deeper.json", NestedBoxes(kMaxFormNesting + 1));
  const fs::path picture = folder / "never.png";
  const HostResult r = RunCommand({"render", (folder / "deeper.json").string(), "-o", picture.string()});
  EXPECT_EQ(r.status, kExitFailure);
  EXPECT_NE(r.err.find("nests controls more than 256 containers deep"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(picture));
}

TEST(RenderRobustness, MalformedFormIsRefusedWithItsLineAndColumn) {
  const fs::path folder = Folder("malformed");
  const std::string badLine = R"(  "form": {"name": "Broken", "width": 10 "height": 10},)";
  WriteText(folder / "broken.json",
            "{\n  \"format\": \"sheenframe-form\",\n  \"version\": 1,\n" + badLine + "\n  \"controls\": []\n}\n");
  const fs::path picture = folder / "never.png";
  const HostResult r = RunCommand({"render", (folder / "broken.json").string(), "-o", picture.string()});
  EXPECT_EQ(r.status, kExitFailure);
  EXPECT_FALSE(fs::exists(picture));
  const size_t at = r.err.find("broken.json:4:");
  ASSERT_NE(at, std::string::npos) << r.err;
  EXPECT_NE(r.err.find(": error: syntax error", at), std::string::npos) << r.err;
  // The column falls on the token that should not be there, "height".
  const int column = std::stoi(r.err.substr(at + 14));
  const auto token = static_cast<int>(badLine.find("\"height\""));
  EXPECT_GE(column, token + 1);
  EXPECT_LE(column, token + 1 + 8);
}

TEST(RenderRobustness, UnknownClassesAndPropertiesAreLeftOutWithWarnings) {
  const fs::path folder = Folder("unknown");
  WriteText(folder / "odd.json", R"({"format": "sheenframe-form", "version": 1,
 "form": {"name": "Odd", "width": 60, "height": 40, "backColor": 16777215},
 "controls": [
  {"class": "Frobnicator", "name": "Frob1", "left": 0, "top": 0, "width": 60, "height": 40},
  {"class": "Sheenframe", "name": "Panel1", "left": 10, "top": 10, "width": 40, "height": 20,
   "properties": {"Wobble": 1, "BackColor": 255, "Appearance": 0, "Caption": ""}},
  {"class": "Label", "name": "Label1", "left": 0, "top": 34, "width": 60, "height": 6,
   "properties": {"ForeColor": "greenish", "BackColor": 65280, "Caption": ""}}
 ]})");
  std::string warnings;
  const std::optional<Png> png = RenderWarned(folder / "odd.json", warnings);
  EXPECT_NE(warnings.find("unknown control class 'Frobnicator'"), std::string::npos) << warnings;
  EXPECT_NE(warnings.find("class Sheenframe has no property 'Wobble'"), std::string::npos) << warnings;
  EXPECT_NE(warnings.find("odd.json:8:32: warning: control 'Label1': ForeColor: 'greenish' is not a colour"),
            std::string::npos)
      << warnings;
  ASSERT_TRUE(png);
  EXPECT_EQ(Hex(png->At(2, 2)), Hex(0xFFFFFF));    // the form: nothing of the unknown control
  EXPECT_EQ(Hex(png->At(30, 20)), Hex(0xFF0000));  // the panel's BackColor, read despite Wobble
  EXPECT_EQ(Hex(png->At(30, 37)), Hex(0x00FF00));  // the label's BackColor, despite its ForeColor
}

// The faulty control comes first, so the second one also shows that creation goes on after an
// error. The pixel at (45, 10) is the middle of that second panel, and its name must not turn up
// in the warnings.
TEST(RenderRobustness, ErrorsThatControlsRaiseAreWarnedAboutAndTheRestRenders) {
  const fs::path folder = Folder("control-error");
  // The Picture style with the empty picture: Show's repaint raises 481.
  WriteText(folder / "bad.json", R"({"format": "sheenframe-form", "version": 1,
 "form": {"name": "Bad", "width": 60, "height": 20, "backColor": 16777215},
 "controls": [
  {"class": "Sheenframe", "name": "Pic", "left": 0, "top": 0, "width": 30, "height": 20,
   "properties": {"Style": 2, "Picture": {"type": "picture", "empty": true}}},
  {"class": "Sheenframe", "name": "Fine", "left": 30, "top": 0, "width": 30, "height": 20,
   "properties": {"BackColor": 255, "Appearance": 0}}
 ]})");
  std::string warnings;
  const std::optional<Png> png = RenderWarned(folder / "bad.json", warnings);
  EXPECT_NE(warnings.find("control 'Pic': the control raised error 481"), std::string::npos) << warnings;
  EXPECT_EQ(warnings.find("'Fine'"), std::string::npos) << warnings;
  ASSERT_TRUE(png);
  EXPECT_EQ(Hex(png->At(45, 10)), Hex(0xFF0000));
}

TEST(RenderRobustness, FormValuesTheFormCannotTakeAreWarnedAbout) {
  const fs::path folder = Folder("odd-form");
  // System colour 99 does not exist; no form has ScaleMode 42.
  WriteText(folder / "odd.json", R"({"format": "sheenframe-form", "version": 1,
 "form": {"name": "Odd", "width": 20, "height": 20, "scaleMode": 42, "backColor": -2147483549}})");
  std::string warnings;
  const std::optional<Png> png = RenderWarned(folder / "odd.json", warnings);
  EXPECT_NE(warnings.find("warning: the form: BackColor: '-2147483549' raises error 380"), std::string::npos)
      << warnings;
  EXPECT_NE(warnings.find("warning: the form: ScaleMode: '42' raises error 380"), std::string::npos) << warnings;
  ASSERT_TRUE(png);
  EXPECT_EQ(Hex(png->At(1, 1)), Hex(0xC0C0C0));  // the button face
}

TEST(RenderRobustness, WithoutOutputTheFormsNameNamesThePicture) {
  // Each row: the form's name, the picture's file name.
  static const test::TextCase cases[] = {
      {"Probe", "Probe.png"},
      {"../Escape", "_._Escape.png"},  // reduced to a name in the current folder
      {"/", "named.png"},              // nothing left of it: the form file's name
      {"", "named.png"},
  };
  const fs::path folder = Folder("default-output");
  const fs::path previous = fs::current_path();
  // Changed before the form is saved, because both the form and the expected pictures are given as
  // bare names relative to the current folder. The checks in the loop do not return early, so the
  // folder is restored after it.
  fs::current_path(folder);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    FormFile form = MakeForm(8, 8);
    form.name = c.given;
    SaveForm("named.json", form);
    const HostResult r = RunCommand({"render", "named.json"});
    EXPECT_EQ(r.status, kExitOk) << r.err;
    EXPECT_EQ(r.out, std::string(c.expected) + "\n");
    EXPECT_TRUE(fs::exists(c.expected));
    // Two rows expect named.png. Without the removal the second would find the picture of the
    // first and prove nothing.
    fs::remove(c.expected);
  }
  fs::current_path(previous);
}

// render --save writes the form as its controls wrote themselves: readable
// by default, typed on request, and either draws as the file it came from.
TEST(RenderSave, TheControlsWriteTheFormReadablyOrTypedAndItDrawsTheSame) {
  const fs::path folder = Folder("save");
  const Png original = Render(Example("toolbar.json"), folder);
  for (const char* option : {"--save", "--save-typed"}) {
    const fs::path saved = folder / (std::string(option + 2) + ".json");
    const HostResult r =
        RunCommand({"render", Example("toolbar.json").string(), "-o", "/dev/null", option, saved.string()});
    ASSERT_EQ(r.status, kExitOk) << r.err;
    const std::string text = ReadText(saved);
    const bool readable = std::string_view(option) == "--save";
    EXPECT_EQ(text.find("\"Appearance\": \"sfaBevelRaised\"") != std::string::npos, readable) << option;
    // The form's own schema stays.
    EXPECT_NE(text.find("\"$schema\": \"../schema/sheenframe-form.schema.json\""), std::string::npos) << option;
    const Png again = Render(saved, folder);
    EXPECT_TRUE(again.rgba == original.rgba) << option;
  }
}

TEST(RenderRobustness, BadCommandLinesWriteNothing) {
  const fs::path folder = Folder("usage");
  const std::string form = (folder / "form.json").string();
  SaveForm(form, MakeForm(8, 8));
  const std::string out = (folder / "never.png").string();
  static const struct {
    // FORM and OUT stand for paths that are known only when the test runs. The replacement needs
    // the whole argument to match, so OUT.txt stays as it is and is refused for its ending.
    std::vector<std::string> args;
    // A wrong command line ends with kExitUsage. A well-formed one that names a form which cannot
    // be read ends with kExitFailure.
    int status;
    const char* message;
  } cases[] = {
      {{"render"}, kExitUsage, "FORM.json is needed"},
      {{"render", "--design"}, kExitUsage, "FORM.json is needed"},
      {{"render", "FORM", "b.json"}, kExitUsage, "unexpected argument 'b.json'"},
      {{"render", "--frobnicate", "FORM"}, kExitUsage, "unknown option '--frobnicate'"},
      {{"render", "FORM", "--desing"}, kExitUsage, "unknown option '--desing' (did you mean --design?)"},
      {{"render", "FORM", "-o"}, kExitUsage, "--output needs a value (FILE.png)"},
      {{"render", "FORM", "-o", "OUT.txt"}, kExitUsage, "must end in .png"},
      {{"render", "FORM", "-o", "OUT", "-o", "OUT"}, kExitUsage, "--output is given twice"},
      {{"render", "missing.json", "-o", "OUT"}, kExitFailure, "cannot read the form 'missing.json'"},
      {{"gallery", "extra"}, kExitUsage, "unexpected argument 'extra'"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args;
    for (const std::string& a : c.args) args.push_back(a == "FORM" ? form : a == "OUT" ? out : a);
    // Names the row by its second argument, or by the command where there is no other.
    SCOPED_TRACE(args.size() > 1 ? args[1] : args[0]);
    const HostResult r = RunCommand(args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(fs::exists(out));
  }
}

TEST(RenderRobustness, PictureThatCannotBeWrittenFails) {
  const fs::path folder = Folder("unwritable");
  SaveForm((folder / "form.json").string(), MakeForm(8, 8));
  // A plain file takes the place of the picture's folder. No picture can be created below it
  // whatever rights the user has, which would not hold for a folder that is merely
  // write-protected.
  WriteText(folder / "file", "not a folder");
  const HostResult r =
      RunCommand({"render", (folder / "form.json").string(), "-o", (folder / "file" / "inside.png").string()});
  EXPECT_EQ(r.status, kExitFailure);
  EXPECT_NE(r.err.find("cannot"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace sf::app
