// Where the code at an address was loaded from: the full path of the
// shared library (or program) that holds it, in UTF-8. Empty when the
// system cannot say.
#pragma once

#include <string>

#include "platform/base/base_api.h"

namespace sf {

SF_BASE_API std::string ModulePathOf(const void* address);

}  // namespace sf
