// The host events: each handler turns one notification of the user-control
// run time into its event on __Sheenframe, raised synchronously, and does
// nothing else. None of them looks at Enabled or any other property first.
//
// Arguments. Every argument except the coordinates goes to the host by
// reference to the run time's own variable: what the host's handler
// assigns (Effect in OLEDragOver or OLEDragDrop, AllowedEffects in
// OLEStartDrag, DefaultCursors in OLEGiveFeedback, ...) is in that variable
// when the handler returns, so that it goes back into the run time's
// drag-and-drop processing. The events carry Variants, so the value comes
// back converted to the argument's type; a value that does not convert
// (a string that is no number, a number out of range) leaves the variable
// as it was, since it could not have been assigned to a typed argument
// either. Data is the run time's data object itself: the host fills or
// reads that very object.
//
// Coordinates. X and Y reach the host as converted copies (see
// coordinate_conversion.h), passed by reference to the copies: what the
// host assigns to them is discarded.
//
// Failures. The handlers trap nothing: an error while reading a scale mode
// ends the handler before its event is raised, and goes to whoever
// delivered the notification. What a sink raises stays with the sink.
#pragma once

#include <cstdint>

#include "events/event_surface.h"
#include "platform/ole/dispatch_object.h"
#include "platform/ole/variant.h"

namespace sf::events {

void RaiseClick(EventSurface& surface);
void RaiseDblClick(EventSurface& surface);

// The mouse notifications: X and Y in the surface's scale, from its
// top-left corner.
void RaiseMouseDown(EventSurface& surface, bool blnParentScale, int16_t& Button, int16_t& Shift, float X, float Y);
void RaiseMouseMove(EventSurface& surface, bool blnParentScale, int16_t& Button, int16_t& Shift, float X, float Y);
void RaiseMouseUp(EventSurface& surface, bool blnParentScale, int16_t& Button, int16_t& Shift, float X, float Y);

// As the source of a drag.
void RaiseOLEStartDrag(EventSurface& surface, const Ref<DispatchObject>& Data, int32_t& AllowedEffects);
void RaiseOLESetData(EventSurface& surface, const Ref<DispatchObject>& Data, int16_t& DataFormat);
void RaiseOLEGiveFeedback(EventSurface& surface, int32_t& Effect, VARIANT_BOOL& DefaultCursors);
void RaiseOLECompleteDrag(EventSurface& surface, int32_t& Effect);

// As a drop target.
void RaiseOLEDragOver(EventSurface& surface, bool blnParentScale, const Ref<DispatchObject>& Data, int32_t& Effect,
                      int16_t& Button, int16_t& Shift, float X, float Y, int16_t& State);
void RaiseOLEDragDrop(EventSurface& surface, bool blnParentScale, const Ref<DispatchObject>& Data, int32_t& Effect,
                      int16_t& Button, int16_t& Shift, float X, float Y);

// The last step of the panel's Resize handler.
void RaiseResize(EventSurface& surface);

}  // namespace sf::events
