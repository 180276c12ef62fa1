// Text as the commands lay it out on a terminal: help wrapped to the
// terminal's width, and lines counted.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sf::app {

// Text for a terminal is wrapped at this width.
inline constexpr size_t kLineWidth = 79;

// The words wrapped at kLineWidth, every line after the first starting
// with indent spaces; the first continues a line that is already
// firstColumn long.
std::string Wrapped(const std::vector<std::string>& words, size_t indent, size_t firstColumn);
std::string Wrapped(std::string_view text, size_t indent, size_t firstColumn);

// How many lines the text holds (each ending in a line break).
int CountLines(std::string_view text);

}  // namespace sf::app
