// A row of the tables of cases that give a named property (or a named
// situation) a Variant and expect something back: the value read, its type,
// the error raised.
#pragma once

#include "platform/ole/variant.h"

namespace sf::test {

template <class Expected>
struct VariantCase {
  const char* name;
  Variant given;
  Expected expected;
};

}  // namespace sf::test
