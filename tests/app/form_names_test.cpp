// Form files that speak names: values by their property's spelling render
// exactly as the numbers they stand for, readable and typed saves read back
// to the same values, and whatever the reader leaves out is a warning at its
// line and column that names the control and the nearest valid name; check
// and render --strict hold files to that.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli/command.h"
#include "app/forms/form_file.h"
#include "app/forms/json_positions.h"
#include "tests/app/example_forms.h"
#include "tests/app/host_test_support.h"

namespace sf::app {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = SHEEN_EXAMPLES_DIR;

// The stream is a temporary, so the file is flushed and closed when the statement ends and a
// command run next sees all of it. Binary mode keeps each line break a single byte, as in the text
// the tests count places in.
void WriteText(const fs::path& path, std::string_view text) { std::ofstream(path, std::ios::binary) << text; }

// Runs the render command on a form and gives back the pixels of the picture it wrote. Nothing may
// appear on the error output, so a form that gives warnings fails here even though render itself
// succeeds.
PngPixels Render(const fs::path& form, const fs::path& picture) {
  const HostResult r = RunHostCommand({"render", form.string(), "-o", picture.string()});
  EXPECT_EQ(r.status, kExitOk) << r.err;
  EXPECT_EQ(r.err, "") << form;
  // When no picture can be read the result is empty pixels, and the test goes on.
  return ReadPng(picture).value_or(PngPixels{});
}

TEST(FormNames, EveryExampleSavedReadableReadsBackToTheSameValuesAndDrawsTheSame) {
  const fs::path folder = TestFolder("names", "examples");
  ASSERT_GE(ExampleForms().size(), 5u);
  for (const fs::path& example : ExampleForms()) {
    SCOPED_TRACE(example.filename().string());
    std::ostringstream warnings;
    const FormFile typed = LoadForm(example.string(), warnings);
    const std::string typedText = FormToJson(typed, FormSpelling::Typed);
    const std::string readable = FormToJson(typed);
    EXPECT_NE(readable, typedText);
    const FormFile back = FormFromJson(readable, "readable", warnings);
    EXPECT_EQ(FormToJson(back, FormSpelling::Typed), typedText);
    EXPECT_EQ(FormToJson(back), readable);
    EXPECT_EQ(warnings.str(), "");
    const fs::path written = folder / example.filename();
    WriteText(written, readable);
    const PngPixels a = Render(example, folder / (example.stem().string() + "-typed.png"));
    const PngPixels b = Render(written, folder / (example.stem().string() + "-readable.png"));
    EXPECT_EQ(a.width, b.width);
    EXPECT_TRUE(a.rgba == b.rgba) << "the readable form draws other pixels";
  }
}

// The form with numbers. PICTURE is a placeholder and no JSON, so the text cannot be parsed until
// the test has put an embedded picture there. This form and kNames have to be changed together,
// value by value.
constexpr std::string_view kNumbers = R"({"format": "sheenframe-form", "version": 1,
 "form": {"name": "Numbers", "width": 140, "height": 70, "scaleMode": 3, "backColor": 16777215},
 "controls": [
  {"class": "Sheenframe", "name": "Header", "left": 4, "top": 4, "width": 100, "height": 40,
   "properties": {"Style": 1, "GradientColor1": 255, "GradientColor2": -2147483635, "GradientType": 1,
                  "Appearance": 7, "UseClassicBorders": true, "Caption": "Named", "CaptionStyle": 5,
                  "MousePointer": {"type": "integer", "value": 2}}},
  {"class": "Sheenframe", "name": "Photo", "left": 106, "top": 4, "width": 30, "height": 30,
   "properties": {"Style": 2, "AutoSize": 1, "Caption": "", "Picture": PICTURE}},
  {"class": "Label", "name": "Note", "left": 4, "top": 50, "width": 100, "height": 16,
   "properties": {"Caption": "a note", "BackStyle": {"type": "integer", "value": 0}, "ForeColor": -2147483640}}
 ]})";

