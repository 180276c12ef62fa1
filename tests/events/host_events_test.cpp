// The host-event handlers on a surface of the test's own, whose container is
// a real form of the run time, read by name as the panel reads it.
#include "events/host_events.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "events/coordinate_conversion.h"
#include "events/event_ids.h"
#include "platform/base/scale_mode.h"
#include "platform/ole/connection_point.h"
#include "platform/runtime/container_form.h"
#include "platform/runtime/drag_drop.h"
#include "tests/support/error_number.h"
#include "tests/support/variant_case.h"
#include "typelib/type_library.h"

namespace sf::events {
namespace {

using test::ErrorOf;

// A surface in twips whose own ScaleMode read can be made to fail, which
// counts its reads and raises its events to one recording sink.
class TestSurface final : public EventSurface {
 public:
  // The count goes up before the throw, so a read that fails is counted like one that succeeds.
  // The counter is mutable because the interface makes this read const.
  int16_t ScaleMode() const override {
    ++scaleModeReads;
    if (scaleModeError) throw AutomationError(*scaleModeError);
    return vbTwips;
  }
  // Both scales come from the caller, so converting neither reads this surface's ScaleMode nor
  // fails because of scaleModeError.
  float ScaleX(float value, int16_t fromScale, int16_t toScale) const override {
    return sf::ScaleX(value, fromScale, toScale);
  }
  float ScaleY(float value, int16_t fromScale, int16_t toScale) const override {
    return sf::ScaleY(value, fromScale, toScale);
  }
  // Returns whatever the field holds, null included, so a test can swap or take away the container
  // between two raises.
  Ref<DispatchObject> Parent() const override { return parent; }
  // The span is passed on as it is, not copied, so a sink works on the raiser's own argument
  // variants.
  void RaiseEvent(DISPID id, std::span<Variant> args) override { connection.Fire(id, args); }

  mutable int scaleModeReads = 0;
  // While empty, ScaleMode answers twips; a value here is thrown as the error number of an
  // AutomationError on every read until it is cleared.
  std::optional<int32_t> scaleModeError;
  Ref<DispatchObject> parent;
  ConnectionPoint connection;
};

// One raised event as the host saw it.
struct Seen {
  DISPID id;
  // The arguments with references resolved at the time of the event, so that what is assigned to
  // the variables afterwards does not alter the record.
  std::vector<Variant> args;
};

// Connects the surface to a real form as its container and to one sink. The sink stores each event
// in events and then hands the live arguments to onEvent, if a test has set it. The record
// therefore shows the arguments as they arrived, never what the test's own handler made of them.
class HostEventsTest : public ::testing::Test {
 protected:
  HostEventsTest() {
    surface.parent = Ref<DispatchObject>(form);
    surface.connection.Advise(MakeRef<FunctionSink>([this](DISPID id, std::span<Variant> args) {
      Seen seen{id, {}};
      for (const Variant& a : args) seen.args.push_back(a.Deref());
      events.push_back(seen);
      if (onEvent) onEvent(args);
    }));
  }
  // Runs before the members are destroyed, so the surface, the event list and the handler still
  // exist while the form unloads.
  ~HostEventsTest() override { form->Unload(); }

  // The container with the scale mode, or without one.
  void SetContainerScaleMode(std::optional<int16_t> mode) {
    // An empty mode takes the member away altogether, which is a different case from a ScaleMode
    // that is there and holds 0.
    if (mode)
      form->SetScaleMode(*mode);
    else
      form->RemoveScaleModeMember();
  }

