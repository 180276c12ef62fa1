/*
 * Looks up the text for a run-time error number in a fixed table and builds the exception that
 * carries both. An error made from a number alone takes its description from the table, then goes
 * through the three-argument constructor, which fills the fields.
 */
#include "platform/base/automation_error.h"

#include <array>
#include <utility>

namespace sf {

namespace {

struct ErrorText {
  int32_t number;
  std::string_view text;
};

// A number the header names but this table lacks would still work, but with the generic text.
constexpr std::array kStandardErrors{
    ErrorText{3, "Return without GoSub"},
    ErrorText{5, "Invalid procedure call or argument"},
    ErrorText{6, "Overflow"},
    ErrorText{7, "Out of memory"},
    ErrorText{9, "Subscript out of range"},
    ErrorText{10, "This array is fixed or temporarily locked"},
    ErrorText{11, "Division by zero"},
    ErrorText{13, "Type mismatch"},
    ErrorText{28, "Out of stack space"},
    ErrorText{91, "Object variable or With block variable not set"},
    ErrorText{94, "Invalid use of Null"},
    ErrorText{380, "Invalid property value"},
    ErrorText{381, "Invalid property array index"},
    ErrorText{382, "Set not supported at runtime"},
    ErrorText{383, "Set not supported (read-only property)"},
    ErrorText{424, "Object required"},
    ErrorText{438, "Object doesn't support this property or method"},
    ErrorText{440, "Automation error"},
    ErrorText{445, "Object doesn't support this action"},
    ErrorText{446, "Object doesn't support named arguments"},
    ErrorText{448, "Named argument not found"},
    ErrorText{449, "Argument not optional"},
    ErrorText{450, "Wrong number of arguments or invalid property assignment"},
    ErrorText{451, "Property let procedure not defined and property get procedure did not return an object"},
    ErrorText{481, "Invalid picture"},
};

}  // namespace

// The returned view points at a string literal, so it stays valid for the whole run. 6 gives
// "Overflow"; 8 has no row and falls through to the generic text.
std::string_view StandardErrorDescription(int32_t number) {
  for (const ErrorText& e : kStandardErrors)
    if (e.number == number) return e.text;
  return "Application-defined or object-defined error";
}

AutomationError::AutomationError(int32_t number)
    : AutomationError(number, std::string(StandardErrorDescription(number))) {}

// The base class is initialised first, so it copies description for what() before the member moves
// from it.
AutomationError::AutomationError(int32_t number, std::string description, std::string source)
    : std::runtime_error(description),
      number_(number),
      description_(std::move(description)),
      source_(std::move(source)) {}

}  // namespace sf