// The same form by names. Colours as #RRGGBB have red first while the numbers hold red in the
// lowest byte, so "#FF0000" pairs with 255; "system:Highlight" pairs with -2147483635, which is
// 0x8000000D. The lower-case "mousepointer" shows that case does not matter in property names, and
// its bare 2 must still become the integer that kNumbers spells out with a type. Scale mode and
// back colour sit in a "properties" object of the form here.
constexpr std::string_view kNames = R"({"format": "sheenframe-form", "version": 2,
 "form": {"name": "Names", "width": 140, "height": 70,
          "properties": {"ScaleMode": "vbPixels", "BackColor": "#FFFFFF"}},
 "controls": [
  {"class": "Sheenframe", "name": "Header", "left": 4, "top": 4, "width": 100, "height": 40,
   "properties": {"Style": "sfsGradient", "GradientColor1": "#FF0000", "GradientColor2": "system:Highlight",
                  "GradientType": "gtElliptical", "Appearance": "sfaBevelInset", "UseClassicBorders": "True",
                  "Caption": "Named", "CaptionStyle": "sfcDropShadow", "mousepointer": 2}},
  {"class": "Sheenframe", "name": "Photo", "left": 106, "top": 4, "width": 30, "height": 30,
   "properties": {"Style": "sfsPicture", "AutoSize": "sfasPictureToControl", "Caption": "",
                  "Picture": {"file": "pictures/landscape.bmp"}}},
  {"class": "Label", "name": "Note", "left": 4, "top": 50, "width": 100, "height": 16,
   "properties": {"Caption": "a note", "BackStyle": "vbTransparent", "ForeColor": "system:WindowText"}}
 ]})";

// Compares the two forms twice, by the pixels they draw and by their typed saves. The saves catch
// a value of the wrong type that happens to draw the same.
TEST(FormNames, AFormWrittenWithNamesRendersExactlyLikeTheSameFormWithNumbers) {
  const fs::path folder = TestFolder("names", "by-hand");
  // The picture beside the named form, embedded in the other.
  fs::create_directories(folder / "pictures");
  // A picture given as a file is looked up from the folder of the form, so the bitmap must lie in
  // "pictures" beside names.json.
  fs::copy_file(kExamples / "pictures" / "landscape.bmp", folder / "pictures" / "landscape.bmp");
  std::ifstream example(kExamples / "picture_panel.json");
  const nlohmann::json withPicture = nlohmann::json::parse(example);
  // Relies on picture_panel.json having its picture in the first control, and on that picture
  // being the same landscape.bmp; otherwise the two forms could not match.
  const nlohmann::json& embedded = withPicture["controls"][0]["properties"]["Picture"];
  ASSERT_EQ(embedded["format"], "bmp");
  std::string numbers(kNumbers);
  // The search is case-sensitive, so it passes over the "Picture" key and finds the placeholder,
  // whose length is the 7 given here.
  numbers.replace(numbers.find("PICTURE"), 7, embedded.dump());
  WriteText(folder / "numbers.json", numbers);
  WriteText(folder / "names.json", kNames);

  const PngPixels a = Render(folder / "numbers.json", folder / "numbers.png");
  const PngPixels b = Render(folder / "names.json", folder / "names.png");
  // The form is 140 pixels wide. The check also keeps two empty results from passing as equal
  // pictures.
  ASSERT_EQ(a.width, 140u);
  EXPECT_TRUE(a.rgba == b.rgba) << "the named form draws other pixels";
  // Both read to the same values, whatever their spelling.
  std::ostringstream warnings;
  FormFile x = LoadForm((folder / "numbers.json").string(), warnings);
  FormFile y = LoadForm((folder / "names.json").string(), warnings);
  EXPECT_EQ(warnings.str(), "");
  // The forms have different names on purpose, so the names are made equal before the rest is
  // compared.
  x.name = y.name;
  EXPECT_EQ(FormToJson(x), FormToJson(y));
}

// ---------------------------------------------------------------------------
// Warnings
// ---------------------------------------------------------------------------

constexpr std::string_view kPrefix =
    R"({"format": "sheenframe-form", "version": 2, "form": {"name": "F", "width": 10, "height": 10)";

