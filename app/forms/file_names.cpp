#include "app/forms/file_names.h"

#include <algorithm>
#include <cctype>
#include <cstddef>

#include "app/forms/utf8_text.h"

namespace sf::app {

namespace {

constexpr size_t kMaxSafeNameBytes = 200;

}  // namespace

std::string SafeFileName(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size() && out.size() < kMaxSafeNameBytes;) {
    const auto c = static_cast<unsigned char>(text[i]);
    const size_t length = c >= 0x80 ? Utf8CharacterAt(text, i) : 1;
    const bool plain = std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == ' ';
    if (c < 0x80 ? plain : length > 1 && !IsHiddenFormatting(CodePointAt(text, i, length))) {
      if (out.size() + std::max<size_t>(length, 1) > kMaxSafeNameBytes) break;
      out.append(text.substr(i, std::max<size_t>(length, 1)));
    } else {
      out += '_';
    }
    i += std::max<size_t>(length, 1);
  }
  if (!out.empty() && (out.front() == '.' || out.front() == '-')) out.front() = '_';
  if (out.find_first_not_of("_. ") == std::string::npos) return "";
  return out;
}

}  // namespace sf::app
