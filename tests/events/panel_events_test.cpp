// The panel's events as a host sees them: panels placed on a real container
// form, input and drags delivered by the run time, events heard through a
// sink advised on the panel's connection point.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "panel/sheenframe.h"
#include "platform/base/scale_mode.h"
#include "platform/ole/connection_point.h"
#include "platform/ole/late_bound.h"
#include "platform/runtime/container_form.h"
#include "platform/runtime/drag_drop.h"

namespace sf {
namespace {

// Checks the numbers, order and argument values of the events a panel raises for input, resizing
// and OLE drags. Place connects a recording sink to a new panel and puts it on the fixture's form;
// the sink appends each event to a shared list and then lets the test's handler answer it. Take
// hands the list over and empties it, so tests call it once after the set-up and again after the
// step they check. Input normally goes through the control site, as the run time delivers it, and
// straight to the panel where the site would filter it or hide the caller's variables.
constexpr DISPID kClick = -600, kDblClick = -601, kMouseDown = -605, kMouseMove = 1, kMouseUp = 2;
constexpr DISPID kOLEStartDrag = 3, kOLESetData = 4, kOLEGiveFeedback = 5, kOLEDragOver = 6, kOLEDragDrop = 7,
                 kOLECompleteDrag = 8, kResize = 9;

// One recorded event. The arguments are copies of the values, so a record stays readable after the
// event's by-reference variables are gone.
struct Seen {
  std::string panel;
  DISPID id;
  std::vector<Variant> args;
};

class PanelEventsTest : public ::testing::Test {
 protected:
  // The sinks capture a raw this, so they are disconnected before the form unloads; an event
  // raised during unloading then cannot reach the fixture.
  ~PanelEventsTest() override {
    for (auto& [panel, cookie] : sinks_) panel->EventConnection().Unadvise(cookie);
    form->Unload();
  }

  // A new panel at position (pixels) of the form; its events are recorded
  // under name, and handler (when set) answers them as the host's code.
  Sheenframe& Place(const std::string& name, Point position = {10, 10}) {
    const Ref<Sheenframe> panel = MakeRef<Sheenframe>();
    // Advised before PlaceNew, so that events raised while the panel is being placed are recorded
    // as well.
    const uint32_t cookie =
        panel->EventConnection().Advise(MakeRef<FunctionSink>([this, name](DISPID id, std::span<Variant> args) {
          Seen seen{name, id, {}};
          // Deref stores the value as it is before the handler runs. A DragOver offered effect 3
          // is recorded with 3 even if the handler then answers 1.
          for (const Variant& a : args) seen.args.push_back(a.Deref());
          // Recorded before the handler is called, so an event raised from inside a handler comes
          // after the one that caused it: a drop (7) precedes the source's SetData (4).
          events.push_back(seen);
          if (handler) handler(name, id, args);
        }));
    sinks_.emplace_back(panel, cookie);
    runtime::ControlSite& placed = form->PlaceNew(Ref<DispatchObject>(panel), name, position);
    sites.push_back(&placed);
    // The reference stays valid after the panel is removed from the form, because sinks_ holds a
    // counted reference until the fixture is destroyed.
    return *panel;
  }

  // The events raised since the last call, without the Resize events of
  // placing.
  std::vector<Seen> Take() {
    std::vector<Seen> taken;
    // The filter applies here and not at recording, so keepResize must be set before the Take
    // whose Resize events a test wants to count.
    for (Seen& s : events)
      if (s.id != kResize || keepResize) taken.push_back(std::move(s));
    events.clear();
    return taken;
  }

  // A new form measures in twips, 15 to a pixel here; tests that set no ScaleMode rely on this.
  Ref<runtime::ContainerForm> form = runtime::ContainerForm::Create(200, 100);
  // In order of placing. These are plain pointers, so a test that removes a site from the form
  // must also drop its entry.
  std::vector<runtime::ControlSite*> sites;
  std::vector<Seen> events;
  bool keepResize = false;
  // Receives the event's own arguments and not the recorded copies; what it assigns through
  // Target() goes back to the panel.
  std::function<void(const std::string& panel, DISPID id, std::span<Variant> args)> handler;

