/*
 * Checks a JSON value against a schema by walking both together and collecting each mismatch with
 * its place. Check is the centre: it handles the combining keywords itself, leaves single values
 * to CheckScalar and members to CheckObject, and is called again for nested parts. Alternatives
 * and conditions are tried in a separate Validator, so their mismatches stay out of the result.
 */
#include "tests/app/json_schema_validator.h"

#include <algorithm>
#include <regex>
#include <set>
#include <string_view>

namespace sf::app {

namespace {

using Json = nlohmann::ordered_json;

// Some of these, such as title and default, are accepted without any check because they constrain
// nothing. A new constraint listed here without code that tests it would be passed over in
// silence.
const std::set<std::string, std::less<>> kKnownKeywords = {
    "$schema", "title",   "description", "default",  "type",
    "enum",    "const",   "properties",  "required", "additionalProperties",
    "items",   "anyOf",   "allOf",       "if",       "then",
    "minimum", "maximum", "pattern",     "$ref",     "definitions"};

bool HasType(const Json& value, std::string_view type) {
  if (type == "object") return value.is_object();
  if (type == "array") return value.is_array();
  if (type == "string") return value.is_string();
  if (type == "boolean") return value.is_boolean();
  if (type == "null") return value.is_null();
  // Goes by how the number was parsed: 2 is an integer and a number, 2.0 just a number.
  if (type == "integer") return value.is_number_integer();
  if (type == "number") return value.is_number();
  // A misspelt type name in the schema matches no value and so shows up as an error.
  return false;
}

class Validator {
 public:
  explicit Validator(const Json& root) : root_(root) {}

  void Check(const Json& schema, const Json& value, const std::string& at) {
    for (const auto& [keyword, argument] : schema.items()) {
      if (!kKnownKeywords.contains(keyword)) Fail(at, "the schema uses '" + keyword + "', which the test cannot check");
    }
    // The keywords beside a $ref are still checked after it.
    if (const auto ref = schema.find("$ref"); ref != schema.end()) Check(Resolve(ref->get<std::string>()), value, at);
    CheckScalar(schema, value, at);
    if (value.is_object()) CheckObject(schema, value, at);
    if (value.is_array() && schema.contains("items"))
      for (size_t i = 0; i < value.size(); ++i) Check(schema["items"], value[i], at + '/' + std::to_string(i));
    if (const auto any = schema.find("anyOf");
        any != schema.end() &&
        !std::any_of(any->begin(), any->end(), [&](const Json& s) { return Passes(s, value, at); }))
      Fail(at, "matches none of the schema's alternatives");
    if (const auto all = schema.find("allOf"); all != schema.end())
      for (const Json& s : *all) Check(s, value, at);
    // A condition that does not hold is no error; it merely leaves "then" out.
    if (const auto condition = schema.find("if"); condition != schema.end() && Passes(*condition, value, at))
      if (schema.contains("then")) Check(schema["then"], value, at);
  }

  std::vector<std::string> Errors() const { return errors_; }

 private:
  // The root's path is the empty string and is printed as "/".
  void Fail(const std::string& at, const std::string& why) { errors_.push_back((at.empty() ? "/" : at) + ": " + why); }

  bool Passes(const Json& schema, const Json& value, const std::string& at) {
    // The trial shares the root, so $ref works inside it, but has its own error list, which is
    // dropped once it has answered yes or no.
    Validator trial(root_);
    trial.Check(schema, value, at);
    return trial.errors_.empty();
  }

  // "#/definitions/panel" gives the schema stored under "panel". Other forms and unknown names
  // throw, as the schema itself is then at fault and not the value.
  const Json& Resolve(const std::string& ref) {
    constexpr std::string_view kPrefix = "#/definitions/";
    if (!ref.starts_with(kPrefix) || !root_["definitions"].contains(ref.substr(kPrefix.size())))
      throw std::runtime_error("the test cannot follow $ref " + ref);
    return root_["definitions"][ref.substr(kPrefix.size())];
  }

  void CheckScalar(const Json& schema, const Json& value, const std::string& at) {
    if (const auto type = schema.find("type"); type != schema.end()) {
      // A list of types is satisfied by any one of them.
      const bool ok = type->is_array()
                          ? std::any_of(type->begin(), type->end(),
                                        [&](const Json& t) { return HasType(value, t.get<std::string>()); })
                          : HasType(value, type->get<std::string>());
      if (!ok) Fail(at, "is not of type " + type->dump());
    }
    if (const auto e = schema.find("enum"); e != schema.end() && std::find(e->begin(), e->end(), value) == e->end())
      Fail(at, value.dump() + " is not one of " + e->dump());
    if (const auto c = schema.find("const"); c != schema.end() && *c != value) Fail(at, "is not " + c->dump());
    if (value.is_number()) {
      // Both bounds are inclusive: with a minimum of 0, the value 0 passes.
      if (schema.contains("minimum") && value.get<double>() < schema["minimum"].get<double>()) Fail(at, "is too small");
      if (schema.contains("maximum") && value.get<double>() > schema["maximum"].get<double>()) Fail(at, "is too large");
    }
    // A match anywhere in the text is enough, so a pattern meant for the whole of it needs its own
    // ^ and $.
    if (value.is_string() && schema.contains("pattern") &&
        !std::regex_search(value.get<std::string>(), std::regex(schema["pattern"].get<std::string>())))
      Fail(at, value.dump() + " does not match " + schema["pattern"].dump());
  }

  void CheckObject(const Json& schema, const Json& value, const std::string& at) {
    if (const auto required = schema.find("required"); required != schema.end())
      for (const Json& key : *required)
        if (!value.contains(key.get<std::string>())) Fail(at, "has no " + key.dump());
    // A named object, so that the reference below has something to refer to when the schema lists
    // no properties.
    const Json empty = Json::object();
    const Json& properties = schema.contains("properties") ? schema["properties"] : empty;
    for (const auto& [key, member] : value.items()) {
      // In "/controls/0", the member "left" is reported as "/controls/0/left".
      std::string here = at;
      here += '/';
      here += key;
      // A listed member is checked by its own schema; an unlisted one is an error just where
      // additionalProperties is false.
      if (properties.contains(key))
        Check(properties[key], member, here);
      else if (schema.contains("additionalProperties") && schema["additionalProperties"] == false)
        Fail(here, "is not a member the schema allows");
    }
  }

  // A reference and not a copy: the schema has to outlive the validator, which it does within
  // ValidateJson.
  const Json& root_;
  std::vector<std::string> errors_;
};

}  // namespace

std::vector<std::string> ValidateJson(const Json& schema, const Json& instance) {
  Validator validator(schema);
  // The schema is passed twice, as the root for $ref and as the place to start.
  validator.Check(schema, instance, "");
  return validator.Errors();
}

}  // namespace sf::app
