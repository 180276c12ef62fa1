// The session's edits of several controls at once and what the history
// calls its steps: groups that apply whole or not at all, pastes with new
// names, the order of controls, and a put whose repaint raises after it
// stored the value.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/designer/design_error.h"
#include "app/designer/design_session.h"
#include "app/forms/form_file.h"
#include "tests/app/designer/designer_test_support.h"

namespace sf::app::designer {
namespace {

class SessionGroupsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session_.AddControl({"Sheenframe", "", Rect{10, 10, 130, 70}, "Header"});
    session_.AddControl({"Label", "Header", Rect{4, 4, 44, 20}, "Label1"});
    session_.AddControl({"Box", "", Rect{150, 10, 190, 40}, "Box1"});
  }

  ControlPatch Move(int32_t left, int32_t top) {
    ControlPatch p;
    p.left = left;
    p.top = top;
    return p;
  }

  std::vector<std::string> Names(const std::vector<FormControl>& controls) {
    std::vector<std::string> names;
    names.reserve(controls.size());
    for (const FormControl& c : controls) names.push_back(c.name);
    return names;
  }

  DesignSession session_{(UseBuiltServer(), EmptyForm(240, 160)), "a new form"};
};

TEST_F(SessionGroupsTest, EachStepIsNamedForWhatItChanged) {
  ControlPatch resize;
  resize.width = 140;
  ControlPatch rename;
  rename.name = "Banner";
  ControlPatch out;
  out.parent = "";
  const struct {
    const char* control;
    ControlPatch patch;
    const char* label;
  } cases[] = {
      {"Box1", Move(152, 12), "Move Box1"},
      {"Header", resize, "Resize Header"},
      {"Header", Properties({{"GradientAngle", 30}}), "Set GradientAngle of Header"},
      {"Header", Properties({{"GradientAngle", 31}, {"Caption", "x"}}), "Set 2 properties of Header"},
      {"Label1", out, "Move Label1 onto the form"},
      {"Header", rename, "Rename Header to Banner"},
  };
  for (const auto& c : cases) {
    session_.PatchControl(c.control, c.patch);
    EXPECT_EQ(session_.UndoLabel(), c.label);
  }
}

TEST_F(SessionGroupsTest, AGroupIsOneStepUnderItsLabelAndFailsWhole) {
  const std::string before = FormToJson(session_.Document());
  session_.Group("Move 2 controls", "", [&] {
    session_.PatchControl("Header", Move(20, 20));
    session_.PatchControl("Box1", Move(160, 20));
  });
  EXPECT_EQ(session_.UndoLabel(), "Move 2 controls");
  ASSERT_TRUE(session_.Undo());
  EXPECT_EQ(FormToJson(session_.Document()), before);
  EXPECT_FALSE(session_.CanUndo() && session_.UndoLabel() == "Move 2 controls");

  // The second request names no control: the first one's move is undone
  // with it, and the history is as it was.
  const std::string label = session_.UndoLabel();
  EXPECT_THROW(session_.Group("Move 2 controls", "",
                              [&] {
                                session_.PatchControl("Header", Move(30, 30));
                                session_.PatchControl("Nobody", Move(1, 1));
                              }),
               DesignError);
  EXPECT_EQ(FormToJson(session_.Document()), before);
  EXPECT_EQ(session_.UndoLabel(), label);
  EXPECT_EQ(session_.DescribeControl("Header")["left"], 10);
}

TEST_F(SessionGroupsTest, GroupsOfOneGestureMergeIntoOneStep) {
  for (int x = 11; x <= 15; ++x)
    session_.Group("Move 2 controls", "drag-1", [&] {
      session_.PatchControl("Header", Move(x, 10));
      session_.PatchControl("Box1", Move(x + 140, 10));
    });
  EXPECT_EQ(session_.UndoLabel(), "Move 2 controls");
  ASSERT_TRUE(session_.Undo());
  EXPECT_EQ(session_.DescribeControl("Header")["left"], 10);
  EXPECT_EQ(session_.DescribeControl("Box1")["left"], 150);
}