 private:
  std::vector<std::pair<Ref<Sheenframe>, uint32_t>> sinks_;
};

// ---------------------------------------------------------------------------
// Coordinates
// ---------------------------------------------------------------------------

TEST_F(PanelEventsTest, APressTenRightAndFourDownInTheContainersUnits) {
  static const struct {
    const char* name;
    std::optional<int16_t> formScaleMode;  // at load; nullopt: no ScaleMode at all
    // Expected position of pixel (10, 4): 10 * 15 = 150 and 4 * 15 = 60 twips; at 1440 twips to
    // the inch that is about 0.104 and 0.042 inches.
    float x, y;
  } cases[] = {
      {"twips", vbTwips, 150, 60},
      {"pixels", vbPixels, 10, 4},
      {"inches", vbInches, static_cast<float>(150.0 / 1440), static_cast<float>(60.0 / 1440)},
      {"no ScaleMode", std::nullopt, 150, 60},
      {"user-defined at load", vbUser, 150, 60},
  };
  for (const auto& c : cases) {
    // The scale is set before Place because the panel decides while it loads whether its container
    // has a usable ScaleMode.
    if (c.formScaleMode)
      form->SetScaleMode(*c.formScaleMode);
    else
      form->RemoveScaleModeMember();
    Sheenframe& panel = Place(c.name);
    // The flag is false both for a missing ScaleMode and for vbUser, which is 0; those two cases
    // expect twips.
    ASSERT_EQ(panel.ParentScale(), c.formScaleMode && *c.formScaleMode != 0) << c.name;
    Take();
    sites.back()->MouseDown(1, 0, 10, 4);
    const std::vector<Seen> seen = Take();
    ASSERT_EQ(seen.size(), 1u) << c.name;
    EXPECT_EQ(seen[0].id, kMouseDown) << c.name;
    EXPECT_EQ(seen[0].args[0], Variant(int16_t{1})) << c.name;
    EXPECT_EQ(seen[0].args[1], Variant(int16_t{0})) << c.name;
    EXPECT_EQ(seen[0].args[2], Variant(c.x)) << c.name;
    EXPECT_EQ(seen[0].args[3], Variant(c.y)) << c.name;
    form->Remove(*sites.back());
    sites.pop_back();
  }
}

TEST_F(PanelEventsTest, TheContainersScaleIsReadAgainAtEveryEvent) {
  Place("Panel");
  Take();
  sites[0]->MouseMove(0, 0, 10, 4);
  form->SetScaleMode(vbPixels);
  sites[0]->MouseMove(0, 0, 10, 4);
  // Once twips at load, always twips: the flag is not decided per event.
  form->SetScaleMode(vbUser);
  // ScaleMode is now 0, but the flag stays set from load, so this event still reads the
  // container's scale and expects 10 * 15 = 150.
  sites[0]->MouseUp(1, 0, 10, 4);
  const std::vector<Seen> seen = Take();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].args[2].ToSingle(), 150.0f);
  EXPECT_EQ(seen[1].args[2].ToSingle(), 10.0f);
  // A container scale of 0 converts like twips in this run time.
  EXPECT_EQ(seen[2].args[2].ToSingle(), 150.0f);
}

TEST_F(PanelEventsTest, ButtonAndShiftPassUnchanged) {
  Place("Panel");
  Take();
  sites[0]->MouseDown(2, 3, 0, 0);
  sites[0]->MouseMove(4, 1, 1, 1);
  sites[0]->MouseUp(1, 7, 2, 2);
  const std::vector<Seen> seen = Take();
  ASSERT_EQ(seen.size(), 3u);
  // Button and shift differ in each pair, so swapped or constant arguments would fail.
  const int16_t expected[][2] = {{2, 3}, {4, 1}, {1, 7}};
  const DISPID ids[] = {kMouseDown, kMouseMove, kMouseUp};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(seen[i].id, ids[i]);
    EXPECT_EQ(seen[i].args[0], Variant(expected[i][0]));
    EXPECT_EQ(seen[i].args[1], Variant(expected[i][1]));
  }
}

