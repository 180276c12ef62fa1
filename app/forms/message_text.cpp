#include "app/forms/message_text.h"

#include <algorithm>
#include <cstdint>
#include <sstream>

#include "app/forms/utf8_text.h"

namespace sf::app {

std::string Quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

std::string QuotedName(std::string_view s, size_t characters) { return "'" + Shortened(s, characters) + "'"; }

std::vector<std::string> NonEmptyLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

std::string Printable(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const size_t length = c < 0x80 ? (c >= 0x20 && c != 0x7F ? 1 : 0) : Utf8CharacterAt(text, i);
    if (length > 1 && IsHiddenFormatting(CodePointAt(text, i, length))) {
      static constexpr char kHexDigits[] = "0123456789ABCDEF";
      const uint32_t code = CodePointAt(text, i, length);
      out += "\\u";
      for (int shift = 12; shift >= 0; shift -= 4) out += kHexDigits[(code >> shift) & 15];
      i += length;
      continue;
    }
    if (length == 0) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
      ++i;
      continue;
    }
    out.append(text.substr(i, length));
    i += length;
  }
  return out;
}

std::string Shortened(std::string_view text, size_t characters) {
  size_t end = 0;
  for (size_t n = 0; end < text.size() && n < characters; ++n) {
    const auto c = static_cast<unsigned char>(text[end]);
    end += c < 0x80 ? 1 : std::max<size_t>(Utf8CharacterAt(text, end), 1);
  }
  end = std::min(end, text.size());
  if (end == text.size()) return Printable(text);
  return Printable(text.substr(0, end)) + "\u2026 (" + std::to_string(text.size()) + " bytes)";
}

std::string PrintableLines(std::string_view text) {
  std::string out;
  for (size_t start = 0; start <= text.size();) {
    const size_t end = std::min(text.find('\n', start), text.size());
    out += Printable(text.substr(start, end - start));
    if (end < text.size()) out += '\n';
    start = end + 1;
  }
  return out;
}

}  // namespace sf::app
