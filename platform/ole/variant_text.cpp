/*
 * Turns text into numbers and Booleans, and numbers back into text. ParseNumber trims its input,
 * sends anything starting with "&" to the radix reader, and otherwise checks the decimal shape
 * before converting, first as an exact 64-bit integer and failing that as a double. Text of the
 * wrong shape gives nullopt, while a well-formed number that is too large throws. FormatDouble and
 * FormatSingle share one routine that rearranges the digits of std::to_chars; FormatCurrency works
 * in integers alone.
 */
#include "platform/ole/variant_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/base/automation_error.h"

namespace sf::variant_text {

namespace {

constexpr std::string_view kBlanks = " \t\r\n";

// The result is a view into the caller's text and lives no longer than that text does. Blank text
// has to return early, since substr throws for a start of npos.
std::string_view Trim(std::string_view s) {
  const size_t first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int DigitValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // Above both radixes, so the caller's single test of digit against radix refuses a "g" just as
  // it refuses an 8 in an octal literal.
  return 99;
}

// "&H..." or "&O...". A radix literal is a bit pattern: 16 bits when it
// fits, else 32, read as a signed value.
std::optional<ParsedNumber> ParseRadixLiteral(std::string_view s) {
  if (s.size() < 3) return std::nullopt;
  const char marker = s[1];
  const int radix = marker == 'H' || marker == 'h' ? 16 : marker == 'O' || marker == 'o' ? 8 : 0;
  if (radix == 0) return std::nullopt;
  uint64_t bits = 0;
  for (const char c : s.substr(2)) {
    const int digit = DigitValue(c);
    if (digit >= radix) return std::nullopt;
    bits = bits * static_cast<uint64_t>(radix) + static_cast<uint64_t>(digit);
    // Tested after each digit, so bits never exceeds 32 bits before the next multiplication and
    // cannot wrap.
    if (bits > 0xFFFFFFFFu) throw AutomationError(kErrOverflow);
  }
  // The value decides the width, not the number of digits: "&H8000" and "&H00008000" both give
  // -32768, while "&H10000" gives 65536.
  const int64_t value = bits <= 0xFFFFu ? static_cast<int16_t>(bits) : static_cast<int32_t>(bits);
  return ParsedNumber{true, value, static_cast<double>(value)};
}

// Checks the shape digits [. digits] [E [sign] digits] with at least one
// mantissa digit, and says whether it is a plain whole number.
bool IsDecimalNumber(std::string_view s, bool* whole) {
  size_t i = 0;
  size_t mantissaDigits = 0;
  while (i < s.size() && IsDigit(s[i])) ++i, ++mantissaDigits;
  *whole = i == s.size();
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i, ++mantissaDigits;
  }
  // Accepts "5." and ".5", refuses "." and "E5".
  if (mantissaDigits == 0) return false;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const size_t exponentStart = i;
    while (i < s.size() && IsDigit(s[i])) ++i;
    if (i == exponentStart) return false;
  }
  return i == s.size();
}

double ReadDouble(std::string_view s) {
  std::string text(s);
  for (char& c : text)
    if (c == 'D' || c == 'd') c = 'e';
  // The shape is checked already, so strtod sees nothing but a decimal
  // number (no "inf", no hexadecimal); the C locale reads "." as the point.
  const double v = std::strtod(text.c_str(), nullptr);
  if (std::isinf(v)) throw AutomationError(kErrOverflow);
  return v;
}

}  // namespace

