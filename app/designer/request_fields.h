// The fields of the designer's JSON requests, each checked for its type:
// a field of the wrong type is a bad request naming it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/designer/property_json.h"

namespace sf::app::designer {

// The request must be a JSON object.
const Json& RequestObject(const Json& request);

std::optional<int32_t> WholeField(const Json& request, const char* key);
std::optional<std::string> TextField(const Json& request, const char* key);
std::optional<bool> FlagField(const Json& request, const char* key);
// A string or null (null and "" both mean "none").
std::optional<std::string> NameOrNullField(const Json& request, const char* key);

}  // namespace sf::app::designer
