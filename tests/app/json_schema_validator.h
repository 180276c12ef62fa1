// A small JSON Schema (draft 7) validator for the tests: the keywords the
// form files' schema uses and no more (type, enum, const, properties,
// required, additionalProperties, items, anyOf, allOf, if/then, minimum,
// maximum, pattern, and $ref to "#/definitions/..."). A keyword it does not
// know fails the validation, so that the schema cannot outgrow the test.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sf::app {

// Where the instance breaks the schema, one "/json/pointer: why" each;
// empty when it is valid.
std::vector<std::string> ValidateJson(const nlohmann::ordered_json& schema, const nlohmann::ordered_json& instance);

}  // namespace sf::app
