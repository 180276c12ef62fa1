// sheenframe panel [options] [actions]: places one panel on a form, as a
// container does, drives it by name through dispatch as a script host does,
// and prints, saves and pictures it (panel_arguments.h lists the options,
// panel_values.h the value syntax).
#include <ostream>

#include "app/cli/command.h"
#include "app/cli/panel_arguments.h"
#include "app/cli/panel_session.h"

namespace sf::app {

int RunPanel(Arguments args, std::ostream& out, std::ostream& err) {
  // Everything on the command line is checked before the server is loaded,
  // so that a refused command line writes nothing.
  PanelOptions options;
  if (!ParsePanelArguments(args, out, &options)) return kExitOk;
  return RunPanelSession(options, out, err);
}

}  // namespace sf::app
