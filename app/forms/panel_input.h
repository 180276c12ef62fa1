// Input to a placed panel: what a person would do to it with the mouse,
// delivered as the run time delivers it. The panel command takes the
// actions from its command line (panel_input_actions.h of the commands),
// the designer's run mode from the page.
//
// The run time gives a disabled panel no input, as a disabled window gets
// none.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/base/automation_error.h"
#include "platform/runtime/container_form.h"

namespace sf::app {

struct PanelInputAction {
  enum class Kind : uint8_t { Click, DblClick, MouseDown, MouseMove, MouseUp, Drop, Drag };
  Kind kind = Kind::Click;
  // The pointer at pixel (x, y) from the panel's top-left corner (the run
  // time reports it in the panel's twips).
  int32_t x = 0;
  int32_t y = 0;
  int16_t button = 1;
  int16_t shift = 0;
  // Drop: the text dragged in from outside, which enters the panel at
  // (x, y), moves over it there once more and is dropped there.
  std::string text;
  // Drag: the panel's OLEDrag, carried over the panel's centre and dropped
  // there, or at (x, y) of the panel with dropAtPoint.
  bool dropAtPoint = false;
};

// Delivers the action to the panel placed at site: the error that the
// panel's handling raised, and the run time kept or let through, or
// nothing when the action went through.
std::optional<AutomationError> DeliverPanelInput(const PanelInputAction& action, runtime::ControlSite& site);

}  // namespace sf::app
