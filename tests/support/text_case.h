// A row of the many tables of cases that give a test one text and expect
// another back: a command line and what completion offers, a broken form
// file and the start of its message, a code page's bytes.
#pragma once

namespace sf::test {

struct TextCase {
  const char* given;
  const char* expected;
};

}  // namespace sf::test
