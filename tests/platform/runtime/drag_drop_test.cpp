// OLE drag and drop between controls of the run time.
#include "platform/runtime/drag_drop.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ole/late_bound.h"
#include "platform/runtime/container_form.h"
#include "tests/platform/runtime/runtime_fixtures.h"

namespace sf::runtime {
namespace {

using test::ErrorOf;
using test::Joined;
using test::RecordingControl;

// Plays OLE drags between three recording controls in one 200 by 60 pixel form. The script handed
// to SetDragScript runs inside source_'s OLEDrag and stands in for the mouse: its DragSession
// calls raise the events that each control writes to its log, and the tests compare those logs.
class DragDropTest : public ::testing::Test {
 protected:
  DragDropTest() {
    form_->PlaceNew(source_, "Source", Point{0, 0});
    form_->PlaceNew(target_, "Target", Point{50, 0});
    form_->PlaceNew(other_, "Other", Point{100, 0});
    // Only the two receiving controls are opened for drops; source_ only starts drags in these
    // tests.
    target_->surface.put_OLEDropMode(vbOLEDropManual);
    other_->surface.put_OLEDropMode(vbOLEDropManual);
    // Setting up may already have logged something, and the tests compare whole logs, so each
    // starts from an empty one.
    for (RecordingControl* c : {source_.get(), target_.get(), other_.get()}) c->log.clear();
  }

