// The tests a property's put makes of a value, as data. The property
// catalog keeps them for every property of every class: `sheenframe props`
// and the designer say in words what a put takes and what it raises an
// error for, the form reader warns of a value that the control would raise
// an error for, and the tests hold every put to them.
//
// They are made from the facts the puts themselves read, never written
// beside them: the panel's property table (its refusing checks) and the
// ranges the run time keeps beside its own puts (the colours
// OleTranslateColor resolves, the run time's enumerations, the font
// object's names and sizes).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "panel/panel_properties.h"
#include "platform/ole/variant.h"
#include "platform/runtime/run_time_constants.h"

namespace sf::app {

// What a check measures of a value, once the value has the property's type.
enum class Measure : uint8_t {
  Number,      // the number itself
  Rounded,     // the number rounded to a whole one, halves to even
  Color,       // an OLE_COLOR's 32 bits, as an unsigned number
  Currency,    // the number kept to four decimals, as a font keeps its size
  TextLength,  // the length of the text in bytes
  Reference,   // 1 for an object, 0 for Nothing
};

// A closed range of measures; NaN lies in none.
struct ValueRange {
  double low;
  double high;
};

// One test of a put: the measures that pass it, and what becomes of any
// other value. Either way such a value changes nothing: a refusing check
// (error 0) says nothing, a raising one raises its error.
struct PutCheck {
  Measure measure = Measure::Number;
  std::vector<ValueRange> takes;
  int32_t error = 0;
  // The run time's enumeration whose members the ranges are, to name them.
  const runtime::ConstantSet* members = nullptr;

  bool Refuses() const { return error == 0; }
};

struct PutResult {
  enum class Kind : uint8_t { Stored, Refused, Raised };
  Kind kind = Kind::Stored;
  int32_t error = 0;
  friend bool operator==(const PutResult&, const PutResult&) = default;
};

// What a put does with the value: converted to the put's type (an error of
// the conversion is raised), then tested by each check in order, the first
// that the value fails deciding. reading leaves out the refusing checks, as
// a control reading its saved properties stores without them.
PutResult PredictPut(panel::ValueType type, std::span<const PutCheck> checks, const Variant& value,
                     bool reading = false);

// The checks of the panel's put of the property: the property table's own
// (refusing), then those of the run time's object that holds the value
// (raising): the draw area's colours and font, the surface's pointer and
// drop mode, the font's name and size.
std::vector<PutCheck> PanelPutChecks(const panel::Property& p);

// The check of every colour that the run time resolves (raising 380).
PutCheck ResolvableColorCheck();
// The check of a put that takes the members of a run time's enumeration.
PutCheck ConstantCheck(const runtime::ConstantSet& set);

// The checks in words: what they let through ("from 1 to 45; others are
// refused"), or anything when there are none; and what they raise an
// error for ("error 380 (Invalid property value) for any other colour"),
// empty when none raises.
std::string AcceptedText(std::span<const PutCheck> checks, std::string_view anything, bool enumeration);
std::string RaisedText(std::span<const PutCheck> checks);

}  // namespace sf::app