TEST_F(PanelEventsTest, CoordinatesTheHostAssignsChangeNothingOutsideIt) {
  Sheenframe& panel = Place("Panel");
  handler = [](const std::string&, DISPID, std::span<Variant> args) {
    args[2].Target() = Variant(-5.0f);
    args[3].Target() = Variant(12345.0f);
  };
  int16_t button = 1, shift = 0;
  float x = 150, y = 60;
  // Called on the panel and not through the site, so that x and y are the very variables a
  // handler's assignment could leak into.
  panel.MouseDown(button, shift, x, y);
  EXPECT_EQ(x, 150.0f);
  EXPECT_EQ(y, 60.0f);
}

TEST_F(PanelEventsTest, ClickDblClickAndResizeCarryNothing) {
  keepResize = true;
  Place("Panel");
  // Discards what placing raised; with keepResize set, its Resize events would otherwise be
  // counted below.
  Take();
  sites[0]->Click();
  sites[0]->DblClick();
  PutProperty(sites[0]->Extender().get(), "Width", 900.0f);
  const std::vector<Seen> seen = Take();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].id, kClick);
  EXPECT_EQ(seen[1].id, kDblClick);
  EXPECT_EQ(seen[2].id, kResize);
  for (const Seen& s : seen) EXPECT_TRUE(s.args.empty());
}

TEST_F(PanelEventsTest, TheHandlersDoNotAskWhetherThePanelIsEnabled) {
  Sheenframe& panel = Place("Panel");
  PutProperty(&panel, "Enabled", false);
  Take();
  // The run time gives a disabled window no input; a notification that
  // reaches the panel is raised all the same.
  sites[0]->Click();
  EXPECT_TRUE(Take().empty());
  int16_t button = 1, shift = 0;
  float x = 15, y = 15;
  // Calling the handlers directly bypasses the run time's check, so these four events come through
  // although Enabled is False.
  panel.Click();
  panel.DblClick();
  panel.MouseDown(button, shift, x, y);
  int32_t effect = runtime::vbDropEffectCopy;
  panel.OLECompleteDrag(effect);
  std::vector<DISPID> ids;
  for (const Seen& s : Take()) ids.push_back(s.id);
  EXPECT_EQ(ids, (std::vector<DISPID>{kClick, kDblClick, kMouseDown, kOLECompleteDrag}));
}

TEST_F(PanelEventsTest, AScaleModeReadErrorRaisesNothing) {
  Place("Panel");
  // The flag was set at load; then the container loses its ScaleMode.
  form->RemoveScaleModeMember();
  Take();
  sites[0]->MouseDown(1, 0, 10, 4);
  EXPECT_TRUE(Take().empty());
  // The error does not come out of MouseDown; the site keeps it. The assertion stops the test here
  // if there is none to read on the next line.
  ASSERT_TRUE(sites[0]->LastError());
  EXPECT_EQ(sites[0]->LastError()->Number(), kErrMemberNotFound);
  // The events without coordinates go on.
  sites[0]->Click();
  EXPECT_EQ(Take().size(), 1u);
}

// ---------------------------------------------------------------------------
// Resize
// ---------------------------------------------------------------------------

Ref<Picture> BitmapPicture(int width, int height) {
  // One 32-bit word per pixel, all of one colour, since the tests depend on the size alone.
  std::vector<uint32_t> words(static_cast<size_t>(width) * static_cast<size_t>(height), 0x3366CC);
  return CreatePictureFromBitmap(CreateBitmap(width, height, 1, 32, words.data()), true);
}

