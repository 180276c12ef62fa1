// The designer's session: what it pictures is what `sheenframe render`
// draws of its document, in both modes and after edits of every kind; the
// history walks back and forth through exact documents; run mode delivers
// input as the run time does and reports every event.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/designer/design_error.h"
#include "app/designer/design_session.h"
#include "tests/app/designer/designer_test_support.h"

namespace sf::app::designer {
namespace {

// Chooses the built server before each test, ahead of any session. Folder is named after the
// running test, so tests do not share files.
class DesignSessionTest : public ::testing::Test {
 protected:
  void SetUp() override { UseBuiltServer(); }
  std::filesystem::path Folder() const {
    return TestFolder("designer", ::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
};

// Both modes of the session draw what the render command draws of the
// document the session would save.
void ExpectRendersAsCommand(DesignSession& session, const std::filesystem::path& folder) {
  // Compares whole images, so any differing pixel fails. The document is taken from the session at
  // the time of the call, which is why this can be repeated after each edit.
  EXPECT_EQ(session.RenderPng(Mode::Design), RenderCommandPng(session.Document(), folder, /*design=*/true));
  EXPECT_EQ(session.RenderPng(Mode::Run), RenderCommandPng(session.Document(), folder, /*design=*/false));
}

TEST_F(DesignSessionTest, TheGalleryRendersAsTheRenderCommandDrawsIt) {
  DesignSession session(ExampleForm("gallery.json"), "gallery.json");
  // Loading alone must neither warn nor count as a change; otherwise an untouched form would
  // appear to need saving.
  EXPECT_TRUE(session.Warnings().empty());
  EXPECT_FALSE(session.Modified());
  ExpectRendersAsCommand(session, Folder());
}

// Edits of every kind, one table row each, on the toolbar example; after
// each the pictures are the render command's of the document.
struct Edit {
  const char* name;
  std::function<void(DesignSession&)> apply;
};

// Each row has to work in two settings: alone on a fresh toolbar form, and after all the rows
// above it in the undo test. Order therefore matters. Once deleted_container has removed Toolbar,
// a later row may not name it or anything inside it; the last row uses Page and StatusBar, which
// remain.
const Edit kEdits[] = {
    {"gradient_style",
     [](DesignSession& s) {
       s.PatchControl("Toolbar",
                      Properties({{"GradientColor1", "#FF8000"}, {"Style", "sfsGradient"}, {"GradientAngle", 45}}));
     }},
    {"transparent_over_boxes",
     [](DesignSession& s) {
       // AddControl returns the name it gave the new control, needed here because the name was
       // left empty. These three calls make this the longest row, and the undo test's step limit
       // is set by it.
       const std::string panel = s.AddControl({"Sheenframe", "", Rect{20, 40, 220, 140}, ""});
       s.AddControl({"Box", panel, Rect{10, 10, 60, 40}, ""});
       s.PatchControl(panel, Properties({{"Style", 3}, {"BackColor", "#FFFFFF"}}));
     }},
    {"moved_and_resized",
     [](DesignSession& s) {
       // Only the fields that are set are changed, so this patch leaves the parent and all
       // properties alone.
       ControlPatch patch;
       patch.left = 30;
       patch.top = 60;
       patch.width = 150;
       patch.height = 70;
       s.PatchControl("Page", patch);
     }},
    {"label_font_and_caption",
     [](DesignSession& s) {
       s.PatchControl("Page", Properties({{"Caption", "Two\r\nlines"},
                                          {"Font", Json{{"name", "Arial"}, {"size", 14}, {"bold", true}}},
                                          {"BackStyle", 0}}));
     }},
    {"deleted_container", [](DesignSession& s) { s.RemoveControl("Toolbar"); }},
    {"moved_into_a_panel",
     [](DesignSession& s) {
       // Parent and position go in one patch, so the control is never in its new panel at its old
       // place.
       ControlPatch patch;
       patch.parent = "StatusBar";
       patch.left = 2;
       patch.top = 2;
       s.PatchControl("Page", patch);
     }},
};

TEST_F(DesignSessionTest, EveryKindOfEditRendersAsTheRenderCommandDrawsIt) {
  for (const Edit& edit : kEdits) {
    SCOPED_TRACE(edit.name);
    // A fresh session for each row keeps one edit's result out of the next, so a failure belongs
    // to the row named by the trace.
    DesignSession session(ExampleForm("toolbar.json"), "toolbar.json");
    edit.apply(session);
    EXPECT_TRUE(session.Modified());
    ExpectRendersAsCommand(session, TestFolder("designer/edits", edit.name));
  }
}

// An edit of the table may take a few steps (add a panel, add a box into
// it, change the panel): undo walks back to the document before it and
// redo forward to the one after it.
TEST_F(DesignSessionTest, UndoAndRedoWalkThroughTheExactDocuments) {
  DesignSession session(ExampleForm("toolbar.json"), "toolbar.json");
  // Element 0 is the form as loaded, and element i is the document after kEdits[i - 1]. That
  // offset explains the indexes in both loops below.
  std::vector<std::string> documents{FormToJson(session.Document())};
  for (const Edit& edit : kEdits) {
    edit.apply(session);
    documents.push_back(FormToJson(session.Document()));
  }
  // Must be at least the number of history steps in the longest row. A row with four separate
  // changes would need this raised.
  constexpr int kMostStepsOfAnEdit = 3;
  // Stops at 1 because each turn compares with the element before it, so the last comparison is
  // with the form as loaded.
  for (size_t i = documents.size() - 1; i > 0; --i) {
    // Undoes until the text matches, since rows differ in their number of steps. If the limit is
    // reached first, the expectation below reports the row by name.
    for (int step = 0; step < kMostStepsOfAnEdit && FormToJson(session.Document()) != documents[i - 1]; ++step)
      ASSERT_TRUE(session.Undo());
    EXPECT_EQ(FormToJson(session.Document()), documents[i - 1]) << "undoing " << kEdits[i - 1].name;
  }
  // With all edits undone there must be nothing left, which shows that no row made a step beyond
  // those needed to reach its earlier document.
  EXPECT_FALSE(session.Undo());
  EXPECT_FALSE(session.Modified()) << "back at the document as loaded";
  for (size_t i = 1; i < documents.size(); ++i) {
    for (int step = 0; step < kMostStepsOfAnEdit && FormToJson(session.Document()) != documents[i]; ++step)
      ASSERT_TRUE(session.Redo());
    EXPECT_EQ(FormToJson(session.Document()), documents[i]) << "redoing " << kEdits[i - 1].name;
  }
  EXPECT_FALSE(session.Redo());
  EXPECT_TRUE(session.Modified());
  // After the full walk back and forward, the pictures must still follow the document, not some
  // state left from the undone edits.
  ExpectRendersAsCommand(session, Folder());
}

TEST_F(DesignSessionTest, TheMovesOfOneGestureAreOneStep) {
  DesignSession session(ExampleForm("toolbar.json"), "toolbar.json");
  const std::string before = FormToJson(session.Document());
  // Sends nine patches, for left = 13, 16 and so on to 37; the next value, 40, ends the loop. They
  // share one gesture name, so the history should hold them as one step.
  for (int x = 13; x < 40; x += 3) {
    ControlPatch patch;
    patch.left = x;
    patch.gesture = "drag-1";
    session.PatchControl("Page", patch);
  }
  ControlPatch other;
  other.left = 50;
  other.gesture = "drag-2";
  session.PatchControl("Page", other);
  ASSERT_TRUE(session.Undo());
  // The first undo takes back only drag-2, so left returns from 50 to 37, the last position of
  // drag-1. The second takes back all nine moves at once.
  EXPECT_EQ(session.Document().controls[1].left, 37);
  ASSERT_TRUE(session.Undo());
  EXPECT_EQ(FormToJson(session.Document()), before);
  EXPECT_FALSE(session.CanUndo());
}

TEST_F(DesignSessionTest, AChangeAfterUndoForgetsWhatWasUndone) {
  DesignSession session(EmptyForm(200, 100), "a new form");
  session.AddControl({"Box", "", Rect{}, ""});
  ASSERT_TRUE(session.Undo());
  EXPECT_TRUE(session.CanRedo());
  session.AddControl({"Label", "", Rect{}, ""});
  // The new change drops the undone Box, so the Label is the only step left and gives the undo
  // label. Its name, Label1, was made from its class.
  EXPECT_FALSE(session.CanRedo());
  EXPECT_EQ(session.UndoLabel(), "Add Label1");
}

// ---------------------------------------------------------------------------
// Run mode
// ---------------------------------------------------------------------------

struct Recorder {
  std::vector<Json> events;
  void Attach(DesignSession& session) {
    // The listener captures this recorder's address, so the recorder must not be copied or moved
    // to another place after Attach.
    session.SetEventListener([this](const Json& e) { events.push_back(e); });
  }
};

// Fields not set here keep their defaults: the press in the next test reports Button 1 and Shift 0
// without naming either.
PanelInputAction Action(PanelInputAction::Kind kind, int32_t x, int32_t y) {
  PanelInputAction a;
  a.kind = kind;
  a.x = x;
  a.y = y;
  return a;
}

TEST_F(DesignSessionTest, InputGoesToTheInnermostPanelUnderThePoint) {
  DesignSession session(ExampleForm("toolbar.json"), "toolbar.json");
  // Sheenframe3 is at (120, 3) inside Toolbar, itself at (0, 0): a press 10
  // and 4 pixels into it is 150 and 60 twips on a form in twips.
  const InputResult r = session.Input(Action(PanelInputAction::Kind::MouseDown, 130, 7));
  EXPECT_EQ(r.control, "Sheenframe3");
  // Asserted because the next check indexes the first event. It also shows that the press is not
  // reported for Toolbar, the container.
  ASSERT_EQ(r.events.size(), 1u);
  EXPECT_EQ(r.events[0], (Json{{"mode", "run"},
                               {"control", "Sheenframe3"},
                               {"event", "MouseDown"},
                               {"args", {{"Button", 1}, {"Shift", 0}, {"X", 150}, {"Y", 60}}}}));
  EXPECT_FALSE(r.error);
}

TEST_F(DesignSessionTest, LabelsAndBoxesTakeNoInputOfTheirOwn) {
  DesignSession session(EmptyForm(200, 100), "a new form");
  const std::string panel = session.AddControl({"Sheenframe", "", Rect{0, 0, 100, 50}, ""});
  session.AddControl({"Label", panel, Rect{5, 5, 50, 20}, ""});
  session.AddControl({"Box", "", Rect{150, 50, 190, 90}, ""});
  const InputResult onLabel = session.Input(Action(PanelInputAction::Kind::Click, 10, 10));
  // The point (10, 10) lies on the label, but the click is reported for the panel that holds it.
  // The box lies directly on the form, so a click there has no panel to go to and yields an empty
  // name and no events.
  EXPECT_EQ(onLabel.control, panel);
  ASSERT_EQ(onLabel.events.size(), 1u);
  EXPECT_EQ(onLabel.events[0]["event"], "Click");
  const InputResult onBox = session.Input(Action(PanelInputAction::Kind::Click, 160, 60));
  EXPECT_EQ(onBox.control, "");
  EXPECT_TRUE(onBox.events.empty());
}

TEST_F(DesignSessionTest, RunModeReportsLoadingEventsAndPropertyChanges) {
  DesignSession session(EmptyForm(200, 100), "a new form");
  Recorder recorder;
  recorder.Attach(session);
  const std::string panel = session.AddControl({"Sheenframe", "", Rect{0, 0, 100, 50}, ""});
  session.PatchControl(panel, Properties({{"Caption", "Hi"}, {"OLEDropMode", 1}}));
  // The recorder was attached before AddControl, so the exact list also shows that adding a panel
  // reports nothing. The patch reports once for each property it sets.
  EXPECT_EQ(recorder.events, (std::vector<Json>{
                                 {{"mode", "design"}, {"control", panel}, {"propertyChanged", "Caption"}},
                                 {{"mode", "design"}, {"control", panel}, {"propertyChanged", "OLEDropMode"}},
                             }));
  // Empties the list so that what follows comes from starting run mode and not from the edits.
  recorder.events.clear();
  (void)session.RenderPng(Mode::Run);  // run mode starts: the panel hears Resize as it loads
  // Reading its bag, the panel reports some of its properties changed too.
  ASSERT_FALSE(recorder.events.empty());
  // Looks at the last event only, because the property reports made while loading come before
  // Resize and their number is not fixed here.
  EXPECT_EQ(recorder.events.back(),
            (Json{{"mode", "run"}, {"control", panel}, {"event", "Resize"}, {"args", Json::object()}}));
  // The drop relies on OLEDropMode having been set to 1 by the patch above.
  PanelInputAction drop = Action(PanelInputAction::Kind::Drop, 10, 4);
  drop.text = "dropped";
  const InputResult r = session.Input(drop);
  std::vector<std::string> names;
  // A report without an "event" key gives an empty string here, so a stray property change would
  // make the comparison below fail instead of throwing.
  for (const Json& e : r.events) names.push_back(e.value("event", ""));
  EXPECT_EQ(names, (std::vector<std::string>{"OLEDragOver", "OLEDragOver", "OLEDragDrop"}));
  EXPECT_EQ(r.events.back()["args"]["Data"], "DataObject");
  // The panel is at the form's origin, so 10 pixels at 15 twips each give 150.
  EXPECT_EQ(r.events.back()["args"]["X"], 150);
}

TEST_F(DesignSessionTest, RunModeFollowsTheDocumentAfterEveryChange) {
  DesignSession session(EmptyForm(120, 60), "a new form");
  const std::string panel = session.AddControl({"Sheenframe", "", Rect{0, 0, 120, 60}, ""});
  EXPECT_EQ(Pixels(session, Mode::Run).At(60, 30), 0xC0C0C0u);
  // The sampled pixel (60, 30) is the middle of the form, where a caption could lie, so the
  // caption is emptied along with the color change.
  session.PatchControl(panel, Properties({{"BackColor", "#2040A0"}, {"Caption", ""}}));
  EXPECT_EQ(Pixels(session, Mode::Run).At(60, 30), 0x2040A0u);
  // Both properties were set in one patch, so one undo restores both. Run mode was already drawn
  // twice by now, so a picture kept from before would show the wrong color.
  ASSERT_TRUE(session.Undo());
  EXPECT_EQ(Pixels(session, Mode::Run).At(60, 30), 0xC0C0C0u);
}

TEST_F(DesignSessionTest, AboutPicturesTheDialogThatOkCloses) {
  // An empty name must work whether or not the form has a panel to ask, and give a dialog of the
  // same size.
  for (const bool withPanel : {true, false}) {
    DesignSession session(EmptyForm(120, 60), "a new form");
    if (withPanel) session.AddControl({"Sheenframe", "", Rect{}, ""});
    const std::optional<PngPixels> dialog = DecodePng(session.About(""));
    // Decoding can fail and give no value, so this has to stop the test before the size is read.
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->width, 388u);
    EXPECT_EQ(dialog->height, 305u);
  }
  DesignSession session(EmptyForm(120, 60), "a new form");
  session.AddControl({"Box", "", Rect{}, ""});
  // Naming a control asks that control, and a Box cannot show the dialog, so the session throws
  // instead of falling back to the unnamed case.
  EXPECT_THROW(session.About("Box1"), DesignError);
}

}  // namespace
}  // namespace sf::app::designer
