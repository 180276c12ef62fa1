// Names and identifiers compare as automation compares them: without regard
// to ASCII case ("hDC" and "hDc" name one member). Letters outside ASCII
// compare as they are, whatever the process's locale says.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace sf {

constexpr char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Equal without regard to ASCII case.
constexpr bool SameNoCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

// Whether text ends with suffix, without regard to ASCII case.
constexpr bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && SameNoCase(text.substr(text.size() - suffix.size()), suffix);
}

inline std::string LowerCased(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), LowerAscii);
  return out;
}

// A class or interface identifier without its braces, where it has both.
constexpr std::string_view WithoutBraces(std::string_view guid) {
  if (guid.size() >= 2 && guid.front() == '{' && guid.back() == '}') return guid.substr(1, guid.size() - 2);
  return guid;
}

// Class and interface identifiers match without regard to case, with or
// without their braces; an empty identifier matches nothing.
constexpr bool SameGuid(std::string_view a, std::string_view b) {
  a = WithoutBraces(a);
  b = WithoutBraces(b);
  return !a.empty() && SameNoCase(a, b);
}

}  // namespace sf
