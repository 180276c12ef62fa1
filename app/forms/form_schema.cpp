#include "app/forms/form_schema.h"

#include <string>
#include <string_view>
#include <vector>

#include "app/forms/form_file.h"
#include "app/forms/property_catalog.h"
#include "app/forms/value_codec.h"

namespace sf::app {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view kDefinitions = "#/definitions/";

Json Ref(std::string_view name) { return {{"$ref", std::string(kDefinitions) + std::string(name)}}; }

Json Type(std::string_view type) { return {{"type", type}}; }

// ---------------------------------------------------------------------------
// Properties
// ---------------------------------------------------------------------------

// A default as the readable spelling writes it.
Json DefaultOf(const PropertyFacts& p) { return ValueJson(p.spelling, *p.fileDefault.value); }

std::string Description(const PropertyFacts& p) {
  std::string text(p.description);
  if (p.spelling.enumeration) {
    text += text.empty() ? "" : " ";
    text += "Members:";
    for (const typelib::EnumMember& m : p.spelling.enumeration->members)
      text += ' ' + std::string(m.name) + " = " + std::to_string(m.value) + ',';
    text.back() = '.';
  }
  return text;
}

Json PropertySchema(const PropertyFacts& p) {
  Json j = {{"description", Description(p)}};
  if (p.fileDefault.value) j["default"] = DefaultOf(p);
  j["anyOf"] = ValueSchema(p.spelling);
  return j;
}

Json ClassProperties(const ClassFacts& facts) {
  Json properties = Json::object();
  for (const PropertyFacts& p : facts.properties)
    if (p.persisted) properties[std::string(p.name)] = PropertySchema(p);
  return {{"type", "object"}, {"properties", properties}, {"additionalProperties", false}};
}

std::string PropertiesDefinition(const ClassFacts& facts) { return std::string(facts.name) + "Properties"; }

// ---------------------------------------------------------------------------
// The file
// ---------------------------------------------------------------------------

Json Control() {
  Json classes = Json::array();
  Json byClass = Json::array();
  for (const ClassFacts& c : Classes()) {
    if (!c.control) continue;
    classes.push_back(c.name);
    byClass.push_back({{"if", {{"properties", {{"class", {{"const", c.name}}}}}}},
                       {"then", {{"properties", {{"properties", Ref(PropertiesDefinition(c))}}}}}});
  }
  const Json whole = Type("integer");
  const Json size = {{"type", "integer"}, {"minimum", 0}};
  return {{"type", "object"},
          {"required", {"class", "left", "top", "width", "height"}},
          {"properties",
           {{"class", {{"description", "the control's class"}, {"enum", classes}}},
            {"name", Type("string")},
            {"left", whole},
            {"top", whole},
            {"width", size},
            {"height", size},
            {"properties", Type("object")},
            {"controls", {{"type", "array"}, {"items", Ref("control")}}}}},
          {"additionalProperties", false},
          {"allOf", byClass}};
}

Json Form() {
  const Json size = {{"type", "integer"}, {"minimum", 0}};
  return {{"type", "object"},
          {"required", {"width", "height"}},
          {"properties",
           {{"name", Type("string")},
            {"width", size},
            {"height", size},
            {"properties", Ref(PropertiesDefinition(FormClass()))},
            {"scaleMode", {{"description", "a version 1 file's ScaleMode"}, {"type", {"integer", "null"}}}},
            {"backColor", {{"description", "a version 1 file's BackColor"}, {"type", "integer"}}}}},
          {"additionalProperties", false}};
}

Json Definitions() {
  Json d = {{"form", Form()}, {"control", Control()}};
  for (const ClassFacts& c : Classes())
    if (c.control || &c == &FormClass()) d[PropertiesDefinition(c)] = ClassProperties(c);
  // The form's ScaleMode may be null: a container without one.
  d[PropertiesDefinition(FormClass())]["properties"]["ScaleMode"]["anyOf"].push_back(Type("null"));
  const Json values = ValueSchemaDefinitions();
  for (const auto& [name, definition] : values.items()) d[name] = definition;
  return d;
}

}  // namespace

Json FormSchema() {
  return {{"$schema", "http://json-schema.org/draft-07/schema#"},
          {"title", "Sheenframe form"},
          {"description",
           "A form of Sheenframe controls: the form, then its controls from the bottom of the z-order up, each with "
           "its position and size in pixels of its container, its properties and the controls inside it."},
          {"type", "object"},
          {"required", {"format", "version", "form"}},
          {"properties",
           {{"$schema", Type("string")},
            {"format", {{"const", kFormFormat}}},
            {"version", {{"type", "integer"}, {"minimum", 1}, {"maximum", kFormVersion}}},
            {"form", Ref("form")},
            {"controls", {{"type", "array"}, {"items", Ref("control")}}}}},
          {"additionalProperties", false},
          {"definitions", Definitions()}};
}

}  // namespace sf::app