  Ref<runtime::ContainerForm> form = runtime::ContainerForm::Create(100, 60);
  TestSurface surface;
  std::vector<Seen> events;
  // The host's handler: what it assigns goes into the event's arguments.
  std::function<void(std::span<Variant> args)> onEvent;
};

// Click, DblClick and MouseDown carry the standard OLE ids, but MouseMove and MouseUp have 1 and 2
// in place of the standard -606 and -607. An id can therefore not be worked out from the event's
// kind, and each is written out here.
TEST(HostEventIds, AreTheTypeLibrarysIds) {
  static const struct {
    HostEvent event;
    DISPID id;
  } cases[] = {
      {HostEvent::Click, -600},    {HostEvent::DblClick, -601},     {HostEvent::MouseDown, -605},
      {HostEvent::MouseMove, 1},   {HostEvent::MouseUp, 2},         {HostEvent::OLEStartDrag, 3},
      {HostEvent::OLESetData, 4},  {HostEvent::OLEGiveFeedback, 5}, {HostEvent::OLEDragOver, 6},
      {HostEvent::OLEDragDrop, 7}, {HostEvent::OLECompleteDrag, 8}, {HostEvent::Resize, 9},
  };
  // Ties the table to the number of events: if kHostEventCount grows and no row is added, the test
  // does not compile.
  static_assert(std::size(cases) == kHostEventCount);
  for (const auto& c : cases) EXPECT_EQ(DispIdOf(c.event), c.id) << EventName(c.event);
}

// ---------------------------------------------------------------------------
// Coordinates
// ---------------------------------------------------------------------------

TEST_F(HostEventsTest, MouseCoordinatesInTheContainersScaleOrInTwips) {
  // A press 10 pixels right of and 4 below the panel's corner arrives as
  // 150, 60 twips.
  static const struct {
    const char* name;
    std::optional<int16_t> containerMode;
    // True asks for the point in the container's scale, false for twips. The last two rows give a
    // container that does have a ScaleMode together with false, to show that the flag decides and
    // not the container.
    bool blnParentScale;
    // Expected values from 150, 60 twips: divided by 15 they are 10, 4 pixels, and divided by 20
    // they are 7.5, 3 points. The inches are divided as doubles and then narrowed to float,
    // because the comparison below is exact.
    float x, y;
  } cases[] = {
      {"twips container", vbTwips, true, 150, 60},
      {"pixels container", vbPixels, true, 10, 4},
      {"inches container", vbInches, true, static_cast<float>(150.0 / 1440), static_cast<float>(60.0 / 1440)},
      {"points container", vbPoints, true, 7.5f, 3},
      // The flag is false for a container without a ScaleMode and for one
      // whose ScaleMode was 0 at load: twips, whatever the container says.
      {"no ScaleMode", std::nullopt, false, 150, 60},
      {"pixels, flag not set", vbPixels, false, 150, 60},
      {"user-defined now, flag not set", vbUser, false, 150, 60},
  };
  for (const auto& c : cases) {
    SetContainerScaleMode(c.containerMode);
    // The list belongs to the fixture and would otherwise keep the events of earlier rows, so the
    // count below would not be 1.
    events.clear();
    int16_t button = 1;
    int16_t shift = 0;
    RaiseMouseDown(surface, c.blnParentScale, button, shift, 150, 60);
    ASSERT_EQ(events.size(), 1u) << c.name;
    EXPECT_EQ(events[0].id, -605) << c.name;
    ASSERT_EQ(events[0].args.size(), 4u) << c.name;
    // Asserted before the values are read, since the result of Get is dereferenced. It also pins
    // the argument to Single, which a converting read such as ToSingle would not show.
    ASSERT_EQ(events[0].args[2].Type(), VarType::Single) << c.name;
    EXPECT_EQ(*events[0].args[2].Get<float>(), c.x) << c.name;
    EXPECT_EQ(*events[0].args[3].Get<float>(), c.y) << c.name;
  }
}

TEST_F(HostEventsTest, EveryConvertingEventReadsBothScaleModesForEachCoordinate) {
  using Raiser = std::function<void()>;
  int16_t button = 1, shift = 0, state = runtime::vbOver;
  int32_t effect = 3;
  const Ref<DispatchObject> data = MakeRef<runtime::DataObject>();
  const struct {
    const char* name;
    Raiser raise;
    // Position of X among the event's arguments; Y follows it directly. Mouse events have Button
    // and Shift in front, so X is at 2; the drag events have Data, Effect, Button and Shift in
    // front, so X is at 4.
    size_t xArg;
  } cases[] = {
      {"MouseDown", [&] { RaiseMouseDown(surface, true, button, shift, 30, 45); }, 2},
      {"MouseMove", [&] { RaiseMouseMove(surface, true, button, shift, 30, 45); }, 2},
      {"MouseUp", [&] { RaiseMouseUp(surface, true, button, shift, 30, 45); }, 2},
      {"OLEDragOver", [&] { RaiseOLEDragOver(surface, true, data, effect, button, shift, 30, 45, state); }, 4},
      {"OLEDragDrop", [&] { RaiseOLEDragDrop(surface, true, data, effect, button, shift, 30, 45); }, 4},
  };
  for (const auto& c : cases) {
    // A change of the container's scale shows at the very next event.
    for (const int16_t mode : {vbTwips, vbPixels}) {
      SetContainerScaleMode(mode);
      events.clear();
      // Reset for each raise, so that the count checked below belongs to one event only.
      surface.scaleModeReads = 0;
      c.raise();
      ASSERT_EQ(events.size(), 1u) << c.name;
      // One read for X and one for Y. A mode remembered from an earlier event or shared by the two
      // coordinates would give a lower count. Only the surface's reads are counted; that the
      // container's mode is read afresh shows in the converted values.
      EXPECT_EQ(surface.scaleModeReads, 2) << c.name;
      // The same 30, 45 twips stay as they are for a twips container and become 30 / 15 = 2 and 45
      // / 15 = 3 for a pixels container.
      const float expectedX = mode == vbTwips ? 30.0f : 2.0f;
      const float expectedY = mode == vbTwips ? 45.0f : 3.0f;
      EXPECT_EQ(events[0].args[c.xArg].ToSingle(), expectedX) << c.name << " mode " << mode;
      EXPECT_EQ(events[0].args[c.xArg + 1].ToSingle(), expectedY) << c.name << " mode " << mode;
    }
  }
}

TEST_F(HostEventsTest, CoordinatesAreNotRounded) {
  SetContainerScaleMode(vbPixels);
  int16_t button = 0, shift = 0;
  RaiseMouseMove(surface, true, button, shift, 7, 22);
  ASSERT_EQ(events.size(), 1u);
  // 7 / 15 is about 0.47 and 22 / 15 about 1.47; rounding to whole pixels would turn them into 0
  // and 1.
  EXPECT_EQ(events[0].args[2].ToSingle(), static_cast<float>(7.0 / 15));
  EXPECT_EQ(events[0].args[3].ToSingle(), static_cast<float>(22.0 / 15));
}

// ---------------------------------------------------------------------------
// Failures
// ---------------------------------------------------------------------------

TEST_F(HostEventsTest, AScaleModeReadErrorEndsTheHandlerBeforeItsEvent) {
  int16_t button = 1, shift = 0, state = runtime::vbEnter;
  int32_t effect = 3;
  const Ref<DispatchObject> data = MakeRef<runtime::DataObject>();
  // The five events that carry a point, each wrapped so that only the flag varies. Every failure
  // below is tried on all of them.
  const std::function<void(bool)> raisers[] = {
      [&](bool flag) { RaiseMouseDown(surface, flag, button, shift, 15, 15); },
      [&](bool flag) { RaiseMouseMove(surface, flag, button, shift, 15, 15); },
      [&](bool flag) { RaiseMouseUp(surface, flag, button, shift, 15, 15); },
      [&](bool flag) { RaiseOLEDragOver(surface, flag, data, effect, button, shift, 15, 15, state); },
      [&](bool flag) { RaiseOLEDragDrop(surface, flag, data, effect, button, shift, 15, 15); },
  };
  static const struct {
    const char* name;
    bool blnParentScale;
    bool removeContainerScaleMode;
    bool noContainer;
    // Thrown by the surface's own ScaleMode. The last row combines it with a false flag: the
    // panel's mode is read for twips too, so its failure stops the event even when the container
    // is not asked.
    std::optional<int32_t> panelError;
    int32_t expected;
  } cases[] = {
      {"container lost its ScaleMode", true, true, false, std::nullopt, kErrMemberNotFound},
      {"no container any more", true, false, true, std::nullopt, kErrObjectNotSet},
      {"panel's ScaleMode fails, container scale", true, false, false, kErrInvalidPropertyValue,
       kErrInvalidPropertyValue},
      {"panel's ScaleMode fails, twips", false, false, false, kErrInvalidPropertyValue, kErrInvalidPropertyValue},
  };
  for (const auto& c : cases) {
    // Each row sets the container's mode, the parent and the panel's error anew, because the
    // fixture is shared and one row's failure would otherwise carry over into the next.
    SetContainerScaleMode(vbTwips);
    if (c.removeContainerScaleMode) form->RemoveScaleModeMember();
    surface.parent = c.noContainer ? nullptr : Ref<DispatchObject>(form);
    surface.scaleModeError = c.panelError;
    for (const auto& raise : raisers) {
      events.clear();
      EXPECT_EQ(ErrorOf([&] { raise(c.blnParentScale); }), c.expected) << c.name;
      // The error alone does not tell when it was raised; the empty list shows that it came before
      // the sink was called.
      EXPECT_TRUE(events.empty()) << c.name;
    }
  }
}

// A container object that answers ScaleMode with whatever it holds.
class OddContainer final : public DispatchObject {
 public:
  explicit OddContainer(Variant scaleMode) : scaleMode_(std::move(scaleMode)) {}
  // Knows the single name ScaleMode, as id 1. Any other name fails the lookup just as on an object
  // without that member.
  HRESULT GetIDsOfNames(std::string_view name, DISPID* id) override {
    *id = name == "ScaleMode" ? 1 : DISPID_UNKNOWN;
    return *id == 1 ? S_OK : DISP_E_UNKNOWNNAME;
  }
  // Ignores the id and the kind of call, since the lookup above gives out only one valid id. The
  // stored value goes back unconverted, so making an integer of it, and failing at that, is left
  // to the reader.
  HRESULT Invoke(DISPID, InvokeKind, std::span<Variant>, Variant* result, ExcepInfo*) override {
    if (result) *result = scaleMode_;
    return S_OK;
  }

