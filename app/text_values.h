// The pieces of text the host's command lines share: whole numbers and
// decimals, quoted text in messages, and picture sizes. Property values
// have their own spellings (value_codec.h).
#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/base/color.h"
#include "platform/base/text_compare.h"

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

// The parts of the text between its commas, each without the blanks around
// it: "Arial, 10" gives "Arial" and "10".
std::vector<std::string_view> SplitAtCommas(std::string_view text);

// How many lines the text holds (each ending in a line break).
int CountLines(std::string_view text);

// The lines of the text that are not empty, without their line breaks: the
// warnings a reader wrote, one a line.
std::vector<std::string> NonEmptyLines(const std::string& text);

// Text for a terminal is wrapped at this width.
inline constexpr size_t kLineWidth = 79;

// The words wrapped at kLineWidth, every line after the first starting
// with indent spaces; the first continues a line that is already
// firstColumn long.
std::string Wrapped(const std::vector<std::string>& words, size_t indent, size_t firstColumn);
std::string Wrapped(std::string_view text, size_t indent, size_t firstColumn);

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

// The text reduced to a name that is safe as a file name in the current
// folder: letters, digits, '-', '_', '.', ' ' and UTF-8 beyond ASCII (but
// for the characters that reorder text or have no width) are kept, anything else becomes '_'; a leading '.' or '-' (a
// hidden file, an option) becomes '_' too, and the name is cut to 200 bytes. Empty when nothing of it is left.
std::string SafeFileName(std::string_view text);

// The whole text as a number; from_chars takes no '+', no blanks and, for
// unsigned types, no sign.
template <class T>
bool ParseWhole(std::string_view text, T* value, int base = 10) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  std::from_chars_result r{};
  if constexpr (std::is_floating_point_v<T>)
    r = std::from_chars(text.data(), end, *value);
  else
    r = std::from_chars(text.data(), end, *value, base);
  return r.ec == std::errc() && r.ptr == end;
}

// The largest picture a command line may ask for: each side 1 to 16384
// pixels and at most 2^26 pixels in all, as for decoded pictures: enough for
// any screen, and a mistyped size cannot demand gigabytes.
inline constexpr int32_t kMaxPictureSide = 16384;
inline constexpr int64_t kMaxPicturePixels = int64_t{1} << 26;

}  // namespace sf::app