TEST_F(PanelEventsTest, OneResizePerHandlingUnderControlToPicture) {
  keepResize = true;
  Sheenframe& panel = Place("Panel");
  PutPropertyRef(&panel, "Picture", Variant(BitmapPicture(64, 32)));
  // Picture and Style are put before the count starts, so that only the AutoSize put is measured.
  PutProperty(&panel, "Style", int32_t{sfsPicture});
  Take();
  // Take empties the record, so each call counts just the Resize events since the call before.
  const auto resizes = [&] {
    int n = 0;
    for (const Seen& s : Take()) n += s.id == kResize;
    return n;
  };
  // The AutoSize put runs the handling, which fits the panel to the
  // picture: one Resize although the panel resized itself inside.
  PutProperty(&panel, "AutoSize", int32_t{sfasControlToPicture});
  EXPECT_EQ(resizes(), 1);
  EXPECT_EQ(panel.GetUserControl().PixelWidth(), 64);
  EXPECT_EQ(panel.GetUserControl().PixelHeight(), 32);
  // A host that resizes the panel, through its extender or its site.
  PutProperty(sites[0]->Extender().get(), "Width", 3000.0f);
  EXPECT_EQ(resizes(), 1);
  sites[0]->SetBounds(Rect{0, 0, 150, 90});
  EXPECT_EQ(resizes(), 1);
  // The host asked for 150 pixels, yet the width is 64 again: the panel fitted itself back to the
  // picture within the same single Resize.
  EXPECT_EQ(panel.GetUserControl().PixelWidth(), 64);
}

// ---------------------------------------------------------------------------
// Drag and drop
// ---------------------------------------------------------------------------

std::string Describe(const Seen& s) {
  // Gives "panel id arguments". "Target 6 object 3 1 0 10 4 0" is a DragOver with the data object,
  // effect 3, button 1, shift 0, point (10, 4) and state 0. States are 0 on entering, 2 while over
  // and 1 on leaving.
  std::string text = s.panel + " " + std::to_string(s.id);
  for (const Variant& a : s.args) text += a.IsObject() ? " object" : " " + a.ToString();
  return text;
}

std::vector<std::string> Describe(const std::vector<Seen>& seen) {
  std::vector<std::string> out;
  out.reserve(seen.size());
  for (const Seen& s : seen) out.push_back(Describe(s));
  return out;
}

TEST_F(PanelEventsTest, AFromOutsideDropWithTheTargetsEffectGoingBack) {
  form->SetScaleMode(vbPixels);
  Sheenframe& panel = Place("Target");
  // In manual mode the panel passes the drag to the host as events, which the handler needs in
  // order to answer.
  PutProperty(&panel, "OLEDropMode", int16_t{runtime::vbOLEDropManual});
  Take();
  std::string dropped;
  // DragOver answers copy and the drop answers move, so the results below show that each call
  // returns the answer to its own event.
  handler = [&](const std::string&, DISPID id, std::span<Variant> args) {
    if (id == kOLEDragOver) args[1].Target() = Variant(runtime::vbDropEffectCopy);
    if (id == kOLEDragDrop) {
      dropped = CallMethod(args[0].ToObject().get(), "GetData", Variant(int16_t{runtime::vbCFText})).ToString();
      args[1].Target() = Variant(runtime::vbDropEffectMove);
    }
  };
  const Ref<runtime::DataObject> data = MakeRef<runtime::DataObject>();
  data->SetData(Variant("dropped text"), Variant(int16_t{runtime::vbCFText}));
  runtime::DragSession session(data, runtime::vbDropEffectCopy | runtime::vbDropEffectMove);
  runtime::UserControl& target = panel.GetUserControl();
  EXPECT_EQ(session.DragOver(target, 1, 0, 10, 4), runtime::vbDropEffectCopy);
  EXPECT_EQ(session.DragOver(target, 1, 0, 12, 4), runtime::vbDropEffectCopy);
  EXPECT_EQ(session.Drop(target, 1, 0, 12, 5), runtime::vbDropEffectMove);
  EXPECT_EQ(dropped, "dropped text");
  // Enter and over, then the drop, each at its point in the container's
  // pixels.
  EXPECT_EQ(Describe(Take()), (std::vector<std::string>{
                                  "Target 6 object 3 1 0 10 4 0",
                                  "Target 6 object 3 1 0 12 4 2",
                                  "Target 7 object 3 1 0 12 5",
                              }));
}

