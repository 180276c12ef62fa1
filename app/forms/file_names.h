// Names from forms and users made into names of files.
#pragma once

#include <string>
#include <string_view>

namespace sf::app {

// The text reduced to a name that is safe as a file name in the current
// folder: letters, digits, '-', '_', '.', ' ' and UTF-8 beyond ASCII (but
// for the characters that reorder text or have no width) are kept, anything
// else becomes '_'; a leading '.' or '-' (a hidden file, an option) becomes
// '_' too, and the name is cut to 200 bytes. Empty when nothing of it is
// left.
std::string SafeFileName(std::string_view text);

}  // namespace sf::app
