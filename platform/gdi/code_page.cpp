// The Windows-1252 code page, in which the ANSI text calls take their text.
#include <array>

#include "platform/gdi/font.h"

namespace sf {

namespace {

// 0x80..0x9F, the only bytes whose meaning differs from Latin-1. The five
// the code page leaves undefined keep their own value, as C1 controls.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

constexpr char kReplacement = '?';

// The byte for a character, or the replacement for one outside the page.
char ToWindows1252(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (size_t i = 0; i < kHighControls.size(); ++i)
    if (kHighControls[i] == c) return static_cast<char>(0x80 + i);
  return kReplacement;
}

bool IsContinuation(uint8_t b) { return (b & 0xC0) == 0x80; }

// The lead bytes of multi-byte sequences: how a lead byte is recognised, the
// payload bits it carries, how many continuation bytes follow and the
// smallest character the sequence may encode (smaller ones are overlong).
struct LeadByte {
  uint8_t mask;
  uint8_t pattern;
  uint8_t payload;
  size_t continuations;
  char32_t smallest;
};
constexpr LeadByte kLeadBytes[] = {
    {0xE0, 0xC0, 0x1F, 1, 0x80},
    {0xF0, 0xE0, 0x0F, 2, 0x800},
    {0xF8, 0xF0, 0x07, 3, 0x10000},
};

// Decodes one UTF-8 sequence at s[*i], advancing *i past it; a malformed
// sequence consumes one byte and gives U+FFFD.
char32_t DecodeUtf8(std::string_view s, size_t* i) {
  static constexpr char32_t kInvalid = 0xFFFD;
  const auto lead = static_cast<uint8_t>(s[*i]);
  ++*i;
  if (lead < 0x80) return lead;
  for (const LeadByte& form : kLeadBytes) {
    if ((lead & form.mask) != form.pattern) continue;
    if (s.size() - *i < form.continuations) return kInvalid;
    char32_t c = lead & form.payload;
    for (size_t k = 0; k < form.continuations; ++k) {
      const auto b = static_cast<uint8_t>(s[*i + k]);
      if (!IsContinuation(b)) return kInvalid;
      c = (c << 6) | (b & 0x3F);
    }
    if (c < form.smallest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return kInvalid;
    *i += form.continuations;
    return c;
  }
  return kInvalid;
}

}  // namespace

char32_t Windows1252ToUnicode(uint8_t byte) {
  if (byte >= 0x80 && byte < 0xA0) return kHighControls[byte - 0x80];
  return byte;
}

std::string Utf8ToWindows1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) out += ToWindows1252(DecodeUtf8(utf8, &i));
  return out;
}

}  // namespace sf