TEST_F(SessionGroupsTest, PastedControlsKeepTheirChildrenAndTakeFreeNames) {
  FormFile clip;
  clip.width = 240;
  clip.height = 160;
  for (const FormControl& c : session_.Document().controls) clip.controls.push_back(c);
  const std::vector<std::string> names = session_.Paste(clip, "", 8, 8);
  EXPECT_EQ(names, (std::vector<std::string>{"Header1", "Box2"}));
  EXPECT_EQ(session_.UndoLabel(), "Paste 2 controls");
  const Json header = session_.DescribeControl("Header1");
  EXPECT_EQ(header["left"], 18);
  EXPECT_EQ(header["top"], 18);
  // The label inside the copy is a copy too, under a name of its own.
  const FormControl& copy = session_.Document().controls[2];
  ASSERT_EQ(copy.controls.size(), 1u);
  EXPECT_EQ(copy.controls[0].name, "Label2");
  EXPECT_EQ(session_.DescribeControl("Label2")["parent"], "Header1");

  // Into a panel, a single control.
  FormFile one;
  one.width = 10;
  one.height = 10;
  one.controls.push_back(session_.Document().controls[1]);
  EXPECT_EQ(session_.Paste(one, "Header", 0, 0), (std::vector<std::string>{"Box3"}));
  EXPECT_EQ(session_.UndoLabel(), "Paste Box3");
  EXPECT_EQ(session_.DescribeControl("Box3")["parent"], "Header");
  EXPECT_THROW(session_.Paste(one, "Box1", 0, 0), DesignError) << "a box holds no controls";
}

TEST_F(SessionGroupsTest, TheIndexPutsAControlInFrontOrBehindItsSiblings) {
  ControlPatch back;
  back.index = 0;
  session_.PatchControl("Box1", back);
  EXPECT_EQ(Names(session_.Document().controls), (std::vector<std::string>{"Box1", "Header"}));
  EXPECT_EQ(session_.UndoLabel(), "Reorder Box1");
  ControlPatch front;
  front.index = 99;
  session_.PatchControl("Box1", front);
  EXPECT_EQ(Names(session_.Document().controls), (std::vector<std::string>{"Header", "Box1"}));
}

TEST_F(SessionGroupsTest, APutWhoseRepaintRaisesAfterStoringIsAStepThatUndoes) {
  session_.PatchControl("Header", Properties({{"Style", "sfsGradient"}}));
  const uint64_t revision = session_.Revision();
  const PatchResult r = session_.PatchControl("Header", Properties({{"GradientAngle", "NaN"}}));
  ASSERT_EQ(r.properties.size(), 1u);
  const PutOutcome& outcome = r.properties[0].second;
  EXPECT_EQ(outcome.kind, PutOutcome::Kind::Error);
  EXPECT_EQ(outcome.number, 6);
  EXPECT_TRUE(outcome.stored);
  EXPECT_GT(session_.Revision(), revision) << "the canvas is drawn again";
  EXPECT_TRUE(session_.Modified());
  EXPECT_EQ(session_.UndoLabel(), "Set GradientAngle of Header");
  EXPECT_EQ(session_.DescribeControl("Header")["properties"]["GradientAngle"]["text"], "NaN");
  ASSERT_TRUE(session_.Undo());
  EXPECT_EQ(session_.DescribeControl("Header")["properties"]["GradientAngle"]["value"], 0);

  // A value the put refuses stores nothing and is no step.
  const std::string label = session_.UndoLabel();
  const PatchResult refused = session_.PatchControl("Header", Properties({{"AlignmentCushion", -1}}));
  EXPECT_EQ(refused.properties[0].second.kind, PutOutcome::Kind::Refused);
  EXPECT_EQ(session_.UndoLabel(), label);
}

}  // namespace
}  // namespace sf::app::designer
