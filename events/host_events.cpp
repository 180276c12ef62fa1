/*
 * Turns run-time notifications into events for the host. Each handler copies its arguments into a
 * local array of Variants, raises the event synchronously, then copies what the host left there
 * back into the caller's variables. Pointer and drop events first convert X and Y into the scale
 * the host expects, and those two are not copied back. The positions in the array tie the steps
 * together: the index given to TakeBack must be that of the same argument.
 */
#include "events/host_events.h"

#include <array>

#include "events/coordinate_conversion.h"
#include "events/event_ids.h"
#include "platform/base/automation_error.h"

namespace sf::events {

namespace {

void Raise(EventSurface& surface, HostEvent event, std::span<Variant> args) {
  surface.RaiseEvent(DispIdOf(event), args);
}

// Puts what the host left in an event's argument back into the run time's
// variable. A value that has no form in the argument's type is one that a
// typed argument could never have taken: the variable keeps its value.
template <class T>
void TakeBack(const Variant& argument, T& runtimeVariable) {
  // The conversion finishes before the assignment starts, so a failing one cannot leave the
  // variable half changed.
  Guarded([&] { runtimeVariable = argument.To<T>(); });
}

// No handler takes this argument back: a different object assigned to it by the host is dropped,
// while changes made to the data object itself remain.
Variant DataArgument(const Ref<DispatchObject>& Data) { return Variant(Data); }

void RaisePointerEvent(EventSurface& surface, HostEvent event, bool blnParentScale, int16_t& Button, int16_t& Shift,
                       float X, float Y) {
  // Converted before anything is raised, so an error here means the host sees no event. With the
  // container in pixels at 15 twips each and the panel in twips, an X of 300 reaches the host as
  // 20.
  const float convertedX = ConvertX(surface, blnParentScale, X);
  const float convertedY = ConvertY(surface, blnParentScale, Y);
  // The array lives only for this call, which suffices because the event is raised synchronously.
  // Button and Shift are copies too: they change only after the raise returns, and keep their
  // values if it throws.
  std::array<Variant, 4> args = {Variant(Button), Variant(Shift), Variant(convertedX), Variant(convertedY)};
  Raise(surface, event, args);
  TakeBack(args[0], Button);
  TakeBack(args[1], Shift);
  // args[2] and args[3] are the host's copies of the coordinates.
}

}  // namespace

// The event has no arguments, so the span is empty and there is nothing to take back.
void RaiseClick(EventSurface& surface) { Raise(surface, HostEvent::Click, {}); }

void RaiseDblClick(EventSurface& surface) { Raise(surface, HostEvent::DblClick, {}); }

void RaiseMouseDown(EventSurface& surface, bool blnParentScale, int16_t& Button, int16_t& Shift, float X, float Y) {
  RaisePointerEvent(surface, HostEvent::MouseDown, blnParentScale, Button, Shift, X, Y);
}

void RaiseMouseMove(EventSurface& surface, bool blnParentScale, int16_t& Button, int16_t& Shift, float X, float Y) {
  RaisePointerEvent(surface, HostEvent::MouseMove, blnParentScale, Button, Shift, X, Y);
}

void RaiseMouseUp(EventSurface& surface, bool blnParentScale, int16_t& Button, int16_t& Shift, float X, float Y) {
  RaisePointerEvent(surface, HostEvent::MouseUp, blnParentScale, Button, Shift, X, Y);
}

void RaiseOLEStartDrag(EventSurface& surface, const Ref<DispatchObject>& Data, int32_t& AllowedEffects) {
  std::array<Variant, 2> args = {DataArgument(Data), Variant(AllowedEffects)};
  Raise(surface, HostEvent::OLEStartDrag, args);
  TakeBack(args[1], AllowedEffects);
}

void RaiseOLESetData(EventSurface& surface, const Ref<DispatchObject>& Data, int16_t& DataFormat) {
  std::array<Variant, 2> args = {DataArgument(Data), Variant(DataFormat)};
  Raise(surface, HostEvent::OLESetData, args);
  TakeBack(args[1], DataFormat);
}

void RaiseOLEGiveFeedback(EventSurface& surface, int32_t& Effect, VARIANT_BOOL& DefaultCursors) {
  std::array<Variant, 2> args = {Variant(Effect), Variant(DefaultCursors)};
  Raise(surface, HostEvent::OLEGiveFeedback, args);
  // Each argument is taken back on its own, so an Effect that does not convert does not stop
  // DefaultCursors from being updated.
  TakeBack(args[0], Effect);
  TakeBack(args[1], DefaultCursors);
}

void RaiseOLECompleteDrag(EventSurface& surface, int32_t& Effect) {
  std::array<Variant, 1> args = {Variant(Effect)};
  Raise(surface, HostEvent::OLECompleteDrag, args);
  TakeBack(args[0], Effect);
}

void RaiseOLEDragOver(EventSurface& surface, bool blnParentScale, const Ref<DispatchObject>& Data, int32_t& Effect,
                      int16_t& Button, int16_t& Shift, float X, float Y, int16_t& State) {
  const float convertedX = ConvertX(surface, blnParentScale, X);
  const float convertedY = ConvertY(surface, blnParentScale, Y);
  // State comes after the coordinates, so its index is 6; 4 and 5 are the converted X and Y, which
  // are skipped below.
  std::array<Variant, 7> args = {DataArgument(Data),  Variant(Effect),     Variant(Button), Variant(Shift),
                                 Variant(convertedX), Variant(convertedY), Variant(State)};
  Raise(surface, HostEvent::OLEDragOver, args);
  TakeBack(args[1], Effect);
  TakeBack(args[2], Button);
  TakeBack(args[3], Shift);
  TakeBack(args[6], State);
}

void RaiseOLEDragDrop(EventSurface& surface, bool blnParentScale, const Ref<DispatchObject>& Data, int32_t& Effect,
                      int16_t& Button, int16_t& Shift, float X, float Y) {
  const float convertedX = ConvertX(surface, blnParentScale, X);
  const float convertedY = ConvertY(surface, blnParentScale, Y);
  std::array<Variant, 6> args = {DataArgument(Data), Variant(Effect),     Variant(Button),
                                 Variant(Shift),     Variant(convertedX), Variant(convertedY)};
  Raise(surface, HostEvent::OLEDragDrop, args);
  TakeBack(args[1], Effect);
  TakeBack(args[2], Button);
  TakeBack(args[3], Shift);
}

void RaiseResize(EventSurface& surface) { Raise(surface, HostEvent::Resize, {}); }

}  // namespace sf::events
