// sheenframe schema: prints the JSON Schema of form files, which editors use
// to complete and check a form as it is written.
#include <ostream>

#include "app/cli/command.h"
#include "app/cli/command_line.h"
#include "app/forms/form_schema.h"

namespace sf::app {

int RunSchema(Arguments args, std::ostream& out, std::ostream& /*err*/) {
  CommandLine line("schema",
                   "Prints the JSON Schema of form files: the form, the controls of every class with their "
                   "properties, types, enumeration members, system colours, defaults and descriptions, made from "
                   "the type library and the panel's property table. A form refers to it by \"$schema\".");
  if (!line.Parse(args, out)) return kExitOk;
  out << FormSchema().dump(2) << '\n';
  return kExitOk;
}

}  // namespace sf::app
