// Text from files and users as messages show it: quoted, printable on a
// terminal whatever bytes it holds, and shortened, so that no file can make
// a message long or move the cursor.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sf::app {

// The text in single quotes, for messages.
std::string Quoted(std::string_view s);
// How much of a name or value from a file a message quotes.
inline constexpr size_t kShownCharacters = 40;
// A name or value from a file in single quotes, printable and shortened to
// kShownCharacters (Shortened), so that no file can make a message long.
std::string QuotedName(std::string_view s, size_t characters = kShownCharacters);
// Paths are shown whole up to the longest a system takes.
inline constexpr size_t kShownPathCharacters = 4096;

// The text as it may be printed to a terminal: control characters (C0, DEL
// and the C1 range), which could move the cursor or start an escape
// sequence, and bytes that are not UTF-8 are written as \xNN; characters
// that reorder text or have no width (U+202E, U+200B, ...) as \uXXXX; a
// backslash stays itself. Text from files (names, classes, paths) goes through it
// before it is printed.
std::string Printable(std::string_view text);
// At most characters characters of the text, printable, and when it is
// longer "…" and its length in bytes ("abc… (33554432 bytes)").
std::string Shortened(std::string_view text, size_t characters = kShownCharacters);
// The same for a message of several lines: its line breaks stay.
std::string PrintableLines(std::string_view text);

// The lines of the text that are not empty, without their line breaks: the
// warnings a reader wrote, one a line.
std::vector<std::string> NonEmptyLines(const std::string& text);

}  // namespace sf::app
