// What every command that writes a picture shares: its -o option and the
// writing of the PNG file.
#pragma once

#include <string>
#include <string_view>

#include "app/command.h"
#include "platform/gdi/gdi.h"

namespace sf::app {

// Parses "[-o FILE.png]" (also "--output FILE.png"); without the option the
// answer is defaultPath. Throws UsageError for anything else, for a missing
// or repeated file name, and for a name that does not end in ".png".
std::string ParseOutputPath(Arguments args, std::string_view defaultPath);

// Writes the bitmap as a PNG file at path, creating the folders it names.
// Throws std::runtime_error, naming the path, when that fails.
void WritePicture(const std::string& path, HBITMAP bitmap);

}  // namespace sf::app
