// What the form reader finds, given out in one run: a file with ten
// different mistakes gives all ten, in the file's order, each at its line and
// column with the control it concerns and the nearest valid name, and the
// count after them.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/forms/form_file.h"
#include "app/forms/form_findings.h"
#include "app/forms/json_positions.h"

namespace sf::app {
namespace {

constexpr char kTenMistakes[] = R"({"format": "sheenframe-form", "version": 2, "colour": 1,
 "form": {"name": "Ten", "width": 120, "heigth": 80,
          "properties": {"ScaleMode": "vbPixel", "BackColour": "#FFFFFF"}},
 "controls": [
  {"class": "Panel", "name": "P0", "left": 0, "top": 0, "width": 10, "height": 10},
  {"class": "Sheenframe", "name": "P1", "left": "4", "top": 0, "widht": 10, "height": 10,
   "properties": {"Style": "gradiant", "BackColor": "oragne", "Captoin": "x"}}
 ]})";

constexpr std::string_view kColour =
    "is not a colour (#RRGGBB, #RGB, a CSS colour name, system:Name, rgb(R, G, B), or the OLE_COLOR as 0x00BBGGRR or "
    "&H00BBGGRR&)";

TEST(FormFindings, TenMistakesAreTenFindingsInTheFilesOrderAtTheirPlaces) {
  // Each row: where in the text the finding points (the first place of the
  // token), and what it says.
  const struct {
    std::string token;
    std::string line;
  } expected[] = {
      {R"("colour")", "warning: unknown key 'colour': left out"},
      {R"("heigth")", "error: the form: \"height\" is missing: unknown key 'heigth' (did you mean height?)"},
      {R"("vbPixel")",
       "warning: the form: ScaleMode: 'vbPixel' is not a ScaleModeConstants member (did you mean vbPixels?): left "
       "out"},
      {R"("BackColour")",
       "warning: the form: class Form has no property 'BackColour' (did you mean BackColor?): left out"},
      {R"("Panel")",
       "warning: control 'P0': unknown control class 'Panel' (the classes are Sheenframe, Label, Box): left out, "
       "with any controls inside it"},
      {R"("4")", "error: control 'P1': \"left\" is '4', not a whole number from -2147483648 to 2147483647"},
      {R"("widht")", "error: control 'P1': \"width\" is missing: unknown key 'widht' (did you mean width?)"},
      {R"("gradiant")",
       "warning: control 'P1': Style: 'gradiant' is not an sfStyle member (did you mean sfsGradient?): left out"},
      {R"("oragne")",
       "warning: control 'P1': BackColor: 'oragne' " + std::string(kColour) + " (did you mean orange?): left out"},
      {R"("Captoin")",
       "warning: control 'P1': class Sheenframe has no property 'Captoin' (did you mean Caption?): left out"},
  };
  const std::string text = kTenMistakes;
  std::string lines;
  for (const auto& e : expected) {
    const TextPosition at = PositionOf(text, text.find(e.token));
    lines += "ten.json:" + std::to_string(at.line) + ':' + std::to_string(at.column) + ": " + e.line + '\n';
  }
  std::ostringstream warnings;
  try {
    FormFromJson(text, "ten.json", warnings);
    ADD_FAILURE() << "the form loaded";
  } catch (const FormFileError& e) {
    EXPECT_EQ(e.Findings(), lines);
    EXPECT_STREQ(e.what(), "ten.json: 3 errors, 7 warnings");
    EXPECT_EQ(e.Report(), lines + "ten.json: 3 errors, 7 warnings");
  }
  // A form that does not load gives its warnings with its errors, not on
  // their own.
  EXPECT_EQ(warnings.str(), "");
}

TEST(FormFindings, AreCountedAsPeopleCountThem) {
  static const struct {
    int errors;
    int warnings;
    const char* text;
  } cases[] = {
      {0, 0, "no warnings"}, {0, 1, "1 warning"},           {0, 5, "5 warnings"},
      {1, 0, "1 error"},     {2, 1, "2 errors, 1 warning"}, {1, 7, "1 error, 7 warnings"},
  };
  for (const auto& c : cases) EXPECT_EQ(CountedFindings(c.errors, c.warnings), c.text);
}

}  // namespace
}  // namespace sf::app
