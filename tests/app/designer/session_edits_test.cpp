// The session's edits of controls: what a new control hears and holds,
// patches through the control's own puts with their outcomes, malformed
// requests that change nothing, names, containers and what the property
// browser is shown.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/designer/design_error.h"
#include "app/designer/design_session.h"
#include "tests/app/designer/designer_test_support.h"

namespace sf::app::designer {
namespace {

// Each test starts with a session on an empty form of 240 x 160, made after the server's path is
// set. Edits go in through AddControl, PatchControl, PatchForm and RemoveControl, and are checked
// from three sides: DescribeControl for what the property browser sees, Document for what would be
// saved, and Pixels for what is drawn. A request that the session turns down throws DesignError,
// which RefusalOf reduces to its kind; tests of such requests often compare the saved text before
// and after.
class SessionEditsTest : public ::testing::Test {
 protected:
  // The server is found before the session loads it.
  DesignSession session_{(UseBuiltServer(), EmptyForm(240, 160)), "a new form"};
};

// Other exceptions pass through and fail the test. If nothing is thrown the failure is recorded,
// and Failed is returned so that there is a value to compare.
Refusal RefusalOf(const std::function<void()>& request) {
  try {
    request();
  } catch (const DesignError& e) {
    return e.Kind();
  }
  ADD_FAILURE() << "the request was not refused";
  return Refusal::Failed;
}

TEST_F(SessionEditsTest, ANewPanelIsInitialisedAsADesignerPlacesIt) {
  const std::string name = session_.AddControl({"Sheenframe", "", Rect{8, 8, 8, 8}, ""});
  EXPECT_EQ(name, "Sheenframe1");
  const Json panel = session_.DescribeControl(name);
  // Its own size (1230 x 510 twips), its display name as its caption.
  EXPECT_EQ(panel["width"], 82);
  EXPECT_EQ(panel["height"], 34);
  EXPECT_EQ(panel["parent"], nullptr);
  EXPECT_EQ(panel["properties"]["Caption"], (Json{{"value", "Sheenframe1"}, {"text", "\"Sheenframe1\""}}));
  EXPECT_EQ(panel["properties"]["BackColor"], (Json{{"value", "system:ButtonFace"}, {"text", "system:ButtonFace"}}));
  EXPECT_EQ(panel["properties"]["Picture"]["value"], nullptr);
  EXPECT_EQ(panel["properties"]["Font"]["value"]["name"], "MS Sans Serif");
  EXPECT_EQ(panel["properties"].size(), 33u);
  // Drawn where it was placed: the blended etched border's dark and light
  // lines meet at its top-right corner; the bare form lies just outside.
  const PngPixels form = Pixels(session_, Mode::Design);
  EXPECT_EQ(form.At(8, 8), 0x202020u);
  EXPECT_EQ(form.At(7, 7), 0xC0C0C0u);
  EXPECT_EQ(form.At(89, 8), 0xFFFFFFu);
  EXPECT_EQ(form.At(90, 8), 0xC0C0C0u);
}

TEST_F(SessionEditsTest, NewControlsGetTheNextFreeNameOfTheirClass) {
  EXPECT_EQ(session_.AddControl({"Label", "", Rect{}, ""}), "Label1");
  EXPECT_EQ(session_.AddControl({"Label", "", Rect{}, "Label2"}), "Label2");
  // Label2 was taken by name just above, so the count goes on to 3.
  EXPECT_EQ(session_.AddControl({"Label", "", Rect{}, ""}), "Label3");
  // Controls are found whatever the case of the name.
  EXPECT_EQ(session_.DescribeControl("label3")["properties"]["Caption"]["value"], "Label3");
  // Names are shared by all classes and compared without case, so a Box cannot be LABEL1 beside
  // Label1.
  EXPECT_EQ(RefusalOf([&] { session_.AddControl({"Box", "", Rect{}, "LABEL1"}); }), Refusal::Conflict);
  EXPECT_EQ(RefusalOf([&] { session_.AddControl({"Box", "", Rect{}, "1st"}); }), Refusal::BadRequest);
  EXPECT_EQ(RefusalOf([&] { session_.AddControl({"Gradient", "", Rect{}, ""}); }), Refusal::BadRequest);
  EXPECT_EQ(RefusalOf([&] {
              session_.AddControl({"Box", "Label1", Rect{}, ""});
            }),
            Refusal::BadRequest)
      << "a label holds no controls";
  // A parent that does not exist is NotFound, while one that exists but cannot hold controls is a
  // bad request.
  EXPECT_EQ(RefusalOf([&] { session_.AddControl({"Box", "Nobody", Rect{}, ""}); }), Refusal::NotFound);
  EXPECT_EQ(RefusalOf([&] { session_.AddControl({"Box", "", Rect{0, 0, 16385, 10}, ""}); }), Refusal::BadRequest);
}

TEST_F(SessionEditsTest, EachPropertyReportsWhatItsPutDid) {
  const std::string panel = session_.AddControl({"Sheenframe", "", Rect{}, ""});
  const PatchResult r =
      session_.PatchControl(panel, Properties({{"captionstyle", 6},
                                               {"Style", "sfsGradient"},
                                               {"MousePointer", 50},
                                               {"GradientAngle", 45.5},
                                               {"Picture", Json{{"format", "bmp"}, {"data", "Qk0="}}}}));
  using Kind = PutOutcome::Kind;
  ASSERT_EQ(r.properties.size(), 5u);
  EXPECT_EQ(r.properties[0].first, "CaptionStyle");
  EXPECT_EQ(r.properties[0].second.kind, Kind::Refused);
  EXPECT_EQ(r.properties[1].second.kind, Kind::Ok);
  EXPECT_EQ(r.properties[2].second.kind, Kind::Error);
  EXPECT_EQ(r.properties[2].second.number, 380);
  EXPECT_EQ(r.properties[2].second.description, "Invalid property value");
  EXPECT_EQ(r.properties[3].second.kind, Kind::Ok);
  EXPECT_EQ(r.properties[4].second.kind, Kind::Error);
  EXPECT_EQ(r.properties[4].second.number, 481);
  const Json after = session_.DescribeControl(panel)["properties"];
  EXPECT_EQ(after["CaptionStyle"]["value"], "sfcStandard");
  EXPECT_EQ(after["Style"]["value"], "sfsGradient");
  EXPECT_EQ(after["MousePointer"]["value"], "vbDefault");
  EXPECT_EQ(after["GradientAngle"]["value"], 45.5);
}

TEST_F(SessionEditsTest, OnlyRefusalsAndErrorsMakeNoStep) {
  const std::string panel = session_.AddControl({"Sheenframe", "", Rect{}, ""});
  // Taken after the control was added, so that adding it does not count as a change.
  const uint64_t revision = session_.Revision();
  session_.PatchControl(panel, Properties({{"CaptionStyle", 9}, {"OLEDropMode", 2}}));
  EXPECT_EQ(session_.Revision(), revision);
  // The newest step is still the adding of the panel: a patch in which no put took leaves nothing
  // to undo.
  EXPECT_EQ(session_.UndoLabel(), "Add Sheenframe1");
}

TEST_F(SessionEditsTest, AMalformedPatchChangesNothing) {
  const std::string panel = session_.AddControl({"Sheenframe", "", Rect{}, ""});
  const std::string before = FormToJson(session_.Document());
  // Where a good Caption comes first, a session that put the properties one by one before checking
  // them all would leave "fine" behind. Types are strict as well: 12 is no caption and the number
  // 1 is no truth value.
  const std::vector<std::pair<std::string, Json>> malformed[] = {
      {{"Caption", "fine"}, {"NoSuchProperty", 1}},
      {{"Caption", "fine"}, {"hWnd", 1}},
      {{"Caption", 12}},
      {{"Caption", "fine"}, {"Style", "sfsNoSuchStyle"}},
      {{"Enabled", 1}},
      {{"BackColor", -1.5}},
      {{"BackColor", "system:NoSuchColor"}},
      {{"Font", Json{{"size", 8}}}},
      {{"Picture", "/etc/passwd"}},
  };
  for (const auto& properties : malformed) {
    // Names the patch in the message of a failure inside the loop.
    SCOPED_TRACE(Json(properties).dump());
    EXPECT_EQ(RefusalOf([&] { session_.PatchControl(panel, Properties(properties)); }), Refusal::BadRequest);
    EXPECT_EQ(FormToJson(session_.Document()), before);
  }
  // The bad width must hold back the good caption too, so sizes are checked before a property is
  // put.
  ControlPatch tooWide;
  tooWide.properties = {{"Caption", "fine"}};
  tooWide.width = 20000;
  EXPECT_EQ(RefusalOf([&] { session_.PatchControl(panel, tooWide); }), Refusal::BadRequest);
  EXPECT_EQ(FormToJson(session_.Document()), before);
}

TEST_F(SessionEditsTest, ValuesTakeTheSpellingsOfTheCommandLineAndSystemColoursByName) {
  const std::string panel = session_.AddControl({"Sheenframe", "", Rect{}, ""});
  session_.PatchControl(panel, Properties({{"BackColor", "system:WindowText"},
                                           {"ForeColor", "#FF8000"},
                                           {"BorderColor", 2147483663u},
                                           {"UseClassicBorders", "True"},
                                           {"Font", "Arial,12,bold,italic"},
                                           {"GradientAngle", "-Inf"}}));
  const Json p = session_.DescribeControl(panel)["properties"];
  EXPECT_EQ(p["BackColor"]["text"], "system:WindowText");
  EXPECT_EQ(p["ForeColor"]["text"], "#FF8000");
  EXPECT_EQ(p["BorderColor"]["text"], "system:ButtonFace");
  EXPECT_EQ(p["UseClassicBorders"]["value"], true);
  EXPECT_EQ(p["Font"]["text"], "Arial,12,bold,italic");
  EXPECT_EQ(p["GradientAngle"]["value"], "-Inf");
}

TEST_F(SessionEditsTest, ASizeGoesThroughTheControlsExtent) {
  const std::string panel = session_.AddControl({"Sheenframe", "", Rect{}, ""});
  ControlPatch patch;
  patch.width = 120;
  patch.height = 40;
  const PatchResult r = session_.PatchControl(panel, patch);
  // The patch gave no position, so the panel stays at 0, 0.
  EXPECT_EQ(r.bounds, (Rect{0, 0, 120, 40}));
  EXPECT_EQ(session_.DescribeControl(panel)["width"], 120);
  // The panel redrew itself at its new size: the etched border's light line
  // now runs along the new right edge.
  EXPECT_EQ(Pixels(session_, Mode::Design).At(119, 20), 0xFFFFFFu);
}

TEST_F(SessionEditsTest, AControlMovesIntoAPanelWhereItShows) {
  const std::string panel = session_.AddControl({"Sheenframe", "", Rect{40, 30, 160, 110}, ""});
  const std::string box = session_.AddControl({"Box", "", Rect{60, 50, 80, 70}, ""});
  ControlPatch into;
  into.parent = panel;
  session_.PatchControl(box, into);
  const Json moved = session_.DescribeControl(box);
  EXPECT_EQ(moved["parent"], panel);
  // The box keeps its place on the screen, so its position is now counted from the panel: 60 - 40
  // = 20, and 50 - 30 = 20 for the top.
  EXPECT_EQ(moved["left"], 20);
  EXPECT_EQ(moved["top"], 20);
  ASSERT_EQ(session_.Document().controls.size(), 1u);
  EXPECT_EQ(session_.Document().controls[0].controls.size(), 1u);
  ControlPatch intoItself;
  intoItself.parent = box;
  // The box is inside the panel by now, so moving the panel into it would make a loop of parents.
  EXPECT_EQ(RefusalOf([&] { session_.PatchControl(panel, intoItself); }), Refusal::BadRequest);
  ControlPatch out;
  // An empty parent stands for the form itself; a patch that leaves the parent unset does not move
  // the control.
  out.parent = "";
  session_.PatchControl(box, out);
  // Moving out adds the panel's position again: 40 + 20 = 60.
  EXPECT_EQ(session_.DescribeControl(box)["left"], 60);
  EXPECT_EQ(session_.Document().controls.size(), 2u);
}

TEST_F(SessionEditsTest, RenamingKeepsTheControlWhereItIs) {
  const std::string panel = session_.AddControl({"Sheenframe", "", Rect{10, 10, 90, 40}, ""});
  ControlPatch rename;
  rename.name = "Header";
  EXPECT_EQ(session_.PatchControl(panel, rename).name, "Header");
  EXPECT_EQ(session_.DescribeControl("Header")["left"], 10);
  // The variable still holds the old name, which no longer finds anything.
  EXPECT_EQ(RefusalOf([&] { session_.DescribeControl(panel); }), Refusal::NotFound);
}

TEST_F(SessionEditsTest, LoadedControlsWithoutANameOfTheirOwnAreNamed) {
  FormFile form = EmptyForm(100, 100);
  // "twin" clashes with "Twin" because case does not count, and Box1 comes last on purpose: names
  // from the file are kept before new ones are handed out, so the nameless first box becomes Box2
  // and not Box1.
  for (const char* name : {"", "Twin", "twin", "Box1"}) {
    FormControl box;
    box.className = "Box";
    box.name = name;
    box.width = box.height = 10;
    form.controls.push_back(box);
  }
  DesignSession session(form, "boxes.json");
  std::vector<std::string> names;
  for (const FormControl& c : session.Document().controls) names.push_back(c.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Box2", "Twin", "Box3", "Box1"}));
  // One warning for each control that had to be named: the nameless box and the second twin.
  EXPECT_EQ(session.Warnings().size(), 2u);
  EXPECT_NE(session.Warnings()[0].find("boxes.json: warning: a Box without a name is named 'Box2'"), std::string::npos);
}

TEST_F(SessionEditsTest, LabelsAndBoxesKeepWhatIsSetAndSaveOnlyWhatDiffers) {
  const std::string label = session_.AddControl({"Label", "", Rect{}, ""});
  const std::string box = session_.AddControl({"Box", "", Rect{}, ""});
  session_.PatchControl(label, Properties({{"BackStyle", 0}, {"ForeColor", "#0000FF"}}));
  session_.PatchControl(box, Properties({{"FillColor", "#00FF00"}}));
  const FormControl& savedLabel = session_.Document().controls[0];
  std::vector<std::string> keys;
  for (const auto& e : savedLabel.properties.Entries()) keys.push_back(e.name);
  EXPECT_EQ(keys, (std::vector<std::string>{"Caption", "ForeColor", "BackStyle"}));
  EXPECT_EQ(session_.DescribeControl(box)["properties"]["FillColor"]["text"], "#00FF00");
  EXPECT_EQ(session_.DescribeControl(label)["properties"]["Font"]["value"], nullptr);
}

// What the form file's reader kept unread (a control of a class nobody
// knows, a property its class does not have) is saved back, in its place,
// whatever the designer changes around it.
TEST_F(SessionEditsTest, WhatTheReaderKeptUnreadIsSavedBackInItsPlace) {
  std::ostringstream warnings;
  FormFile form = FormFromJson(R"({"format": "sheenframe-form", "version": 1,
      "form": {"name": "Kept", "width": 200, "height": 100},
      "controls": [
        {"class": "Sheenframe", "name": "Panel", "left": 0, "top": 0, "width": 100, "height": 50,
         "properties": {"Caption": "P", "Sparkle": 3},
         "controls": [{"class": "Widget", "name": "W", "left": 1, "top": 1, "width": 5, "height": 5},
                      {"class": "Box", "name": "Inner", "left": 2, "top": 2, "width": 5, "height": 5}]},
        {"class": "Gizmo", "name": "G", "left": 0, "top": 0, "width": 1, "height": 1},
        {"class": "Label", "name": "After", "left": 0, "top": 60, "width": 50, "height": 17}]})",
                               "kept.json", warnings);
  DesignSession session(form, "kept.json");
  session.PatchControl("Inner", Properties({{"FillColor", "#FF0000"}}));
  session.PatchControl("After", Properties({{"Caption", "Changed"}}));
  session.PatchControl("Panel", Properties({{"Caption", "Q"}}));
  const Json saved = Json::parse(FormToJson(session.Document()));
  const Json& controls = saved["controls"];
  ASSERT_EQ(controls.size(), 3u);
  EXPECT_EQ(controls[0]["properties"]["Caption"], "Q");
  EXPECT_EQ(controls[0]["properties"]["Sparkle"], 3);
  EXPECT_EQ(controls[0]["controls"][0]["class"], "Widget");
  EXPECT_EQ(controls[0]["controls"][1]["properties"]["FillColor"], "#FF0000");
  EXPECT_EQ(controls[1]["class"], "Gizmo");
  EXPECT_EQ(controls[2]["properties"]["Caption"], "Changed");
  session.RemoveControl("Inner");
  EXPECT_EQ(Json::parse(FormToJson(session.Document()))["controls"][0]["controls"].size(), 1u);
}

TEST_F(SessionEditsTest, EditsBeyondTheHostsLimitsAreRefusedBeforeAnythingIsMade) {
  const std::string panel = session_.AddControl({"Sheenframe", "", Rect{}, ""});
  const std::string before = FormToJson(session_.Document());
  ControlPatch huge;
  // 8193 x 8192 is 67,117,056 pixels, one column more than 8192 x 8192, while each side is well
  // below the 16385 refused next.
  huge.width = 8193;
  huge.height = 8192;
  EXPECT_EQ(RefusalOf([&] { session_.PatchControl(panel, huge); }), Refusal::BadRequest);
  EXPECT_EQ(RefusalOf([&] { session_.AddControl({"Box", "", Rect{0, 0, 16385, 1}, ""}); }), Refusal::BadRequest);
  FormPatch form;
  form.width = 0;
  EXPECT_EQ(RefusalOf([&] { session_.PatchForm(form); }), Refusal::BadRequest);
  EXPECT_EQ(FormToJson(session_.Document()), before);
}

TEST_F(SessionEditsTest, DeletingAPanelTakesWhatIsInsideIt) {
  const std::string panel = session_.AddControl({"Sheenframe", "", Rect{0, 0, 100, 60}, ""});
  const std::string label = session_.AddControl({"Label", panel, Rect{}, ""});
  session_.RemoveControl(panel);
  EXPECT_TRUE(session_.Document().controls.empty());
  // The label went with its panel, so its name finds nothing either.
  EXPECT_EQ(RefusalOf([&] { session_.DescribeControl(label); }), Refusal::NotFound);
  // Removing a control a second time is refused instead of passing without a word.
  EXPECT_EQ(RefusalOf([&] { session_.RemoveControl(panel); }), Refusal::NotFound);
}

}  // namespace
}  // namespace sf::app::designer
