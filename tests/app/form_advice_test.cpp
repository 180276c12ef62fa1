// What the form reader says of values that read well: a value that the
// control would raise an error for (left out, kept for a save), a font
// face that is not installed (kept, with the face drawn instead, once per
// name), and a gradient of one colour (a note, for whoever asks for notes).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/forms/form_file.h"

namespace sf::app {
namespace {

// No machine has this face, so it is always drawn in DejaVu Sans.
constexpr char kForm[] = R"({"format": "sheenframe-form", "version": 2,
 "form": {"name": "F", "width": 100, "height": 60, "properties": {"ScaleMode": 9, "BackColor": "0x8000001F"}},
 "controls": [
  {"class": "Sheenframe", "name": "P", "left": 0, "top": 0, "width": 50, "height": 20,
   "properties": {"BackColor": "0x01000000", "MousePointer": 100, "OLEDropMode": 1, "CaptionStyle": 6,
                  "BorderColor": "0x01000000", "Font": "Nonesuch Grotesque,12"}},
  {"class": "Label", "name": "L", "left": 0, "top": 20, "width": 50, "height": 20,
   "properties": {"ForeColor": "0x03000000", "Font": "nonesuch grotesque,8,bold"}},
  {"class": "Sheenframe", "name": "Q", "left": 50, "top": 20, "width": 50, "height": 20,
   "properties": {"Font": "Arial,9", "Style": "sfsGradient"}},
  {"class": "Sheenframe", "name": "R", "left": 50, "top": 40, "width": 50, "height": 20,
   "properties": {"style": 1, "GradientColor2": "#C0C0C0"}},
  {"class": "Sheenframe", "name": "S", "left": 0, "top": 40, "width": 50, "height": 20,
   "properties": {"Style": 1, "GradientColor1": "#FF8000"}}
 ]})";

TEST(FormAdvice, ValuesTheControlWouldRaiseAnErrorForAreLeftOutWithAWarningAndKeptForASave) {
  std::ostringstream warnings;
  const FormFile form = FormFromJson(kForm, "F.json", warnings, FormReading::Saving(true));
  EXPECT_EQ(
      warnings.str(),
      "F.json:2:80: warning: the form: ScaleMode: '9' raises error 380 (Invalid property value) in the form: "
      "left out\n"
      "F.json:2:96: warning: the form: BackColor: '0x8000001F' raises error 380 (Invalid property value) in the "
      "form: left out\n"
      "F.json:5:32: warning: control 'P': BackColor: '0x01000000' raises error 380 (Invalid property value) in the "
      "control: left out (a save keeps it as it is)\n"
      "F.json:5:62: warning: control 'P': MousePointer: '100' raises error 380 (Invalid property value) in the "
      "control: "
      "left out (a save keeps it as it is)\n"
      "F.json:6:56: warning: control 'P': Font: the face 'Nonesuch Grotesque' is not installed: its text is drawn in "
      "DejaVu Sans\n"
      "F.json:8:32: warning: control 'L': ForeColor: '0x03000000' raises error 380 (Invalid property value) in the "
      "control: left out (a save keeps it as it is)\n");
  EXPECT_EQ(form.scaleMode, std::optional<int16_t>(1));
  EXPECT_EQ(form.backColor, OleColor(0x8000000F));
  const FormControl& panel = form.controls.at(0);
  EXPECT_FALSE(panel.properties.Contains("BackColor"));
  EXPECT_FALSE(panel.properties.Contains("MousePointer"));
  std::vector<std::string> kept;
  for (const auto& [name, json] : panel.keptProperties) kept.push_back((name + " = ").append(json));
  EXPECT_EQ(kept, (std::vector<std::string>{"BackColor = \"0x01000000\"", "MousePointer = 100"}));
  // What the run time takes stays, and so does a value that the panel's
  // put would refuse: reading stores it without the put's check. The font
  // keeps its face.
  for (const char* name : {"OLEDropMode", "CaptionStyle", "BorderColor", "Font"})
    EXPECT_TRUE(panel.properties.Contains(name)) << name;
  // Read for no save (check, render), the warnings promise none.
  std::ostringstream unsaved;
  FormFromJson(kForm, "F.json", unsaved);
  std::string expected = warnings.str();
  for (size_t at; (at = expected.find(" (a save keeps it as it is)")) != std::string::npos;)
    expected.erase(at, std::string_view(" (a save keeps it as it is)").size());
  EXPECT_EQ(unsaved.str(), expected);
}

TEST(FormAdvice, AGradientOfOneColourIsNotedForWhoeverAsks) {
  std::ostringstream warnings, notes;
  FormFromJson(kForm, "F.json", warnings, FormReading::WithNotes(&notes));
  // Q's colours are both the defaults; R's are the default and the colour
  // it draws as; S's differ.
  EXPECT_EQ(notes.str(),
            "F.json:10:47: note: control 'Q': Style: sfsGradient draws one colour: GradientColor1 and GradientColor2 "
            "are both "
            "system:ButtonFace\n"
            "F.json:12:28: note: control 'R': Style: sfsGradient draws one colour: GradientColor1 and GradientColor2 "
            "(system:ButtonFace and #C0C0C0) both draw #C0C0C0\n");
  EXPECT_EQ(warnings.str().find("note"), std::string::npos);
  // Nobody asked: no notes anywhere.
  std::ostringstream only;
  FormFromJson(kForm, "F.json", only);
  EXPECT_EQ(only.str(), warnings.str());
}

}  // namespace
}  // namespace sf::app
