// The input actions of `sheenframe panel`: their values as the command line
// gives them, and their refusals.
#include "app/cli/panel_input_actions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli/command.h"
#include "tests/app/host_test_support.h"

namespace sf::app {
namespace {

using Kind = PanelInputAction::Kind;

// The rows stand in the order of PanelInputOptions() because the loop pairs the two lists by
// index. An option added, removed or moved there needs the same change here.
TEST(PanelInputActions, WhichOptionsTheyAre) {
  static const struct {
    const char* option;
    bool takesValue;
  } cases[] = {
      {"--click", false},   {"--dblclick", false}, {"--mouse-down", true}, {"--mouse-move", true},
      {"--mouse-up", true}, {"--drop", true},      {"--drag", false},
  };
  // This has to stop the test on a mismatch: the loop below runs to the table's length, and a
  // shorter list would be read past its end.
  ASSERT_EQ(PanelInputOptions().size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(PanelInputOptions()[i].name, cases[i].option);
    // An empty valueName is how an option says that it takes no value, so the flag is compared
    // with its negation.
    EXPECT_EQ(!PanelInputOptions()[i].valueName.empty(), cases[i].takesValue) << cases[i].option;
  }
}

// A field that the value leaves out keeps its default: "10,4" gives button 1 and shift 0, and
// "-3,7,0" replaces the button alone. The options without a value are parsed from an empty string
// and get position 0,0 with the same defaults.
TEST(PanelInputActions, ReadTheirValues) {
  static const struct {
    const char* option;
    const char* value;
    Kind kind;
    // Both coordinates may be negative. The limit is 1000000 either way and is itself accepted;
    // RefuseMalformedValues has 1000001 and -1000001 refused.
    int32_t x, y;
    // The value 7 is accepted for both. The refusal table has button 8 just above the range and
    // shift -1 just below it.
    int16_t button, shift;
    const char* text;
  } cases[] = {
      {"--click", "", Kind::Click, 0, 0, 1, 0, ""},
      {"--dblclick", "", Kind::DblClick, 0, 0, 1, 0, ""},
      {"--drag", "", Kind::Drag, 0, 0, 1, 0, ""},
      {"--mouse-down", "10,4", Kind::MouseDown, 10, 4, 1, 0, ""},
      {"--mouse-move", "-3,7,0", Kind::MouseMove, -3, 7, 0, 0, ""},
      {"--mouse-up", "0,0,2,5", Kind::MouseUp, 0, 0, 2, 5, ""},
      {"--mouse-down", "1000000,-1000000,7,7", Kind::MouseDown, 1000000, -1000000, 7, 7, ""},
      {"--drop", "5,6,hello", Kind::Drop, 5, 6, 1, 0, "hello"},
      // The text is everything after the second comma.
      {"--drop", "5,6,a, b,,c", Kind::Drop, 5, 6, 1, 0, "a, b,,c"},
      {"--drop", "5,6,", Kind::Drop, 5, 6, 1, 0, ""},
  };
  for (const auto& c : cases) {
    const PanelInputAction a = ParsePanelInputAction(c.option, c.value);
    // The row's own text goes with each check, since a failure in a loop would otherwise not say
    // which case it was.
    const std::string row = std::string(c.option) + " " + c.value;
    EXPECT_EQ(a.kind, c.kind) << row;
    EXPECT_EQ(a.x, c.x) << row;
    EXPECT_EQ(a.y, c.y) << row;
    EXPECT_EQ(a.button, c.button) << row;
    EXPECT_EQ(a.shift, c.shift) << row;
    EXPECT_EQ(a.text, c.text) << row;
  }
}

// The rows take the syntax apart: missing fields, a trailing comma, a fifth field, numbers out of
// range, fractions, letters and a leading space. For --drop the second comma is required even
// though the text after it may be empty, so "5,6" is refused here while "5,6," is read above.
TEST(PanelInputActions, RefuseMalformedValues) {
  static const struct {
    const char* option;
    const char* value;
  } cases[] = {
      {"--mouse-down", ""},
      {"--mouse-down", "10"},
      {"--mouse-down", "10,"},
      {"--mouse-down", ",4"},
      {"--mouse-down", "10,4,"},
      {"--mouse-down", "10,4,1,"},
      {"--mouse-down", "10,4,1,0,0"},
      {"--mouse-down", "10,4,8"},
      {"--mouse-down", "10,4,1,-1"},
      {"--mouse-move", "1.5,2"},
      {"--mouse-move", "a,b"},
      {"--mouse-up", " 1,2"},
      {"--mouse-up", "1000001,0"},
      {"--mouse-up", "0,-1000001"},
      {"--drop", "5,6"},
      {"--drop", "5"},
      {"--drop", ",6,text"},
      {"--drop", "x,6,text"},
      {"--frobnicate", "1,2"},
  };
  // The type of the exception matters: a UsageError is a mistake on the command line, which
  // AMalformedActionRunsNothing sees as kExitUsage at the end of a whole run.
  for (const auto& c : cases)
    EXPECT_THROW(ParsePanelInputAction(c.option, c.value), UsageError) << c.option << " " << c.value;
}

// ---------------------------------------------------------------------------
// Whole runs
// ---------------------------------------------------------------------------

struct PanelEvents {
  int status = -1;
  std::vector<std::string> events;  // the Event and PropertyChanged lines, without the Resize events
  std::string err;
};

// Puts "panel --events" before the given arguments, runs the host and splits its output into
// lines. Lines that are exactly "Event Resize" are dropped, so the expected lists hold just what
// the actions caused. The status is handed on unchecked because some callers expect a refusal;
// EventsOf adds that check.
PanelEvents RunPanelCommand(std::vector<std::string> args) {
  args.insert(args.begin(), {"panel", "--events"});
  const HostResult run = RunHostCommand(std::move(args));
  PanelEvents r{run.status, {}, run.err};
  for (const std::string& l : Lines(run.out))
    if (l != "Event Resize") r.events.push_back(l);
  return r;
}

// The events of a run that must succeed.
std::vector<std::string> EventsOf(std::vector<std::string> args) {
  const PanelEvents r = RunPanelCommand(std::move(args));
  // A fatal ASSERT cannot be used in a function that returns a value, so a failed run is recorded
  // here with its error text and the events seen so far still go back to the caller.
  EXPECT_EQ(r.status, kExitOk) << r.err;
  return r.events;
}

// The press is given in pixels and reported in the container's units. At 15 twips a pixel, 10,4
// becomes 150,60; mode 3 reports the pixels themselves; mode 5 reports inches at 96 pixels each,
// 10/96 = 0.104166664 and 4/96 = 0.041666668. Without a scale mode, with "none" and with mode 0
// the event is in twips.
TEST(PanelInputRuns, APressInTheContainersUnits) {
  static const struct {
    std::vector<std::string> scale;
    const char* expected;
  } cases[] = {
      {{}, "Event MouseDown Button=1 Shift=0 X=150 Y=60"},
      {{"--container-scalemode", "1"}, "Event MouseDown Button=1 Shift=0 X=150 Y=60"},
      {{"--container-scalemode", "3"}, "Event MouseDown Button=1 Shift=0 X=10 Y=4"},
      {{"--container-scalemode", "5"}, "Event MouseDown Button=1 Shift=0 X=0.104166664 Y=0.041666668"},
      {{"--container-scalemode", "none"}, "Event MouseDown Button=1 Shift=0 X=150 Y=60"},
      {{"--container-scalemode", "0"}, "Event MouseDown Button=1 Shift=0 X=150 Y=60"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.scale;
    args.insert(args.end(), {"--mouse-down", "10,4"});
    EXPECT_EQ(EventsOf(args), std::vector<std::string>{c.expected});
  }
}

// Scale mode 3 lets the coordinates come back as they were typed, so each line can be matched to
// its action. The --set between the two clicks shows that property changes keep their place among
// the input actions. In "3,4,2" the shift is left out and reported as 0.
TEST(PanelInputRuns, ActionsRunInCommandLineOrder) {
  EXPECT_EQ(EventsOf({"--container-scalemode", "3", "--mouse-move", "1,2,0,1", "--click", "--set", "Caption=x",
                      "--dblclick", "--mouse-up", "3,4,2", "--mouse-down", "5,6,4,7"}),
            (std::vector<std::string>{
                "Event MouseMove Button=0 Shift=1 X=1 Y=2",
                "Event Click",
                "PropertyChanged Caption",
                "Event DblClick",
                "Event MouseUp Button=2 Shift=0 X=3 Y=4",
                "Event MouseDown Button=4 Shift=7 X=5 Y=6",
            }));
}

// Enabled=False comes first so that everything after it meets a disabled panel. Setting
// OLEDropMode still works and is announced, which shows that the missing drop events come from the
// panel being disabled and not from its drop mode.
TEST(PanelInputRuns, ADisabledPanelGetsNoInput) {
  EXPECT_EQ(EventsOf({"--set", "Enabled=False", "--click", "--mouse-down", "1,1", "--set", "OLEDropMode=1", "--drop",
                      "1,1,text"}),
            (std::vector<std::string>{"PropertyChanged Enabled", "PropertyChanged OLEDropMode"}));
}

TEST(PanelInputRuns, TextDroppedOnThePanel) {
  // Without OLEDropMode manual the panel takes no drops and hears nothing.
  EXPECT_EQ(RunPanelCommand({"--drop", "10,4,hello"}).events, std::vector<std::string>{});
  // The comma inside "hello, world" belongs to the text and must not end the value. The position
  // 10,4 in pixels arrives as 150,60 twips, and the panel hears two OLEDragOver events before the
  // drop itself.
  EXPECT_EQ(EventsOf({"--set", "OLEDropMode=1", "--drop", "10,4,hello, world"}),
            (std::vector<std::string>{
                "PropertyChanged OLEDropMode",
                "Event OLEDragOver Data=Object Effect=3 Button=1 Shift=0 X=150 Y=60 State=0",
                "Event OLEDragOver Data=Object Effect=3 Button=1 Shift=0 X=150 Y=60 State=2",
                "Event OLEDragDrop Data=Object Effect=3 Button=1 Shift=0 X=150 Y=60",
            }));
}

// The panel is both the source and the target of this drag, so the events of the two sides
// interleave in one list. The effect the target settles on travels back to the source: 3 in
// OLEGiveFeedback and OLECompleteDrag when the panel takes drops, 0 when it does not.
TEST(PanelInputRuns, ADragFromThePanelDroppedOnItsCentre) {
  // The panel is 82 x 34 pixels: its centre (41, 17) is 615, 255 twips.
  EXPECT_EQ(EventsOf({"--set", "OLEDropMode=1", "--drag"}),
            (std::vector<std::string>{
                "PropertyChanged OLEDropMode",
                "Event OLEStartDrag Data=Object AllowedEffects=3",
                "Event OLEDragOver Data=Object Effect=3 Button=1 Shift=0 X=615 Y=255 State=0",
                "Event OLEGiveFeedback Effect=3 DefaultCursors=True",
                "Event OLEDragDrop Data=Object Effect=3 Button=1 Shift=0 X=615 Y=255",
                "Event OLECompleteDrag Effect=3",
            }));
  // A panel that takes no drops: the drag ends with no effect.
  EXPECT_EQ(RunPanelCommand({"--drag"}).events, (std::vector<std::string>{
                                                    "Event OLEStartDrag Data=Object AllowedEffects=3",
                                                    "Event OLEGiveFeedback Effect=0 DefaultCursors=True",
                                                    "Event OLECompleteDrag Effect=0",
                                                }));
}

// The valid --click stands before the malformed value on purpose. An action that ran before the
// later values were read would leave its Click event in the list.
TEST(PanelInputRuns, AMalformedActionRunsNothing) {
  const PanelEvents r = RunPanelCommand({"--click", "--mouse-down", "10"});
  EXPECT_EQ(r.status, kExitUsage);
  EXPECT_TRUE(r.events.empty());
  EXPECT_NE(r.err.find("--mouse-down takes X,Y"), std::string::npos) << r.err;
  // With nothing after it, --drop has no value at all, which is refused with a different message
  // from a value of the wrong form. The text in brackets names the value that was expected.
  EXPECT_NE(RunPanelCommand({"--drop"}).err.find("--drop needs a value (X,Y,TEXT)"), std::string::npos);
}

}  // namespace
}  // namespace sf::app
