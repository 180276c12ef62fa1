// One run of `sheenframe panel`, as a container runs a control: load the
// server, make a form, place one panel on it (new, or loaded from a form
// file), size and show it, drive it by name through dispatch as a script
// host does, then print, save and picture what came out.
#pragma once

#include <iosfwd>

#include "app/cli/panel_arguments.h"

namespace sf::app {

// Runs the checked options. Output (--get, --props, --events) goes to out;
// each automation error that a put, a method or a get raises goes to err as
// "error N: description", and the run goes on with the next step, ending
// with status 1. Failures that end the run (no server, a form file that
// does not load) throw std::runtime_error.
int RunPanelSession(const PanelOptions& options, std::ostream& out, std::ostream& err);

}  // namespace sf::app
