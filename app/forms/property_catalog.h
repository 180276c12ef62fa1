// What the host knows of the properties of every class it can make: the
// library's Sheenframe panel and Gradient renderer (from the type library
// and the panel's property table) and the container's own Label and Box.
// `sheenframe props`, the form files' reading and their JSON Schema, and the
// designer's property browser all read it here.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/forms/put_checks.h"
#include "app/forms/value_codec.h"
#include "platform/ole/variant.h"
#include "typelib/type_library.h"

namespace sf::app {

// A value with, where it has no value of its own, what it is instead ("the
// container's font", "the control's name").
struct DefaultValue {
  std::optional<Variant> value;
  std::string_view note;
};

struct PropertyFacts {
  std::string_view name;
  typelib::TypeRef type;   // as the type library names it
  ValueSpelling spelling;  // how its values are written
  std::string typeName;    // "Long", "OLE_COLOR", "sfStyle"
  std::string_view category;
  std::string_view description;
  bool readOnly = false;
  bool browsable = true;
  // Whether form files keep it, the type of value they keep it as, and
  // what a file that leaves it out means.
  bool persisted = false;
  VarType fileType = VarType::Empty;
  DefaultValue fileDefault;
  // The value of a control that is placed new.
  DefaultValue newValue;
  // What the put takes, in words ("any whole number", "from 1 to 45;
  // others are refused"), and what it raises an error for ("error 380
  // (Invalid property value) for any other colour"; empty when it raises
  // none of its own).
  std::string accepts;
  std::string raises;
  // The same as data: the type the put converts a value to, and the checks
  // it then makes (put_checks.h), from which the two texts are made.
  panel::ValueType putType = panel::ValueType::Long;
  std::vector<PutCheck> checks;
  // What else a person setting it should know, drawn from the other facts
  // (Style: the gradient's two colours of a new panel are the same); empty
  // for most.
  std::string note;
};

struct ClassFacts {
  std::string_view name;
  std::string_view description;
  bool control = false;  // placed on forms (the Gradient is not)
  std::vector<PropertyFacts> properties;
  // What else a put may raise, beyond its checks: the errors of the drawing
  // it ends with (empty for a class whose puts draw nothing).
  std::string_view drawingErrors;
};

// Sheenframe, Gradient, Label, Box and Form (the form itself, whose
// properties a form file keeps beside its size), in that order.
std::span<const ClassFacts> Classes();
// The class of that name (any case), or null.
const ClassFacts* FindClass(std::string_view name);
// The property of that name (any case), or null.
const PropertyFacts* FindProperty(const ClassFacts& facts, std::string_view name);
// The form's own facts.
const ClassFacts& FormClass();
// The names of the class's properties that form files keep, for
// suggestions.
std::vector<std::string_view> PersistedNames(const ClassFacts& facts);

// A value as a person reads it, by the property's spelling: enumeration
// members by name ("sfaCenterMiddle (7)" with the number), colours as
// ColorSpelling writes them, True and False, strings in double quotes.
std::string DescribeValue(const PropertyFacts& property, const DefaultValue& value);

// What a put of the property does with the value, by its checks; reading
// leaves out the checks that refuse (put_checks.h).
PutResult PredictPut(const PropertyFacts& property, const Variant& value, bool reading = false);

// The class's facts as JSON: its name and description, and each property
// with its type, category, description, members, defaults, what it accepts
// and raises, and its checks.
nlohmann::json ClassToJson(const ClassFacts& facts);

}  // namespace sf::app
