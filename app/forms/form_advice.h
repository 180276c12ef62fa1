// What the form reader says of values that read well: a value that the
// control would raise an error for (and so leave out), and a gradient that
// draws one colour. Each is judged from the property catalog's facts alone,
// without making a control, so that check says what render does.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/forms/property_catalog.h"
#include "platform/runtime/property_bag.h"

namespace sf::app {

// Throws ValueError ("'0x01000000' raises error 380 (Invalid property value)
// in the control") for a value that the control, reading its saved
// properties, would raise an error for: a colour that does not resolve, a
// mouse pointer beyond the run time's. A value that does not convert to the
// property's type is not judged: the reader keeps such values as they are.
// written is the value as the file gives it; by names who raises ("the
// control", "the form").
void CheckTaken(const PropertyFacts& property, const Variant& value, std::string_view written, std::string_view by);

// The note for a panel whose Style is sfsGradient and whose two gradient
// colours (as given, or as a file that leaves them out means them) draw
// the same colour, or nothing.
std::optional<std::string> OneColorGradient(const ClassFacts& facts, const runtime::PropertyBag& properties);

}  // namespace sf::app
