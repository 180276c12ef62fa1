/*
 * Binds the user control to its notification receiver and answers ambient and containment queries
 * by asking the control on each call.
 */
#include "panel/host/surface.h"

namespace sf::host {

Surface::Surface(ControlNotifications& notifications) : control_(notifications) {}

std::string Surface::AmbientDisplayName() const { return control_.Ambient()->get_DisplayName(); }

Ref<FontObject> Surface::AmbientFont() const { return control_.Ambient()->get_Font(); }

bool Surface::AmbientUserMode() const { return control_.Ambient()->UserMode(); }

// A null collection gives an empty list.
std::vector<Ref<DispatchObject>> Surface::ContainedControls() const {
  const Ref<runtime::ControlCollection> controls = control_.ContainedControls();
  if (!controls) return {};
  return {controls->begin(), controls->end()};
}

}  // namespace sf::host
