// sheenframe typelib [--idl]: prints the type library, readably or as IDL.
#include <ostream>

#include "app/cli/command.h"
#include "app/cli/command_line.h"
#include "typelib/library_printer.h"

namespace sf::app {

int RunTypelib(Arguments args, std::ostream& out, std::ostream& /*err*/) {
  bool idl = false;
  CommandLine line("typelib",
                   "Prints the type library: its interfaces, their members with dispatch ids, types and help "
                   "strings, the enumerations and the classes.");
  line.Flag("--idl", "print it as IDL, as a type library compiler reads it", &idl);
  if (!line.Parse(args, out)) return kExitOk;
  if (idl)
    typelib::PrintIdl(out);
  else
    typelib::PrintLibrary(out);
  return kExitOk;
}

}  // namespace sf::app