TEST(FormNames, WhatDoesNotFitIsAWarningAtItsLineAndColumnWithTheNearestName) {
  static const struct {
    std::string form;   // what follows the form's name and size
    std::string token;  // where the warning points
    std::string message;
  } cases[] = {
      {R"(}, "controls": [{"class": "Sheenframe", "name": "P", "left": 0, "top": 0, "width": 5, "height": 5,
 "properties": {"Appearance": "sfaBevelInsett"}}]})",
       R"("sfaBevelInsett")",
       "control 'P': Appearance: 'sfaBevelInsett' is not an sfAppearance member (did you mean sfaBevelInset?): left "
       "out"},
      {R"(}, "controls": [{"class": "Sheenframe", "name": "P", "left": 0, "top": 0, "width": 5, "height": 5,
 "properties": {"BackColour": 255}}]})",
       R"("BackColour")",
       "control 'P': class Sheenframe has no property 'BackColour' (did you mean BackColor?): left out"},
      {R"(}, "controls": [{"class": "Sheenframe", "name": "P", "left": 0, "top": 0, "width": 5, "height": 5,
 "properties": {"BackColor": "system:ButonFace"}}]})",
       R"("system:ButonFace")",
       "control 'P': BackColor: 'system:ButonFace' is not a colour (#RRGGBB, #RGB, a CSS colour name, system:Name, "
       "rgb(R, G, B), or the OLE_COLOR as 0x00BBGGRR or &H00BBGGRR&) (did you mean system:ButtonFace?): left out"},
      {R"(}, "controls": [{"class": "Sheenframe", "name": "P", "left": 0, "top": 0, "width": 5, "height": 5,
 "properties": {"MousePointer": 40000}}]})",
       "40000", "control 'P': MousePointer: 40000 is not a MousePointerConstants member or a whole number: left out"},
      {R"(}, "controls": [{"class": "Sheenframe", "name": "P", "left": 0, "top": 0, "width": 5, "height": 5,
 "properties": {"FontBold": true}}]})",
       R"("FontBold")", "control 'P': FontBold is not kept in form files: left out"},
      {R"(}, "controls": [{"class": "Sheenframe", "name": "P", "left": 0, "top": 0, "widht": 5, "width": 5,
 "height": 5}]})",
       R"("widht")", "control 'P': unknown key 'widht' (did you mean width?): left out"},
      {R"(}, "controls": [{"class": "Sheenfram", "name": "P", "left": 0, "top": 0, "width": 5, "height": 5}]})",
       R"("Sheenfram")",
       "control 'P': unknown control class 'Sheenfram' (did you mean Sheenframe?) (the classes are Sheenframe, "
       "Label, Box): left out, with any controls inside it"},
      {R"(}, "controlls": []})", R"("controlls")", "unknown key 'controlls' (did you mean controls?): left out"},
      {R"(, "properties": {"ScaleMode": "vbPixel"}}})", R"("vbPixel")",
       "the form: ScaleMode: 'vbPixel' is not a ScaleModeConstants member (did you mean vbPixels?): left out"},
  };
  for (const auto& c : cases) {
    const std::string text = std::string(kPrefix) + c.form;
    std::ostringstream warnings;
    FormFromJson(text, "t.json", warnings);
    const TextPosition at = PositionOf(text, text.find(c.token));
    EXPECT_EQ(warnings.str(),
              "t.json:" + std::to_string(at.line) + ':' + std::to_string(at.column) + ": warning: " + c.message + '\n');
  }
}

TEST(FormNames, APictureFileThatDoesNotLoadIsAWarningNamingIt) {
  const fs::path folder = TestFolder("names", "missing-picture");
  WriteText(folder / "f.json", std::string(kPrefix) + R"(}, "controls": [{"class": "Sheenframe", "name": "P",
 "left": 0, "top": 0, "width": 5, "height": 5, "properties": {"Picture": {"file": "none.bmp"}}}]})");
  std::ostringstream warnings;
  const FormFile form = LoadForm((folder / "f.json").string(), warnings);
  EXPECT_NE(warnings.str().find(":2:74: warning: control 'P': Picture: cannot load the picture '" +
                                (folder / "none.bmp").string() + "': "),
            std::string::npos)
      << warnings.str();
  EXPECT_FALSE(form.controls.at(0).properties.Contains("Picture"));
}

// ---------------------------------------------------------------------------
// check and render --strict
// ---------------------------------------------------------------------------

TEST(CheckCommand, EveryExampleHasNoWarnings) {
  for (const fs::path& example : ExampleForms()) {
    const HostResult r = RunHostCommand({"check", example.string()});
    EXPECT_EQ(r.status, kExitOk) << r.err;
    EXPECT_EQ(r.out, example.string() + ": no warnings\n");
    EXPECT_EQ(r.err, "");
  }
}

