// What the host-event handlers read and where they raise: the panel's
// surface as the handlers see it.
//
// The handlers read the surface's ScaleMode, convert with its ScaleX and
// ScaleY, reach the container through Parent (to read its ScaleMode by
// name) and raise the events of __Sheenframe through RaiseEvent. Any of the
// reads may fail with an automation error; the handlers let it go to
// whoever delivered the notification.
#pragma once

#include <cstdint>
#include <span>

#include "platform/ole/dispatch_object.h"
#include "platform/ole/variant.h"

namespace sf::events {

class EventSurface {
 public:
  virtual ~EventSurface() = default;

  // The surface's own scale mode (twips for the panel).
  virtual int16_t ScaleMode() const = 0;
  // Lengths converted between scale modes, singles in and out.
  virtual float ScaleX(float value, int16_t fromScale, int16_t toScale) const = 0;
  virtual float ScaleY(float value, int16_t fromScale, int16_t toScale) const = 0;
  // The container object, or null when there is none.
  virtual Ref<DispatchObject> Parent() const = 0;
  // Raises an event synchronously; the sinks get the arguments by
  // reference, so what they assign is in args when this returns.
  virtual void RaiseEvent(DISPID id, std::span<Variant> args) = 0;
};

}  // namespace sf::events