std::optional<ParsedNumber> ParseNumber(std::string_view text) {
  std::string_view s = Trim(text);
  if (s.empty()) return std::nullopt;
  if (s[0] == '&') return ParseRadixLiteral(s);
  const bool negative = s[0] == '-';
  if (s[0] == '-' || s[0] == '+') s.remove_prefix(1);
  bool whole = false;
  if (!IsDecimalNumber(s, &whole)) return std::nullopt;
  if (whole) {
    uint64_t magnitude = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude);
    constexpr uint64_t kMaxMagnitude = uint64_t{1} << 63;
    // A negative magnitude may reach 2^63, a positive one 2^63 - 1, the two ends of int64_t. An
    // unsigned 9223372036854775808 therefore goes on to the double below.
    if (ec == std::errc{} && end == s.data() + s.size() && magnitude <= kMaxMagnitude - (negative ? 0 : 1)) {
      // Negated while still unsigned, because 2^63 itself does not fit int64_t.
      const int64_t value = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
      return ParsedNumber{true, value, static_cast<double>(value)};
    }
  }
  const double magnitude = ReadDouble(s);
  return ParsedNumber{false, 0, negative ? -magnitude : magnitude};
}

std::optional<bool> ParseBoolean(std::string_view text) {
  const std::string_view s = Trim(text);
  // Setting bit 0x20 turns an ASCII capital into its small letter, which is enough because the
  // words compared hold only letters.
  const auto equalsIgnoringCase = [s](std::string_view word) {
    if (s.size() != word.size()) return false;
    for (size_t i = 0; i < s.size(); ++i)
      if ((s[i] | 0x20) != (word[i] | 0x20)) return false;
    return true;
  };
  if (equalsIgnoringCase("true")) return true;
  if (equalsIgnoringCase("false")) return false;
  return std::nullopt;
}

namespace {

// Lays out the shortest digits of a value, which to_chars gives in
// scientific form ("-1.2345e+07"), in fixed or exponent notation.
template <class Real>
std::string FormatReal(Real v, int fixedExponentLimit) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
  if (v == 0) return "0";  // also -0
  std::array<char, 64> buf{};
  const auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::scientific);
  const std::string_view sci(buf.data(), ec == std::errc{} ? static_cast<size_t>(end - buf.data()) : 0);
  const size_t e = sci.find('e');
  if (e == std::string_view::npos) return std::string(sci);
  std::string digits;
  for (const char c : sci.substr(0, e))
    if (IsDigit(c)) digits += c;
  const int exponent = std::atoi(std::string(sci.substr(e + 1)).c_str());
  std::string out = v < 0 ? "-" : "";
  if (exponent >= -5 && exponent < fixedExponentLimit) {
    // 0.05 arrives as "5e-02": exponent -2 gives one zero after the point, then the digit 5.
    if (exponent < 0) return out + "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    const size_t intDigits = static_cast<size_t>(exponent) + 1;
    // 1500 arrives as "1.5e+03", so its digits "15" are padded to four. For 12345.5 the digits
    // "123455" are split after the fifth instead.
    if (digits.size() <= intDigits) return out + digits + std::string(intDigits - digits.size(), '0');
    return out + digits.substr(0, intDigits) + "." + digits.substr(intDigits);
  }
  out += digits[0];
  if (digits.size() > 1) out += "." + digits.substr(1);
  const int magnitude = std::abs(exponent);
  out += exponent < 0 ? "E-" : "E+";
  if (magnitude < 10) out += '0';
  return out + std::to_string(magnitude);
}

}  // namespace

std::string FormatDouble(double v) { return FormatReal(v, 15); }
std::string FormatSingle(float v) { return FormatReal(v, 7); }

std::string FormatCurrency(Currency v) {
  // The magnitude as unsigned, so that the most negative value has one.
  const uint64_t magnitude = v.scaled < 0 ? 0 - static_cast<uint64_t>(v.scaled) : static_cast<uint64_t>(v.scaled);
  std::string out = (v.scaled < 0 ? "-" : "") + std::to_string(magnitude / Currency::kScale);
  // Adding the scale keeps leading zeros: with a scale of 10000, a remainder of 50 becomes 10050,
  // then "0050", and the loop trims it to "005".
  std::string fraction = std::to_string(magnitude % Currency::kScale + Currency::kScale).substr(1);
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (!fraction.empty()) out += "." + fraction;
  return out;
}

}  // namespace sf::variant_text
