// Numbers and Booleans as text, the way automation reads and writes them
// (internal to the variant conversions).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ole/variant.h"

namespace sf::variant_text {

// A string that reads as a number: a whole number that fits 64 bits stays
// exact, anything else is a double.
struct ParsedNumber {
  bool isInteger = false;
  int64_t integer = 0;
  double real = 0;
};

// Reads surrounding blanks, an optional sign, digits with an optional
// decimal point and exponent ("E" or "D"), or a radix literal: "&H" with
// hexadecimal or "&O" with octal digits, which gives a 16-bit value when it
// fits in 16 bits ("&HFFFF" is -1) and a 32-bit one otherwise. nullopt for
// text that is no number; the overflow error 6 for a literal beyond 32 bits
// or a decimal number beyond the double range.
std::optional<ParsedNumber> ParseNumber(std::string_view text);

// "True" or "False" in any case, with surrounding blanks; nullopt otherwise.
std::optional<bool> ParseBoolean(std::string_view text);

// The shortest text that reads back as the same value: fixed notation for
// decimal exponents from -5 up to (but excluding) 15 for a Double and 7 for
// a Single, otherwise "1.5E+20" with at least two exponent digits.
std::string FormatDouble(double v);
std::string FormatSingle(float v);
// The value with its four decimals, trailing zeros dropped ("8.25", "-3").
std::string FormatCurrency(Currency v);

}  // namespace sf::variant_text