  Ref<ContainerForm> form_ = ContainerForm::Create(200, 60);
  Ref<RecordingControl> source_ = MakeRef<RecordingControl>();
  Ref<RecordingControl> target_ = MakeRef<RecordingControl>();
  Ref<RecordingControl> other_ = MakeRef<RecordingControl>();
};

TEST_F(DragDropTest, WithoutAScriptTheDragEndsOverNothing) {
  source_->surface.OLEDrag();
  // The 3 is copy (1) plus move (2), the effects on offer before the handler has its say; the
  // closing 0 is vbDropEffectNone.
  EXPECT_EQ(Joined(source_->log), "OLEStartDrag 3, OLECompleteDrag 0");
}

TEST_F(DragDropTest, MoveOverATargetAndDrop) {
  source_->onStartDrag = [](const Ref<DataObject>& data, int32_t& allowed) {
    data->SetData("dragged text", int16_t{vbCFText});
    allowed = vbDropEffectCopy | vbDropEffectMove;
  };
  // The target would copy, and reads the text on the drop.
  target_->onDragOver = [](const Ref<DataObject>&, int32_t& effect) { effect = vbDropEffectCopy; };
  std::string dropped;
  target_->onDragDrop = [&](const Ref<DataObject>& data, int32_t& effect) {
    dropped = data->GetData(vbCFText).ToString();
    effect = vbDropEffectCopy;
  };
  // Starts at -1, which is no drop effect, so the check below also fails if the script never runs.
  int32_t overEffect = -1;
  form_->SetDragScript([&](DragSession& session) {
    // Positions go in as pixels and reach the handlers as twips, 15 to the pixel: (2, 3) is logged
    // as 30 45.
    overEffect = session.DragOver(target_->surface, 1, 0, 2, 3);
    session.DragOver(target_->surface, 1, 0, 4, 3);
    session.Drop(target_->surface, 1, 0, 4, 5);
  });
  source_->surface.OLEDrag();
  EXPECT_EQ(overEffect, vbDropEffectCopy);
  EXPECT_EQ(dropped, "dragged text");
  // State 0 is entering and state 2 is moving on within the same control. The drop adds no further
  // OLEDragOver because the pointer is already over the target.
  EXPECT_EQ(Joined(target_->log),
            "OLEDragOver 3 1 0 30 45 state 0, OLEDragOver 3 1 0 60 45 state 2, OLEDragDrop 3 1 0 60 75");
  EXPECT_EQ(Joined(source_->log),
            "OLEStartDrag 3, OLEGiveFeedback 1 default, OLEGiveFeedback 1 default, OLECompleteDrag 1");
}

TEST_F(DragDropTest, LeavingATargetTellsIt) {
  // Moving to another control, or to nothing, sends the control left behind a state 1 event. It
  // carries that control's own last position, so target_ hears 15 15 and not the 30 30 of other_.
  form_->SetDragScript([&](DragSession& session) {
    session.DragOver(target_->surface, 0, 0, 1, 1);
    session.DragOver(other_->surface, 0, 0, 2, 2);
    session.DragOverNothing(0, 0);
    session.Cancel();
  });
  source_->surface.OLEDrag();
  EXPECT_EQ(Joined(target_->log), "OLEDragOver 3 0 0 15 15 state 0, OLEDragOver 3 0 0 15 15 state 1");
  EXPECT_EQ(Joined(other_->log), "OLEDragOver 3 0 0 30 30 state 0, OLEDragOver 3 0 0 30 30 state 1");
  EXPECT_EQ(source_->log.back(), "OLECompleteDrag 0");
}

TEST_F(DragDropTest, AControlThatTakesNoDropsHearsNothing) {
  // Undoes the fixture's setting. The source still gets feedback, with effect 0, although the
  // target is told nothing.
  target_->surface.put_OLEDropMode(vbOLEDropNone);
  int32_t dropEffect = -1;
  form_->SetDragScript([&](DragSession& session) { dropEffect = session.Drop(target_->surface, 1, 0, 1, 1); });
  source_->surface.OLEDrag();
  EXPECT_TRUE(target_->log.empty()) << Joined(target_->log);
  EXPECT_EQ(dropEffect, vbDropEffectNone);
  EXPECT_EQ(Joined(source_->log), "OLEStartDrag 3, OLEGiveFeedback 0 default, OLECompleteDrag 0");
}

TEST_F(DragDropTest, EffectsBeyondTheAllowedOnesAreDropped) {
  source_->onStartDrag = [](const Ref<DataObject>&, int32_t& allowed) { allowed = vbDropEffectMove; };
  // The target answers 3, but the source allows only move (2), so 3 & 2 leaves 2 as the final
  // effect.
  target_->onDragDrop = [](const Ref<DataObject>&, int32_t& effect) { effect = vbDropEffectCopy | vbDropEffectMove; };
  form_->SetDragScript([&](DragSession& session) { session.Drop(target_->surface, 1, 0, 1, 1); });
  source_->surface.OLEDrag();
  EXPECT_EQ(source_->log.back(), "OLECompleteDrag 2");
}

TEST_F(DragDropTest, ASourceThatAllowsNothingNeverStarts) {
  // The log shows 3 because the effects are recorded as offered, before this handler clears them.
  // With none left there is no script run and no OLECompleteDrag either.
  source_->onStartDrag = [](const Ref<DataObject>&, int32_t& allowed) { allowed = vbDropEffectNone; };
  bool scriptRan = false;
  form_->SetDragScript([&](DragSession&) { scriptRan = true; });
  source_->surface.OLEDrag();
  EXPECT_FALSE(scriptRan);
  EXPECT_EQ(Joined(source_->log), "OLEStartDrag 3");
}

TEST_F(DragDropTest, PromisedFormatsAreRenderedByTheSourceOnRequest) {
  // An empty Variant with a format promises that format without giving its value; OLESetData asks
  // for the value when somebody reads it.
  source_->onStartDrag = [](const Ref<DataObject>& data, int32_t&) { data->SetData(Variant(), int16_t{vbCFText}); };
  source_->onSetData = [](const Ref<DataObject>& data, int16_t& format) { data->SetData("late", format); };
  Variant got;
  target_->onDragDrop = [&](const Ref<DataObject>& data, int32_t&) {
    EXPECT_TRUE(data->GetFormat(vbCFText));
    got = data->GetData(vbCFText);
    // Rendered once; the second read finds the value.
    data->GetData(vbCFText);
  };
  form_->SetDragScript([&](DragSession& session) { session.Drop(target_->surface, 1, 0, 1, 1); });
  source_->surface.OLEDrag();
  EXPECT_EQ(got, Variant("late"));
  // OLESetData appears once for two reads. The target leaves the effect alone, so all of the
  // allowed 3 stands to the end.
  EXPECT_EQ(Joined(source_->log), "OLEStartDrag 3, OLEGiveFeedback 3 default, OLESetData 1, OLECompleteDrag 3");
}

TEST_F(DragDropTest, DataFromOutsideTheRunTime) {
  const Ref<DataObject> data = MakeRef<DataObject>();
  data->SetData("outside");
  // This session has data and allowed effects but no source control, so only the target logs
  // events.
  DragSession session(data, vbDropEffectCopy);
  ASSERT_TRUE(session.Active());
  EXPECT_EQ(session.Drop(target_->surface, 0, 0, 0, 0), vbDropEffectCopy);
  EXPECT_FALSE(session.Active());
  EXPECT_EQ(session.FinalEffect(), vbDropEffectCopy);
  // Dropping without an earlier DragOver still raises the entering event first, then the drop.
  EXPECT_EQ(Joined(target_->log), "OLEDragOver 1 0 0 0 0 state 0, OLEDragDrop 1 0 0 0 0");
}

// The inner block ends the session's life without a Drop or Cancel. Its destructor must then send
// the target its leave event and the source its completion with effect 0.
TEST_F(DragDropTest, AnAbandonedSessionIsCancelledWhenItGoes) {
  {
    DragSession session(source_->surface);
    session.DragOver(target_->surface, 0, 0, 1, 1);
  }
  EXPECT_EQ(target_->log.back(), "OLEDragOver 3 0 0 15 15 state 1");
  EXPECT_EQ(source_->log.back(), "OLECompleteDrag 0");
}

// A drag whose targets the platform knows: the source hears what they do.
TEST_F(DragDropTest, APlatformsDragTellsTheSourceWhatItsTargetsDo) {
  source_->onStartDrag = [](const Ref<DataObject>&, int32_t& allowed) { allowed = vbDropEffectMove; };
  source_->onGiveFeedback = [](int32_t& effect, VARIANT_BOOL& cursors) {
    if (effect == vbDropEffectNone) cursors = VARIANT_FALSE;
  };
  {
    DragSession session(source_->surface);
    EXPECT_TRUE(session.GiveFeedback(vbDropEffectMove));
    EXPECT_FALSE(session.GiveFeedback(vbDropEffectNone)) << "the handler set a cursor of its own";
    session.Finish(vbDropEffectCopy | vbDropEffectMove);
    EXPECT_FALSE(session.Active());
    EXPECT_EQ(session.FinalEffect(), vbDropEffectMove) << "narrowed to the allowed effects";
    session.Finish(vbDropEffectMove);
  }
  EXPECT_EQ(Joined(source_->log),
            "OLEStartDrag 3, OLEGiveFeedback 2 default, OLEGiveFeedback 0 default, "
            "OLECompleteDrag 2");
  // A drag abandoned tells nobody, and its promises are no longer rendered.
  source_->log.clear();
  source_->onStartDrag = [](const Ref<DataObject>& data, int32_t&) { data->SetData(Variant(), int16_t{vbCFText}); };
  Ref<DataObject> kept;
  {
    DragSession session(source_->surface);
    kept = session.Data();
    session.DragOver(target_->surface, 0, 0, 1, 1);
    session.Abandon();
  }
  EXPECT_EQ(ErrorOf([&] { kept->GetData(vbCFText); }), kErrFormatMismatch);
  EXPECT_EQ(Joined(source_->log), "OLEStartDrag 3, OLEGiveFeedback 3 default");
  EXPECT_EQ(Joined(target_->log), "OLEDragOver 3 0 0 15 15 state 0");
}

TEST(DataObject, FilesAreACollectionNumberedFromOne) {
  const Ref<DataObject> data = MakeRef<DataObject>();
  const Ref<DataObjectFiles> files = data->get_Files();
  EXPECT_FALSE(data->GetFormat(vbCFFiles));
  EXPECT_EQ(ErrorOf([&] { data->GetData(vbCFFiles); }), kErrFormatMismatch);
  files->Add("b.txt");
  files->Add("a.txt", int32_t{1});
  files->Add("c.txt", int32_t{3});
  EXPECT_EQ(files->Names(), (std::vector<std::string>{"a.txt", "b.txt", "c.txt"}));
  EXPECT_TRUE(data->GetFormat(vbCFFiles));
  EXPECT_EQ(data->Formats(), std::vector<int16_t>{vbCFFiles});
  EXPECT_EQ(data->GetData(vbCFFiles), Variant(files)) << "the collection itself";
  EXPECT_EQ(CallMethod(files.get(), "Item", int32_t{2}), Variant("b.txt"));
  EXPECT_EQ(GetProperty(data.get(), "Files"), Variant(files));
  EXPECT_EQ(GetProperty(files.get(), "Count"), Variant(int32_t{3}));
  const struct {
    const char* what;
    std::function<void()> call;
    int32_t error;
  } cases[] = {
      {"Item 0", [&] { files->Item(0); }, kErrSubscriptOutOfRange},
      {"Item 4", [&] { files->Item(4); }, kErrSubscriptOutOfRange},
      {"Add at 5", [&] { files->Add("x", int32_t{5}); }, kErrSubscriptOutOfRange},
      {"Remove 0", [&] { files->Remove(0); }, kErrSubscriptOutOfRange},
      {"a value of vbCFFiles", [&] { data->SetData("x", int16_t{vbCFFiles}); }, kErrFormatMismatch},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.call), c.error) << c.what;
  files->Remove(2);
  EXPECT_EQ(files->Names(), (std::vector<std::string>{"a.txt", "c.txt"}));
  data->Clear();
  EXPECT_EQ(files->get_Count(), 0);
  EXPECT_FALSE(data->GetFormat(vbCFFiles));
  // A promise of files is rendered into the collection.
  data->SetData(Variant(), int16_t{vbCFFiles});
  EXPECT_TRUE(data->GetFormat(vbCFFiles));
  EXPECT_TRUE(data->Promised(vbCFFiles));
  data->SetRenderRequest([](DataObject& d, int16_t format) {
    if (format == vbCFFiles) d.Files()->Add("late.txt");
  });
  EXPECT_EQ(data->GetData(vbCFFiles), Variant(files));
  EXPECT_FALSE(data->Promised(vbCFFiles));
  EXPECT_EQ(files->Names(), std::vector<std::string>{"late.txt"});
}

TEST(DataObject, FormatsAndValues) {
  const Ref<DataObject> data = MakeRef<DataObject>();
  EXPECT_EQ(ErrorOf([&] { data->GetData(vbCFText); }), kErrFormatMismatch);
  data->SetData("text");
  EXPECT_TRUE(data->GetFormat(vbCFText));
  EXPECT_FALSE(data->GetFormat(vbCFBitmap));
  data->SetData(LoadPicture());
  EXPECT_TRUE(data->GetFormat(vbCFBitmap));
  // Text and pictures imply a format of their own; a plain number does not, so storing one without
  // naming a format raises.
  EXPECT_EQ(ErrorOf([&] { data->SetData(int32_t{5}); }), kErrFormatMismatch);
  // A promise nobody renders gives nothing.
  data->SetData(Variant(), int16_t{vbCFRTF});
  EXPECT_TRUE(data->GetFormat(vbCFRTF));
  // GetFormat reports the promise, but this object has no source to render it, so reading raises
  // just as for a format never set.
  EXPECT_EQ(ErrorOf([&] { data->GetData(vbCFRTF); }), kErrFormatMismatch);
  // The same methods are reached by name here, through late binding, and must give the same
  // answers.
  EXPECT_EQ(CallMethod(data.get(), "GetData", int16_t{vbCFText}), Variant("text"));
  EXPECT_EQ(CallMethod(data.get(), "GetFormat", int16_t{vbCFFiles}), Variant(false));
  CallMethod(data.get(), "Clear");
  EXPECT_FALSE(data->GetFormat(vbCFText));
}

}  // namespace
}  // namespace sf::runtime
