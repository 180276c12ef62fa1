/*
 * Builds the JSON Schema of form files as one ordered JSON tree. FormSchema() lays out the top
 * level and places Definitions() under it; the pieces point at one another through Ref(), so a
 * control can contain controls without the building code recursing. Definitions() walks the
 * property catalog and turns a class's persisted properties into an object schema, with
 * PropertySchema() joining a property's description, default and accepted spellings. The functions
 * share no state, but a name passed to Ref() must match a key that Definitions() sets.
 */
#include "app/form_schema.h"

#include <string>
#include <string_view>
#include <vector>

#include "app/form_file.h"
#include "app/property_catalog.h"
#include "app/property_values.h"

namespace sf::app {

namespace {

using Json = nlohmann::ordered_json;
using typelib::Vt;

constexpr std::string_view kDefinitions = "#/definitions/";

// Ref("color") gives {"$ref": "#/definitions/color"}. Draft 7 ignores keywords beside a $ref, so a
// further rule for the same value has to go outside this object.
Json Ref(std::string_view name) { return {{"$ref", std::string(kDefinitions) + std::string(name)}}; }

Json Type(std::string_view type) { return {{"type", type}}; }

Json EnumOf(const std::vector<std::string>& names) {
  // Starting from an explicit array keeps an empty list of names as [] where a default Json would
  // stay null.
  Json list = Json::array();
  for (const std::string& n : names) list.push_back(n);
  return {{"enum", list}};
}

// ---------------------------------------------------------------------------
// The values every property shares
// ---------------------------------------------------------------------------

// The typed spellings of a save: {"type": "integer", "value": 3}.
Json Typed() {
  // The schema of "value" is {}, which accepts anything, so agreement between "type" and "value"
  // is not checked here. "value" is not required, which lets {"type": "empty"} stand alone.
  return {{"type", "object"},
          {"required", {"type"}},
          {"properties",
           {{"type", {{"enum", {"integer", "long", "single", "double", "currency", "boolean", "string", "empty"}}}},
            {"value", Json::object()}}},
          {"additionalProperties", false}};
}

Json Color() {
  std::vector<std::string> system;
  for (const std::string_view name : SystemColorNames())
    system.push_back(std::string(kSystemColorPrefix) + std::string(name));
  // The pattern is anchored at both ends: "#1E90FF" and "0xFF" match, "#FFF" and a 0x number of
  // nine digits do not.
  return {{"description",
           "#RRGGBB; 0x and one to eight hex digits, the OLE_COLOR 0x00BBGGRR; system:Name; or the "
           "OLE_COLOR as a Long"},
          {"anyOf",
           {Type("integer"),
            {{"type", "string"}, {"pattern", "^(#[0-9A-Fa-f]{6}|0[xX][0-9A-Fa-f]{1,8})$"}},
            EnumOf(system),
            Ref("typed")}}};
}

Json Font() {
  const Json flag = Type("boolean");
  return {{"type", "object"},
          {"required", {"type", "name", "size"}},
          {"properties",
           {{"type", {{"const", "font"}}},
            {"name", Type("string")},
            {"size", Type("number")},
            {"bold", flag},
            {"italic", flag},
            {"underline", flag},
            {"strikethrough", flag},
            {"weight", Type("integer")},
            {"charset", Type("integer")}}},
          {"additionalProperties", false}};
}

Json Picture() {
  // The three forms are closed objects with different required members, so a mixture, such as
  // "empty" beside "data", matches none of them.
  const Json embedded = {
      {"type", "object"},
      {"required", {"type", "format", "data"}},
      {"properties",
       {{"type", {{"const", "picture"}}}, {"format", {{"enum", {"bmp", "ico"}}}}, {"data", Type("string")}}},
      {"additionalProperties", false}};
  const Json empty = {{"type", "object"},
                      {"required", {"type", "empty"}},
                      {"properties", {{"type", {{"const", "picture"}}}, {"empty", {{"const", true}}}}},
                      {"additionalProperties", false}};
  const Json file = {{"type", "object"},
                     {"required", {"file"}},
                     {"properties",
                      {{"file",
                        {{"type", "string"},
                         {"description",
                          "a BMP or ICO file, from the form "
                          "file's folder"}}}}},
                     {"additionalProperties", false}};
  return {{"anyOf", {embedded, empty, file}}};
}

// ---------------------------------------------------------------------------
// Properties
// ---------------------------------------------------------------------------

std::vector<std::string> MemberNames(const typelib::EnumInfo& e) {
  std::vector<std::string> names;
  for (const typelib::EnumMember& m : e.members) names.emplace_back(m.name);
  return names;
}

// The spellings of the property's values.
Json Spellings(const PropertyFacts& p) {
  // The enumeration is tested first and so wins over the variant type. Plain integers pass beside
  // the member names, even ones that no member has.
  if (p.spelling.enumeration) return {EnumOf(MemberNames(*p.spelling.enumeration)), Type("integer"), Ref("typed")};
  switch (p.spelling.vt) {
    case Vt::Bool: return {Type("boolean"), {{"enum", {"True", "False"}}}, Ref("typed")};
    case Vt::I2:
    case Vt::I4:
    case Vt::Enum: return {Type("integer"), Ref("typed")};
    case Vt::R4:
    case Vt::R8: return {Type("number"), Ref("typed")};
    case Vt::OleColor: return {Ref("color")};
    case Vt::Font: return {Ref("font"), Type("string")};
    case Vt::Picture: return {Type("null"), Ref("picture"), Type("string")};
    default: return {Type("string"), Ref("typed")};
  }
}

// A default as the readable spelling writes it.
Json DefaultOf(const PropertyFacts& p) {
  // The caller must have checked that the default exists, as PropertySchema() does.
  const Variant& v = *p.fileDefault.value;
  const bool whole = v.Type() == VarType::Integer || v.Type() == VarType::Long;
  // A number that no member of the enumeration has falls through to the switch and is written as a
  // number.
  if (whole && p.spelling.enumeration)
    if (const auto name = EnumMemberName(*p.spelling.enumeration, v.ToLong())) return std::string(*name);
  if (whole && p.spelling.vt == Vt::OleColor) return ColorSpelling(v.ToOleColor());
  switch (v.Type()) {
    case VarType::Boolean: return v.ToBool();
    case VarType::Integer:
    case VarType::Long: return v.ToLong();
    case VarType::Double: return v.ToDouble();
    case VarType::String: return v.ToString();
    // A type without a case above gives null. In JSON Schema "default" is an annotation, so this
    // value does not affect whether a file validates.
    default: return nullptr;
  }
}

std::string Description(const PropertyFacts& p) {
  std::string text(p.description);
  if (p.spelling.enumeration) {
    text += text.empty() ? "" : " ";
    text += "Members:";
    for (const typelib::EnumMember& m : p.spelling.enumeration->members)
      text += ' ' + std::string(m.name) + " = " + std::to_string(m.value) + ',';
    // The loop leaves a comma after the last member, which becomes the full stop: "Members: A = 0,
    // B = 1," ends as "Members: A = 0, B = 1." With no members the colon is replaced instead.
    text.back() = '.';
  }
  return text;
}

Json PropertySchema(const PropertyFacts& p) {
  Json j = {{"description", Description(p)}};
  if (p.fileDefault.value) j["default"] = DefaultOf(p);
  j["anyOf"] = Spellings(p);
  return j;
}

Json ClassProperties(const ClassFacts& facts) {
  Json properties = Json::object();
  for (const PropertyFacts& p : facts.properties)
    if (p.persisted) properties[std::string(p.name)] = PropertySchema(p);
  // Properties that are not persisted were skipped above, so a file that names one is refused by
  // additionalProperties.
  return {{"type", "object"}, {"properties", properties}, {"additionalProperties", false}};
}

// Both the references and the keys of Definitions() take their name from here, which keeps them in
// step.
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
    // One condition for each control class: when "class" equals its name, "properties" must fit
    // that class's definition. The outer "properties" is the schema keyword, the inner one the
    // control's own member. An "if" also holds when "class" is absent, but such a control already
    // fails "required".
    byClass.push_back({{"if", {{"properties", {{"class", {{"const", c.name}}}}}}},
                       {"then", {{"properties", {{"properties", Ref(PropertiesDefinition(c))}}}}}});
  }
  const Json whole = Type("integer");
  const Json size = {{"type", "integer"}, {"minimum", 0}};
  // "properties" is listed here as a plain object although the conditions narrow it, because
  // additionalProperties sees just the members named beside it, not those inside allOf. Positions
  // may be negative; sizes may not.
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
  // A side of 0 passes the schema; CheckRenderExtents() refuses it when the form is rendered.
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
  // The form's class is recognised by address, so FormClass() must return the element of Classes()
  // itself, not an equal copy.
  for (const ClassFacts& c : Classes())
    if (c.control || &c == &FormClass()) d[PropertiesDefinition(c)] = ClassProperties(c);
  // The form's ScaleMode may be null: a container without one.
  d[PropertiesDefinition(FormClass())]["properties"]["ScaleMode"]["anyOf"].push_back(Type("null"));
  d["color"] = Color();
  d["font"] = Font();
  d["picture"] = Picture();
  d["typed"] = Typed();
  return d;
}

}  // namespace

Json FormSchema() {
  // "controls" is not required, so a form without any is valid. The inner "$schema" lets a form
  // file name its schema despite additionalProperties, and the version range admits older files
  // but none above kFormVersion.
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
