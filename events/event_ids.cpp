/*
 * Maps each host event to its name and its dispatch id, both held in tables indexed by the enum
 * value; the ids are found by looking the names up in the type library.
 */
#include "events/event_ids.h"

#include <array>
#include <stdexcept>
#include <string>

#include "typelib/type_library.h"

namespace sf::events {

namespace {

// The order must follow HostEvent: MouseMove has the value 3 and takes the fourth name.
constexpr std::array<std::string_view, kHostEventCount> kEventNames = {
    "Click",      "DblClick",        "MouseDown",   "MouseMove",   "MouseUp",         "OLEStartDrag",
    "OLESetData", "OLEGiveFeedback", "OLEDragOver", "OLEDragDrop", "OLECompleteDrag", "Resize",
};
static_assert(static_cast<size_t>(HostEvent::Resize) + 1 == kHostEventCount);

std::array<DISPID, kHostEventCount> ResolveDispIds() {
  std::array<DISPID, kHostEventCount> ids{};
  for (size_t i = 0; i < kHostEventCount; ++i) {
    const typelib::MemberInfo* member =
        typelib::FindMember(typelib::SheenframeEvents(), kEventNames[i], typelib::MemberKind::Method);
    if (!member) throw std::logic_error("__Sheenframe has no event " + std::string(kEventNames[i]));
    ids[i] = member->id;
  }
  return ids;
}

}  // namespace

std::string_view EventName(HostEvent event) { return kEventNames[static_cast<size_t>(event)]; }

DISPID DispIdOf(HostEvent event) {
  // Resolved once, on the first call; if that throws, the table stays uninitialized and the next
  // call tries again.
  static const std::array<DISPID, kHostEventCount> ids = ResolveDispIds();
  return ids[static_cast<size_t>(event)];
}

}  // namespace sf::events
