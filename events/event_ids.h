// The events of __Sheenframe that the handlers raise, by name, and their
// dispatch ids as the type library gives them: the type library is the one
// list of the event interface, so the ids are looked up there.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/ole/dispatch_object.h"

namespace sf::events {

enum class HostEvent : uint8_t {
  Click,
  DblClick,
  MouseDown,
  MouseMove,
  MouseUp,
  OLEStartDrag,
  OLESetData,
  OLEGiveFeedback,
  OLEDragOver,
  OLEDragDrop,
  OLECompleteDrag,
  Resize,
};

inline constexpr size_t kHostEventCount = 12;

// The event's name on __Sheenframe.
std::string_view EventName(HostEvent event);

// The event's dispatch id on __Sheenframe. Throws std::logic_error on first
// use if the type library lacks one of the events.
DISPID DispIdOf(HostEvent event);

}  // namespace sf::events