TEST_F(PanelEventsTest, OLEDragRunsTheSourcesEventsWithTheTargetsOnes) {
  Sheenframe& source = Place("Source", Point{0, 0});
  Sheenframe& target = Place("Target", Point{100, 0});
  PutProperty(&target, "OLEDropMode", int16_t{runtime::vbOLEDropManual});
  Take();
  std::string dropped;
  handler = [&](const std::string& panel, DISPID id, std::span<Variant> args) {
    // GiveFeedback and CompleteDrag begin with a number and not with the data object, so data is
    // null for them. The pointer is borrowed from args and valid during this call only.
    DispatchObject* data = args.empty() || !args[0].IsObject() ? nullptr : args[0].ToObject().get();
    if (panel == "Source" && id == kOLEStartDrag) {
      // Text promised, rendered only when a target asks for it; copying
      // only.
      CallMethod(data, "SetData", Variant(), Variant(int16_t{runtime::vbCFText}));
      args[1].Target() = Variant(runtime::vbDropEffectCopy);
    }
    // args[1] names the format being asked for. The text is stored under it while the target's
    // GetData is still waiting.
    if (panel == "Source" && id == kOLESetData) CallMethod(data, "SetData", Variant("rendered late"), args[1].Deref());
    if (panel == "Target" && id == kOLEDragDrop)
      dropped = CallMethod(data, "GetData", Variant(int16_t{runtime::vbCFText})).ToString();
    // Each later feedback event is still recorded with True, so the answer to one event does not
    // carry over to the next.
    if (panel == "Source" && id == kOLEGiveFeedback) args[1].Target() = Variant(VARIANT_FALSE);
  };
  // Left empty unless the script runs to its end, which tells a drag that never ran from one that
  // ended with effect 0.
  std::optional<int32_t> completed;
  // Stands in for the user's pointer. OLEDrag runs it before returning, so dropped and completed
  // can be checked right after the call.
  form->SetDragScript([&](runtime::DragSession& session) {
    runtime::UserControl& over = target.GetUserControl();
    session.DragOver(over, 1, 0, 2, 3);
    session.DragOver(over, 1, 0, 4, 3);
    // Leaving the target sends it state 1 with its last point, (60, 45) in twips, and gives the
    // source effect 0. The next DragOver counts as a new entry with state 0.
    session.DragOverNothing(1, 0);
    session.DragOver(over, 1, 0, 5, 5);
    completed = session.Drop(over, 1, 0, 5, 6);
  });
  CallMethod(&source, "OLEDrag");
  EXPECT_EQ(dropped, "rendered late");
  EXPECT_EQ(completed, runtime::vbDropEffectCopy);
  // Twips: the form's ScaleMode; the effect offered is the source's copy.
  EXPECT_EQ(Describe(Take()), (std::vector<std::string>{
                                  "Source 3 object 3",
                                  "Target 6 object 1 1 0 30 45 0",
                                  "Source 5 1 True",
                                  "Target 6 object 1 1 0 60 45 2",
                                  "Source 5 1 True",
                                  "Target 6 object 1 1 0 60 45 1",
                                  "Source 5 0 True",
                                  "Target 6 object 1 1 0 75 75 0",
                                  "Source 5 1 True",
                                  // The target's drop handler asks for the
                                  // text, which the source renders then.
                                  "Target 7 object 1 1 0 75 90",
                                  "Source 4 object 1",
                                  "Source 8 1",
                              }));
}

TEST_F(PanelEventsTest, ASourceThatAllowsNothingNeverStartsTheDrag) {
  Sheenframe& source = Place("Source");
  Take();
  handler = [](const std::string&, DISPID id, std::span<Variant> args) {
    if (id == kOLEStartDrag) args[1].Target() = Variant(runtime::vbDropEffectNone);
  };
  CallMethod(&source, "OLEDrag");
  std::vector<DISPID> ids;
  for (const Seen& s : Take()) ids.push_back(s.id);
  // No OLECompleteDrag follows either: the source hears of the start and nothing more.
  EXPECT_EQ(ids, std::vector<DISPID>{kOLEStartDrag});
}

}  // namespace
}  // namespace sf
