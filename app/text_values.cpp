#include "app/text_values.h"

#include <algorithm>
#include <cstdint>
#include <sstream>

namespace sf::app {

std::string Quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

std::string QuotedName(std::string_view s, size_t characters) { return "'" + Shortened(s, characters) + "'"; }

std::vector<std::string_view> SplitAtCommas(std::string_view text) {
  const auto trimmed = [](std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
  };
  std::vector<std::string_view> parts;
  for (size_t start = 0;;) {
    const size_t comma = text.find(',', start);
    parts.push_back(trimmed(text.substr(start, comma - start)));
    if (comma == std::string_view::npos) return parts;
    start = comma + 1;
  }
}

// Text after the last line break is not counted: "a\nb" gives 1.
int CountLines(std::string_view text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

std::vector<std::string> NonEmptyLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

std::string Wrapped(const std::vector<std::string>& words, size_t indent, size_t firstColumn) {
  std::string out;
  size_t column = firstColumn;
  for (const std::string& word : words) {
    // The 1 is the joining space: from column 70 a word of 8 still fits (79), one of 9 wraps. A
    // longer word than the line is never split.
    if (!out.empty() && column + 1 + word.size() > kLineWidth) {
      out += '\n' + std::string(indent, ' ');
      column = indent;
    } else if (!out.empty()) {
      out += ' ';
      ++column;
    }
    out += word;
    column += word.size();
  }
  return out;
}

std::string Wrapped(std::string_view text, size_t indent, size_t firstColumn) {
  std::vector<std::string> words;
  std::istringstream in{std::string(text)};
  for (std::string word; in >> word;) words.push_back(word);
  return Wrapped(words, indent, firstColumn);
}

namespace {

// The code point of the UTF-8 sequence of that length at text[i].
uint32_t CodePointAt(std::string_view text, size_t i, size_t length) {
  uint32_t code = static_cast<unsigned char>(text[i]) & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) code = code << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
  return code;
}

// Characters that are not seen but change what is seen: the marks,
// embeddings, overrides and isolates that reorder text (U+202E shows what
// follows backwards), and the spaces and joiners of no width.
bool IsHiddenFormatting(uint32_t code) {
  constexpr std::pair<uint32_t, uint32_t> kRanges[] = {{0x00AD, 0x00AD}, {0x061C, 0x061C}, {0x180E, 0x180E},
                                                       {0x200B, 0x200F}, {0x2028, 0x202E}, {0x2060, 0x2069},
                                                       {0xFEFF, 0xFEFF}};
  return std::any_of(std::begin(kRanges), std::end(kRanges),
                     [&](const auto& r) { return code >= r.first && code <= r.second; });
}

// The length of the UTF-8 sequence at text[i] that is a character outside
// the C1 controls, or 0.
size_t Utf8CharacterAt(std::string_view text, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  const size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
  if (length == 0 || i + length > text.size()) return 0;
  for (size_t k = 1; k < length; ++k)
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  // The shift leaves the lead byte's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. E2
  // 82 AC thus gives 2, then 0x82, then 0x20AC.
  uint32_t code = lead & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) code = code << 6 | (byte(i + k) & 0x3F);
  // Indexed by length; a smaller code is an overlong form, such as E0 80 80, and is refused.
  constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  const bool valid = code >= kSmallest[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
  return valid && !(code >= 0x80 && code <= 0x9F) ? length : 0;
}

constexpr size_t kMaxSafeNameBytes = 200;

}  // namespace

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
  // With <=, a final line break leads to one more, empty pass, which adds nothing.
  for (size_t start = 0; start <= text.size();) {
    const size_t end = std::min(text.find('\n', start), text.size());
    out += Printable(text.substr(start, end - start));
    if (end < text.size()) out += '\n';
    start = end + 1;
  }
  return out;
}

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
