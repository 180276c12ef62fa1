// Two views of the type library: a readable listing and IDL.
#pragma once

#include <iosfwd>
#include <string>

#include "typelib/type_library.h"

namespace sf::typelib {

// The name a host's language uses for the type (Basic's As clause):
// "Boolean", "Long", "OLE_COLOR", an enumeration's own name.
std::string BasicTypeName(const TypeRef& type);

// The whole library as a readable listing: enumerations, interfaces with
// every member (dispatch id, kind, signature, category, description) and the
// classes.
void PrintLibrary(std::ostream& out);

// The same library as IDL, the form a type-library compiler reads.
void PrintIdl(std::ostream& out);

}  // namespace sf::typelib
