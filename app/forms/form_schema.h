// The JSON Schema of form files, made from the property catalog: for each
// class that a form may hold, its properties with their types, the names of
// their enumeration members and the system colours, their defaults and
// descriptions, so that an editor completes and checks a form as it is
// written. `sheenframe schema` prints it; schema/sheenframe-form.schema.json
// is a copy (the examples refer to it by "$schema"), kept the same by a test.
#pragma once

#include <nlohmann/json.hpp>

namespace sf::app {

// The schema (JSON Schema draft 7), its members in a fixed order.
nlohmann::ordered_json FormSchema();

}  // namespace sf::app
