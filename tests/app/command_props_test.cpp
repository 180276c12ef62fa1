// sheenframe props: the facts it gives of every property, proved against
// what the controls really do where they can be asked.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "app/cli/command.h"
#include "app/cli/panel_values.h"
#include "app/forms/property_catalog.h"
#include "host/server_library.h"
#include "platform/ole/late_bound.h"
#include "tests/app/host_test_support.h"
#include "tests/support/text_case.h"
#include "typelib/type_library.h"

namespace sf::app {
namespace {

// Runs the program in process with "props" put before the given arguments and checks its exit
// status. What comes back depends on the status asked for: standard output for kExitOk, standard
// error for anything else, so a refusal test passes its status and reads the message directly.
std::string Props(std::vector<std::string> args, int status = kExitOk) {
  args.insert(args.begin(), "props");
  const HostResult r = RunHostCommand(args);
  EXPECT_EQ(r.status, status) << r.err;
  return status == kExitOk ? r.out : r.err;
}

TEST(PropsCommand, DescribesAPropertyWithItsMembersDefaultsAndWhatItAccepts) {
  EXPECT_EQ(Props({"CaptionStyle"}),
            "Sheenframe: A panel with gradient, picture or transparent backgrounds, borders\n"
            "and a caption.\n"
            "A value that a property refuses changes nothing and raises no error. One that\n"
            "it raises an error for (raises:) changes nothing either, and so does one that\n"
            "does not convert to the property's type: error 13 (Type mismatch), or error 6\n"
            "(Overflow) for a number beyond the type's range.\n"
            "A put that repaints the panel raises what its drawing raises, after the value\n"
            "is stored: error 481 (Invalid picture) while Style is sfsPicture and Picture is\n"
            "neither a bitmap nor an icon, and error 6 (Overflow) while Style is sfsGradient\n"
            "and GradientAngle does not round to a Long.\n"
            "\n"
            "CaptionStyle (sfCaptionStyle; Appearance)\n"
            "  Returns/sets the Caption Style for the button. (Standard / Light Inset /\n"
            "    Heavy Inset / Light Raised / Heavy Raised / Drop Shadow)\n"
            "  members: sfcStandard = 0, sfcInsetLight = 1, sfcInsetHeavy = 2,\n"
            "    sfcRaisedLight = 3, sfcRaisedHeavy = 4, sfcDropShadow = 5\n"
            "  accepts: from 0 to 5, its members; others are refused\n"
            "  in form files: kept; left out, it is sfcStandard (0)\n"
            "  a new Sheenframe: sfcStandard (0)\n");
  // Each row: the property, a line of what props prints.
  static const test::TextCase lines[] = {
      {"GradientRepetitions", "  accepts: from 1 to 45; others are refused\n"},
      {"AlignmentCushion", "  accepts: at least 0; others are refused\n"},
      {"BackColor", "  in form files: kept; left out, it is system:ButtonFace\n"},
      {"ForeColor", "  a new Sheenframe: system:ButtonText\n"},
      {"Caption", "  a new Sheenframe: the control's name on its form (Sheenframe1)\n"},
      {"Font", "  in form files: kept; left out, it is the container's font\n"},
      {"FontBold", "  in form files: not kept\n"},
      {"hWnd", "  accepts: nothing: it is read-only\n"},
      {"Picture", "  in form files: kept; left out, it is Nothing\n"},
      {"UseClassicBorders", "  accepts: True or False\n"},
      // What the run time takes where it holds the value, and what it
      // raises an error for.
      {"BackColor",
       "  accepts: RGB (0x00000000 to 0x00FFFFFF), palette-relative RGB (0x02000000 to\n"
       "    0x02FFFFFF) and system colours (0x80000000 to 0x8000001E)\n"
       "  raises: error 380 (Invalid property value) for any other colour\n"},
      {"BorderColor", "  accepts: any colour\n  in form files"},
      {"MousePointer",
       "  accepts: from 0 to 15 (vbDefault to vbSizeAll), or 99 (vbCustom)\n"
       "  raises: error 380 (Invalid property value) for any other value\n"},
      {"OLEDropMode", "  accepts: 0 (vbOLEDropNone), or 1 (vbOLEDropManual)\n"},
      {"FontSize",
       "  accepts: from 0.0001 to 1610612736, to four decimals\n"
       "  raises: error 380 (Invalid property value) below 0.0001; error 6 (Overflow)\n"
       "    above 1610612736\n"},
      {"FontName", "  raises: error 380 (Invalid property value) for the empty text\n"},
      {"CaptionStyle", "  accepts: from 0 to 5, its members; others are refused\n  in form files"},
      {"Style",
       "  note: A new panel's GradientColor1 and GradientColor2 are both\n"
       "    system:ButtonFace, so sfsGradient shows no change until one of them is\n"
       "    given another colour.\n"},
  };
  for (const auto& l : lines) EXPECT_NE(Props({l.given}).find(l.expected), std::string::npos) << l.given << l.expected;
}

TEST(PropsCommand, ANewPanelHasTheValuesItDescribes) {
  // --props prints a new panel's values; every property that props gives a
  // value for a new panel must print the same.
  const HostResult panel = RunHostCommand({"panel", "--props"});
  ASSERT_EQ(panel.status, kExitOk) << panel.err;
  const ClassFacts& facts = *FindClass("Sheenframe");
  int compared = 0;
  for (const PropertyFacts& p : facts.properties) {
    // A property whose facts give no value for a new panel has nothing to compare, so it is passed
    // over and not counted.
    if (!p.newValue.value) continue;
    // The expected line is built as name, " = ", value and newline. The newline closes the value:
    // without it an expected 1 would also be found in a printed 12.
    const std::string line = std::string(p.name) + " = " + FormatMemberValue(p.type, *p.newValue.value) + '\n';
    EXPECT_NE(panel.out.find(line), std::string::npos) << line;
    ++compared;
  }
  // Guards against an empty pass: if the catalog lost its values, the loop would skip every
  // property and check nothing. Twenty is a floor, so new properties do not disturb it.
  EXPECT_GE(compared, 20);
}

TEST(PropsCommand, ANewGradientHasTheValuesItDescribes) {
  // Set before the ServerLibrary below is constructed, since that constructor is given no path
  // here.
  setenv("SHEENFRAME_SERVER", SHEEN_SERVER_PATH, 1);
  const ServerLibrary server;
  // Declared after the library, so it is destroyed first: the reference is released while the
  // server object still exists.
  const Ref<DispatchObject> gradient = server.CreateInstance(typelib::GradientClass());
  const ClassFacts& facts = *FindClass("Gradient");
  // The exact count keeps the loop from passing over a short or empty list; a seventh property
  // must be added here too.
  ASSERT_EQ(facts.properties.size(), 6u);
  for (const PropertyFacts& p : facts.properties) {
    // An assertion, not an expectation, because the next line dereferences the value. Unlike the
    // panel test, no property of Gradient may lack one.
    ASSERT_TRUE(p.newValue.value) << p.name;
    // Asks the live object by property name and compares values, not printed text, so a difference
    // in type shows as well.
    EXPECT_EQ(GetProperty(gradient.get(), p.name), *p.newValue.value) << p.name;
  }
}

TEST(PropsCommand, JsonGivesEveryPropertyOfEveryClass) {
  static const struct {
    const char* className;
    size_t properties;
  } cases[] = {{"Sheenframe", 33}, {"gradient", 6}, {"Label", 5}, {"Box", 1}};
  for (const auto& c : cases) {
    const nlohmann::json j = nlohmann::json::parse(Props({"--class", c.className, "--json"}));
    EXPECT_EQ(j["properties"].size(), c.properties) << c.className;
  }
  const nlohmann::json pointer = nlohmann::json::parse(Props({"--json", "MousePointer"}));
  EXPECT_EQ(pointer["checks"], nlohmann::json::parse(R"([{"measure": "number", "takes": [[0, 15], [99, 99]],
                                                          "error": 380}])"));
  EXPECT_EQ(pointer["raises"], "error 380 (Invalid property value) for any other value");
  const nlohmann::json cushion = nlohmann::json::parse(Props({"--json", "AlignmentCushion"}));
  EXPECT_EQ(cushion["checks"][0]["takes"], nlohmann::json::parse("[[0, null]]"));
  EXPECT_EQ(cushion["checks"][0]["error"], 0);
  const nlohmann::json style = nlohmann::json::parse(Props({"--json", "Style"}));
  EXPECT_EQ(style["kind"], "enumeration");
  EXPECT_EQ(style["members"][1], (nlohmann::json{{"name", "sfsGradient"}, {"value", 1}}));
  EXPECT_EQ(style["fileDefault"], (nlohmann::json{{"value", "sfsStandard"}, {"text", "sfsStandard (0)"}}));
}

TEST(PropsCommand, NamesItDoesNotKnowAreRefusedWithTheNearest) {
  // Only the start of standard error is compared, up to the end of the first line, so whatever
  // follows the message can change without breaking this.
  EXPECT_TRUE(Props({"Styel"}, kExitUsage)
                  .starts_with("sheenframe props: error: Sheenframe has no property 'Styel' (did you mean Style?)\n"));
  EXPECT_TRUE(Props({"--class", "Gradiant"}, kExitUsage)
                  .starts_with("sheenframe props: error: --class: there is no class 'Gradiant' (did you mean "
                               "Gradient?)\n"));
}

}  // namespace
}  // namespace sf::app
