// sheenframe typelib [--idl]: prints the type library, readably or as IDL.
#include <ostream>

#include "app/command.h"
#include "typelib/library_printer.h"

namespace sf::app {

int RunTypelib(Arguments args, std::ostream& out, std::ostream& /*err*/) {
  bool idl = false;
  for (std::string_view a : args) {
    if (a == "--idl")
      idl = true;
    else
      throw UsageError("unknown argument '" + std::string(a) + "'");
  }
  if (idl)
    typelib::PrintIdl(out);
  else
    typelib::PrintLibrary(out);
  return kExitOk;
}

}  // namespace sf::app