TEST(CheckCommand, AnyWarningMakesTheStatusOne) {
  const fs::path folder = TestFolder("names", "check");
  const fs::path form = folder / "toolbar.json";
  WriteText(form, std::string(kPrefix) + R"(}, "controls": [{"class": "Sheenframe", "name": "Toolbar", "left": 0,
 "top": 0, "width": 10, "height": 10, "controls": [{"class": "Sheenframe", "name": "Save", "left": 0, "top": 0,
 "width": 5, "height": 5, "properties": {"Appearance": "sfaBevelInsett", "Captoin": ""}}]}]})");
  const HostResult r = RunHostCommand({"check", form.string()});
  EXPECT_EQ(r.status, kExitFailure);
  EXPECT_EQ(r.out, form.string() + ": 2 warnings\n");
  // check saves nothing, and says so by promising no save.
  EXPECT_EQ(r.err, form.string() +
                       ":3:56: warning: control 'Toolbar.Save': Appearance: 'sfaBevelInsett' is not an sfAppearance "
                       "member (did you mean sfaBevelInset?): left out\n" +
                       form.string() +
                       ":3:74: warning: control 'Toolbar.Save': class Sheenframe has no property 'Captoin' (did you "
                       "mean Caption?): left out\n");

  // render draws what it can; with --strict it writes nothing.
  const fs::path picture = folder / "toolbar.png";
  EXPECT_EQ(RunHostCommand({"render", form.string(), "-o", picture.string()}).status, kExitOk);
  fs::remove(picture);
  const HostResult strict = RunHostCommand({"render", "--strict", form.string(), "-o", picture.string()});
  EXPECT_EQ(strict.status, kExitFailure);
  EXPECT_NE(strict.err.find("sheenframe render: error: " + form.string() +
                            " gave 2 warnings: --strict writes no "
                            "picture\n"),
            std::string::npos)
      << strict.err;
  EXPECT_FALSE(fs::exists(picture));
  EXPECT_EQ(
      RunHostCommand({"render", "--strict", (kExamples / "toolbar.json").string(), "-o", picture.string()}).status,
      kExitOk);
}

// A form whose control raises an error as render loads and draws it (a
// saved angle of NaN) is one that check warns of, as render does.
TEST(CheckCommand, AnErrorAControlRaisesAsTheFormRendersIsAWarning) {
  const fs::path folder = TestFolder("names", "raises");
  const fs::path form = folder / "nan.json";
  WriteText(form, std::string(kPrefix) + R"(}, "controls": [{"class": "Sheenframe", "name": "P", "left": 0,
 "top": 0, "width": 10, "height": 10, "properties": {"Style": "sfsGradient", "GradientColor1": "#FF0000",
 "GradientAngle": "NaN"}}]})");
  const HostResult rendered = RunHostCommand({"render", form.string(), "-o", (folder / "nan.png").string()});
  const HostResult r = RunHostCommand({"check", form.string()});
  EXPECT_EQ(r.status, kExitFailure);
  EXPECT_EQ(r.out, form.string() + ": 1 warning\n");
  ASSERT_NE(rendered.err, "");
  EXPECT_EQ(r.err, rendered.err) << "check warns of what render does";
}

TEST(CheckCommand, AGradientOfOneColourIsANoteThatNeitherCheckNorRenderStrictFailsOn) {
  const fs::path folder = TestFolder("names", "note");
  const fs::path form = folder / "plain.json";
  WriteText(form, std::string(kPrefix) + R"(}, "controls": [{"class": "Sheenframe", "name": "P", "left": 0,
 "top": 0, "width": 10, "height": 10, "properties": {"Style": "sfsGradient"}}]})");
  const HostResult r = RunHostCommand({"check", form.string()});
  EXPECT_EQ(r.status, kExitOk);
  EXPECT_EQ(r.out, form.string() + ": no warnings, 1 note\n");
  EXPECT_EQ(r.err,
            form.string() +
                ":2:63: note: control 'P': Style: sfsGradient draws one colour: GradientColor1 and GradientColor2 are "
                "both system:ButtonFace\n");
  const HostResult strict =
      RunHostCommand({"render", "--strict", form.string(), "-o", (folder / "plain.png").string()});
  EXPECT_EQ(strict.status, kExitOk) << strict.err;
  EXPECT_EQ(strict.err, "");
}

