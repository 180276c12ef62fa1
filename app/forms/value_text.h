// The pieces that values are read from as text: whole numbers and
// decimals, and the parts of a list between its commas. The value codec
// (value_codec.h) reads every spelling of a value with them, and the
// commands their own numbers.
#pragma once

#include <charconv>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <vector>

namespace sf::app {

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

// The parts of the text between its commas, each without the blanks around
// it: "Arial, 10" gives "Arial" and "10".
std::vector<std::string_view> SplitAtCommas(std::string_view text);

}  // namespace sf::app