 private:
  Variant scaleMode_;
};

TEST_F(HostEventsTest, AContainerScaleModeThatDoesNotConvertRaisesNothing) {
  // Each row: the case, the container's ScaleMode, the error raised.
  static const test::VariantCase<int32_t> cases[] = {
      {"text", Variant("twips"), kErrTypeMismatch},
      {"out of the integer range", Variant(int32_t{70000}), kErrOverflow},
      {"no scale mode the run time converts", Variant(int16_t{12}), kErrInvalidProcedureCall},
  };
  // The rows fail at successive stages: "twips" is not a number at all, 70000 is a number but
  // above 32767, the largest 16-bit integer, and 12 fits the integer but names no scale that can
  // be converted.
  for (const auto& c : cases) {
    surface.parent = MakeRef<OddContainer>(c.given);
    int16_t button = 1, shift = 0;
    EXPECT_EQ(ErrorOf([&] { RaiseMouseDown(surface, true, button, shift, 15, 15); }), c.expected) << c.name;
    EXPECT_TRUE(events.empty()) << c.name;
  }
}

TEST_F(HostEventsTest, EventsWithoutCoordinatesReadNoScaleMode) {
  // Not even a container that has lost its ScaleMode stops them.
  form->RemoveScaleModeMember();
  // With this set, a handler that did read the panel's mode would throw and lose its event,
  // besides showing up in the read count.
  surface.scaleModeError = kErrInvalidPropertyValue;
  int32_t effect = 1, allowed = 3;
  int16_t format = runtime::vbCFText;
  VARIANT_BOOL defaultCursors = VARIANT_TRUE;
  const Ref<DispatchObject> data = MakeRef<runtime::DataObject>();
  RaiseClick(surface);
  RaiseDblClick(surface);
  RaiseOLEStartDrag(surface, data, allowed);
  RaiseOLESetData(surface, data, format);
  RaiseOLEGiveFeedback(surface, effect, defaultCursors);
  RaiseOLECompleteDrag(surface, effect);
  RaiseResize(surface);
  EXPECT_EQ(surface.scaleModeReads, 0);
  std::vector<DISPID> ids;
  for (const Seen& s : events) ids.push_back(s.id);
  // The ids in the order of the raises above, which shows that every event arrived, once and in
  // turn.
  EXPECT_EQ(ids, (std::vector<DISPID>{-600, -601, 3, 4, 5, 8, 9}));
  // Positions 0, 1 and 6 in that order are Click, DblClick and Resize, the events without
  // arguments.
  EXPECT_TRUE(events[0].args.empty());
  EXPECT_TRUE(events[1].args.empty());
  EXPECT_TRUE(events[6].args.empty());
}

// ---------------------------------------------------------------------------
// Arguments by reference
// ---------------------------------------------------------------------------

TEST_F(HostEventsTest, ButtonAndShiftReachTheHostUnchanged) {
  // A container in pixels makes the handler really convert the point, so the test shows that
  // Button and Shift are left out of that conversion.
  SetContainerScaleMode(vbPixels);
  // The single bits 1, 2 and 4, none of them, and all three together as 7.
  for (int16_t button : {0, 1, 2, 4, 7})
    for (int16_t shift : {0, 1, 2, 4, 7}) {
      events.clear();
      // Copies are passed because the handler takes these by reference and may write to them; the
      // loop variables keep the original values to compare with.
      int16_t b = button, s = shift;
      RaiseMouseUp(surface, true, b, s, 15, 30);
      ASSERT_EQ(events.size(), 1u);
      EXPECT_EQ(events[0].args[0], Variant(button));
      EXPECT_EQ(events[0].args[1], Variant(shift));
      // No handler assigns anything here, so the way back from the event's arguments must leave
      // the variables as they were.
      EXPECT_EQ(b, button);
      EXPECT_EQ(s, shift);
    }
}

TEST_F(HostEventsTest, WhatTheHostAssignsGoesBackToTheRunTimesVariables) {
  const Ref<DispatchObject> data = MakeRef<runtime::DataObject>();
  // Each row: the event, the argument the host assigns, and where the run
  // time's variable must then stand.
  int32_t effect = 0, allowed = 0;
  int16_t format = 0, button = 0, shift = 0, state = 0;
  VARIANT_BOOL defaultCursors = VARIANT_TRUE;
  const struct {
    const char* name;
    // An argument such as effect = 3 assigns and then yields the variable itself, so it still
    // binds to the reference parameter. Each raise thus starts from a known value without a
    // separate step.
    std::function<void()> raise;
    size_t argument;
    // Has the argument's own type and differs from the value the raise starts with, so a variable
    // that was never written back cannot pass. For OLECompleteDrag, for example, effect starts at
    // 3 and must end at 0.
    Variant assigned;
    // Reads the variable when called, after the event, and wraps it in a Variant so that 16-bit,
    // 32-bit and Boolean variables compare alike.
    std::function<Variant()> variable;
  } cases[] = {
      {"OLEStartDrag AllowedEffects", [&] { RaiseOLEStartDrag(surface, data, allowed = 3); }, 1, Variant(int32_t{1}),
       [&] { return Variant(allowed); }},
      {"OLESetData DataFormat", [&] { RaiseOLESetData(surface, data, format = 1); }, 1, Variant(int16_t{8}),
       [&] { return Variant(format); }},
      {"OLEGiveFeedback Effect", [&] { RaiseOLEGiveFeedback(surface, effect = 3, defaultCursors); }, 0,
       Variant(int32_t{2}), [&] { return Variant(effect); }},
      {"OLEGiveFeedback DefaultCursors", [&] { RaiseOLEGiveFeedback(surface, effect = 3, defaultCursors); }, 1,
       Variant(VARIANT_FALSE), [&] { return Variant(defaultCursors); }},
      {"OLEDragOver Effect", [&] { RaiseOLEDragOver(surface, false, data, effect = 3, button, shift, 0, 0, state); }, 1,
       Variant(int32_t{1}), [&] { return Variant(effect); }},
      {"OLEDragOver State", [&] { RaiseOLEDragOver(surface, false, data, effect = 3, button, shift, 0, 0, state = 2); },
       6, Variant(int16_t{1}), [&] { return Variant(state); }},
      {"OLEDragDrop Effect", [&] { RaiseOLEDragDrop(surface, false, data, effect = 3, button, shift, 0, 0); }, 1,
       Variant(int32_t{2}), [&] { return Variant(effect); }},
      {"OLECompleteDrag Effect", [&] { RaiseOLECompleteDrag(surface, effect = 3); }, 0, Variant(int32_t{0}),
       [&] { return Variant(effect); }},
      {"MouseDown Button", [&] { RaiseMouseDown(surface, false, button = 1, shift, 0, 0); }, 0, Variant(int16_t{2}),
       [&] { return Variant(button); }},
      {"MouseMove Shift", [&] { RaiseMouseMove(surface, false, button, shift = 0, 0, 0); }, 1, Variant(int16_t{4}),
       [&] { return Variant(shift); }},
  };
  for (const auto& c : cases) {
    // Target reaches the value the argument refers to, so this assigns as a host would to a
    // parameter it was given by reference.
    onEvent = [&](std::span<Variant> args) { args[c.argument].Target() = c.assigned; };
    c.raise();
    EXPECT_EQ(c.variable(), c.assigned) << c.name;
  }
}

TEST_F(HostEventsTest, AnAssignedValueComesBackInTheArgumentsType) {
  // Each row: the case, the value a sink assigns, the effect the run time reads.
  static const test::VariantCase<int32_t> cases[] = {
      {"a whole double", Variant(1.0), 1},
      {"halves to even", Variant(2.5), 2},
      {"a numeric string", Variant("2"), 2},
      // A value no typed argument could take leaves the variable alone.
      {"not a number", Variant("copy"), 3},
      {"out of range", Variant(1e12), 3},
      {"an object", Variant(nullptr), 3},
  };
  for (const auto& c : cases) {
    onEvent = [&](std::span<Variant> args) { args[1].Target() = c.given; };
    // Starts at 3 in every row, so 3 afterwards means that nothing was written back. The rows that
    // do convert end at 1 or 2 for that reason; 2.5 must give 2, where rounding halves up would
    // give 3.
    int32_t effect = 3;
    int16_t button = 1, shift = 0;
    RaiseOLEDragDrop(surface, false, MakeRef<runtime::DataObject>(), effect, button, shift, 0, 0);
    EXPECT_EQ(effect, c.expected) << c.name;
  }
}

TEST_F(HostEventsTest, CoordinatesTheHostAssignsStayWithTheHost) {
  SetContainerScaleMode(vbTwips);
  // The first sink moves the point; a second sink sees what the first left
  // in the copies, but nothing of it reaches the run time's arguments.
  onEvent = [](std::span<Variant> args) {
    args[2].Target() = Variant(9999.0f);
    args[3].Target() = Variant(-1.0f);
    args[0].Target() = Variant(int16_t{1});
  };
  int16_t button = 1, shift = 0;
  // The point is passed as plain numbers, so the caller has no variables in which assigned
  // coordinates could land.
  RaiseMouseDown(surface, true, button, shift, 150, 60);
  ASSERT_EQ(events.size(), 1u);
  // The sink recorded the event before the handler ran, so these are the coordinates as they
  // arrived, not 9999 and -1.
  EXPECT_EQ(events[0].args[2].ToSingle(), 150.0f);
  EXPECT_EQ(events[0].args[3].ToSingle(), 60.0f);
  EXPECT_EQ(button, 1);
}

TEST_F(HostEventsTest, DataIsTheRunTimesOwnObject) {
  const Ref<runtime::DataObject> data = MakeRef<runtime::DataObject>();
  // The host promises text in OLEStartDrag and renders it in OLESetData:
  // both land in the run time's object.
  onEvent = [](std::span<Variant> args) {
    // The handler captures nothing, so the argument is its only way to the object it fills.
    const Ref<runtime::DataObject> host = args[0].ToObjectOf<runtime::DataObject>();
    host->SetData("from the host", Variant(int16_t{runtime::vbCFText}));
  };
  int32_t allowed = 3;
  RaiseOLEStartDrag(surface, Ref<DispatchObject>(data), allowed);
  ASSERT_EQ(events.size(), 1u);
  // Compares identity, not content. The cast brings both pointers to the same base type first.
  EXPECT_EQ(events[0].args[0].ToObject().get(), static_cast<DispatchObject*>(data.get()));
  // Read through the test's own reference: text set by the handler could not be found here if the
  // event had carried a copy.
  EXPECT_EQ(data->GetData(runtime::vbCFText).ToString(), "from the host");
}

}  // namespace
}  // namespace sf::events
