// The input actions of `sheenframe panel`: what a person would do to the
// placed panel with the mouse, delivered as the run time delivers it, in
// command-line order among the other actions.
//
//   --click                      a click
//   --dblclick                   a double click
//   --mouse-down X,Y[,B[,S]]     a button pressed, moved over, released at
//   --mouse-move X,Y[,B[,S]]     pixel (X, Y) from the panel's top-left
//   --mouse-up X,Y[,B[,S]]       corner (the run time reports it in the
//                                panel's twips); B the button (default 1,
//                                the left), S the shift keys (default 0),
//                                each 0 to 7
//   --drop X,Y,TEXT              text dragged in from outside: the pointer
//                                enters the panel at (X, Y), moves over it
//                                there once more and drops it there (the
//                                panel hears it when its OLEDropMode is 1)
//   --drag                       the panel's OLEDrag: a drag with the panel
//                                as its source, which the host moves over
//                                the panel's centre and drops there
//
// The run time gives a disabled panel no input, as a disabled window gets
// none.
#pragma once

#include <iosfwd>
#include <span>
#include <string_view>

#include "app/forms/panel_input.h"
#include "platform/runtime/container_form.h"

namespace sf::app {

// The input actions as options of the command line.
struct PanelInputOption {
  std::string_view name;  // "--mouse-down"
  PanelInputAction::Kind kind;
  std::string_view valueName;  // empty for an option that takes no value
  std::string_view help;
};
std::span<const PanelInputOption> PanelInputOptions();

// The action of the option with its value (empty for one that takes none).
// Throws UsageError for a malformed value.
PanelInputAction ParsePanelInputAction(std::string_view option, std::string_view value);

// Delivers the action to the panel placed at site (whose control is
// panel). An error that the panel's handling raised, and the run time
// kept or let through, goes to err as "error N: description"; the answer
// is then false.
bool RunPanelInputAction(const PanelInputAction& action, runtime::ControlSite& site, std::ostream& err);

}  // namespace sf::app
