// Two views of the type library: a readable listing and IDL.
#pragma once

#include <iosfwd>

namespace sf::typelib {

// The whole library as a readable listing: enumerations, interfaces with
// every member (dispatch id, kind, signature, category, description) and the
// classes.
void PrintLibrary(std::ostream& out);

// The same library as IDL, the form a type-library compiler reads.
void PrintIdl(std::ostream& out);

}  // namespace sf::typelib
