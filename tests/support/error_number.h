// The automation error a call raises, as a number the tests compare.
#pragma once

#include <cstdint>

#include "platform/base/automation_error.h"

namespace sf::test {

// The error number the call raised, 0 when it returned.
template <class F>
int32_t ErrorOf(F&& call) {
  try {
    call();
  } catch (const AutomationError& e) {
    return e.Number();
  }
  return 0;
}

}  // namespace sf::test