TEST(CheckCommand, AFaceThatIsNotInstalledIsAWarningOncePerNameAndDrawsAsTheFaceItNames) {
  // No machine has the face, so its text is drawn in DejaVu Sans: the
  // picture is the one that names DejaVu Sans itself.
  const fs::path folder = TestFolder("names", "faces");
  const auto write = [&](const std::string& name, const std::string& face) {
    fs::path form = folder / (name + ".json");
    WriteText(form, R"({"format": "sheenframe-form", "version": 2, "form": {"name": "F", "width": 120, "height": 40},
 "controls": [{"class": "Sheenframe", "name": "P", "left": 0, "top": 0, "width": 120, "height": 20,
   "properties": {"Caption": "Hello", "Font": ")" +
                        face + R"(,12"}},
  {"class": "Label", "name": "L", "left": 0, "top": 20, "width": 120, "height": 20,
   "properties": {"Caption": "Hello", "Font": ")" +
                        face + R"(,12,bold"}}]})");
    return form;
  };
  const fs::path missing = write("missing", "Nonesuch Grotesque");
  const fs::path dejavu = write("dejavu", "DejaVu Sans");
  const HostResult r = RunHostCommand({"check", missing.string()});
  EXPECT_EQ(r.status, kExitFailure);
  EXPECT_EQ(r.out, missing.string() + ": 1 warning\n");
  EXPECT_EQ(r.err,
            missing.string() +
                ":3:47: warning: control 'P': Font: the face 'Nonesuch Grotesque' is not installed: its text is drawn "
                "in DejaVu Sans\n");
  const HostResult rendered = RunHostCommand({"render", missing.string(), "-o", (folder / "missing.png").string()});
  EXPECT_EQ(rendered.status, kExitOk);
  EXPECT_EQ(rendered.err, r.err);
  EXPECT_EQ(RunHostCommand({"check", dejavu.string()}).status, kExitOk);
  ASSERT_EQ(RunHostCommand({"render", dejavu.string(), "-o", (folder / "dejavu.png").string()}).status, kExitOk);
  const std::optional<PngPixels> a = ReadPng(folder / "missing.png");
  const std::optional<PngPixels> b = ReadPng(folder / "dejavu.png");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->rgba, b->rgba);
  EXPECT_NE(a->At(40, 10), a->At(1, 10));  // the caption is there to compare
}

// ---------------------------------------------------------------------------
// Places in JSON text
// ---------------------------------------------------------------------------

TEST(JsonPositions, MembersAndElementsByTheirPointers) {
  // Three lines, with a slash in one key and an escaped quote in another, so that the places are
  // tested across line breaks and for keys whose text differs from their pointer.
  const std::string text = "{\"a\": [1, {\"b\": true}],\n  \"c/d\": {\"e\\\"f\": null},\n  \"g\": [[2], {}]}";
  nlohmann::ordered_json root;
  JsonPositions positions;
  // The function returns an error or nothing, so an empty result means that the text was parsed.
  ASSERT_FALSE(ParseJsonWithPositions(text, root, positions));
  static const struct {
    // JSON pointers write a slash inside a key as ~1, so "c/d" becomes /c~1d. The quote in the
    // other key stands there without its backslash, although the backslash still counts for
    // columns: that key takes six characters from column 11, and its value starts at 19.
    const char* pointer;
    bool key;
    size_t line, column;
  } cases[] = {
      {"/a", true, 1, 2},           {"/a", false, 1, 7},   {"/a/1", false, 1, 11},
      {"/a/1/b", false, 1, 17},     {"/c~1d", true, 2, 3}, {"/c~1d/e\"f", true, 2, 11},
      {"/c~1d/e\"f", false, 2, 19}, {"/g/0", false, 3, 9}, {"/g/1", false, 3, 14},
  };
  for (const auto& c : cases) {
    // A member has two places, its key and its value; elements of a list have no key and are asked
    // for by value only.
    const std::optional<TextPosition> at = c.key ? positions.Key(c.pointer) : positions.Value(c.pointer);
    ASSERT_TRUE(at) << c.pointer;
    EXPECT_EQ(at->line, c.line) << c.pointer;
    EXPECT_EQ(at->column, c.column) << c.pointer;
  }
  EXPECT_FALSE(positions.Value("/a/0"));  // a number in a list has no place of its own
  // 1e400 is well-formed JSON but exceeds the largest double, about 1.8e308, so it is reported as
  // a parse error.
  const std::optional<JsonParseError> error = ParseJsonWithPositions("{\"a\": 1e400}", root, positions);
  ASSERT_TRUE(error);
  // Within the number that does not fit.
  EXPECT_GE(error->offset, 6u);
  // Offsets count from 0: the number's five characters take up 6 to 10, and the test accepts each
  // of these.
  EXPECT_LE(error->offset, 10u);
}

}  // namespace
}  // namespace sf::app
