// The codec's JSON: values as readable JSON and back, and the JSON Schema of
// each kind's spellings in a form file.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "app/forms/form_json_values.h"
#include "app/forms/value_codec.h"
#include "platform/ole/font_object.h"

namespace sf::app {

namespace {

bool IsWhole(const Variant& v) { return v.Type() == VarType::Integer || v.Type() == VarType::Long; }

Json Floating(double v) { return std::isfinite(v) ? Json(v) : Json(FormatNumber(v)); }

// A whole JSON number as automation would pass it: a Long when it fits,
// else a Double, which the put converts (and refuses with 6 when it
// overflows the property's type). A colour may be given as its unsigned
// value too.
Variant NumberFromJson(const ValueSpelling& s, const Json& j) {
  if (j.is_number_unsigned()) {
    const uint64_t v = j.get<uint64_t>();
    if (v <= uint64_t{std::numeric_limits<int32_t>::max()}) return Variant(static_cast<int32_t>(v));
    if (s.Kind() == ValueKind::Color && v <= 0xFFFFFFFFu) return Variant(OleColor(static_cast<uint32_t>(v)));
  } else if (j.is_number_integer()) {
    const int64_t v = j.get<int64_t>();
    if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
      return Variant(static_cast<int32_t>(v));
  }
  return Variant(j.get<double>());
}

Variant ObjectFromJson(const ValueSpelling& s, const Json& j, const PictureSource& source) {
  if (s.Kind() == ValueKind::Picture && j.contains("file")) {
    const Json& file = j["file"];
    if (!file.is_string() || j.size() != 1) throw ValueError("a picture file is {\"file\": \"PATH\"} alone");
    return ParseValue(s, file.get<std::string>(), source);
  }
  try {
    // A font may leave out its "type", which its property says.
    if (s.Kind() == ValueKind::Font && !j.contains("type")) {
      Json tagged = j;
      tagged["type"] = "font";
      return form_json::FromTypedJson(tagged, source.pictures);
    }
    return form_json::FromTypedJson(j, source.pictures);
  } catch (const form_json::ValueProblem& e) {
    throw ValueError(e.what());
  }
}

// ---------------------------------------------------------------------------
// The schema
// ---------------------------------------------------------------------------

constexpr std::string_view kDefinitions = "#/definitions/";

Json Ref(std::string_view name) { return {{"$ref", std::string(kDefinitions) + std::string(name)}}; }
Json Type(std::string_view type) { return {{"type", type}}; }

Json MemberNames(const typelib::EnumInfo& e) {
  Json names = Json::array();
  for (const typelib::EnumMember& m : e.members) names.push_back(m.name);
  return {{"enum", names}};
}

// The typed spellings of a save: {"type": "integer", "value": 3}.
Json TypedSchema() {
  return {{"type", "object"},
          {"required", {"type"}},
          {"properties",
           {{"type", {{"enum", {"integer", "long", "single", "double", "currency", "boolean", "string", "empty"}}}},
            {"value", Json::object()}}},
          {"additionalProperties", false}};
}

Json ColorSchema() {
  Json names = Json::array();
  for (const std::string_view name : SystemColorNames())
    names.push_back(std::string(kSystemColorPrefix) + std::string(name));
  for (const std::string_view name : SystemColorNames()) names.push_back(name);
  for (const NamedColor& c : CssColors()) names.push_back(c.name);
  return {
      {"description",
       "#RRGGBB, #RGB, a CSS colour name, system:Name or Name (a system colour), rgb(R, G, B), the OLE_COLOR as "
       "0x00BBGGRR or &H00BBGGRR&, or the OLE_COLOR as a Long; names in any case"},
      {"anyOf",
       {Type("integer"),
        {{"type", "string"},
         {"pattern",
          "^(#[0-9A-Fa-f]{6}|#[0-9A-Fa-f]{3}|0[xX][0-9A-Fa-f]{1,8}|&[hH][0-9A-Fa-f]{1,8}&?|[rR][gG][bB]\\( *[0-9]{1,3} "
          "*, *[0-9]{1,3} *, *[0-9]{1,3} *\\))$"}},
        {{"enum", names}},
        Ref("typed")}}};
}

Json FontSchema() {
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

Json PictureSchema() {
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
  const Json file = {
      {"type", "object"},
      {"required", {"file"}},
      {"properties",
       {{"file", {{"type", "string"}, {"description", "a BMP or ICO file, from the form file's folder"}}}}},
      {"additionalProperties", false}};
  return {{"anyOf", {embedded, empty, file}}};
}

using SchemaOf = Json (*)(const ValueSpelling& s);

// By kind, in the order of ValueKind.
constexpr SchemaOf kSchemas[] = {
    [](const ValueSpelling&) -> Json {
      return {Type("boolean"), {{"enum", {"True", "False"}}}, Ref("typed")};
    },
    [](const ValueSpelling&) -> Json {
      return {Type("integer"), Ref("typed")};
    },
    [](const ValueSpelling&) -> Json {
      return {Type("integer"), Ref("typed")};
    },
    [](const ValueSpelling&) -> Json {
      return {Type("number"), Ref("typed")};
    },
    [](const ValueSpelling&) -> Json {
      return {Type("number"), Ref("typed")};
    },
    [](const ValueSpelling&) -> Json {
      return {Type("string"), Ref("typed")};
    },
    [](const ValueSpelling& s) -> Json {
      return {MemberNames(*s.enumeration), Type("integer"), Ref("typed")};
    },
    [](const ValueSpelling&) -> Json { return {Ref("color")}; },
    [](const ValueSpelling&) -> Json {
      return {Ref("font"), Type("string")};
    },
    [](const ValueSpelling&) -> Json {
      return {Type("null"), Ref("picture"), Type("string")};
    },
    [](const ValueSpelling&) -> Json {
      return {Type("string"), Ref("typed")};
    },
};
static_assert(std::size(kSchemas) == static_cast<size_t>(ValueKind::Other) + 1);

// By kind, in the order of ValueKind: the JSON types, beside a string, that
// each kind is written in.
using JsonTest = bool (*)(const Json& j);
constexpr JsonTest kJsonTypes[] = {
    [](const Json& j) { return j.is_boolean(); },         // boolean
    [](const Json& j) { return j.is_number(); },          // integer
    [](const Json& j) { return j.is_number(); },          // long
    [](const Json& j) { return j.is_number(); },          // single
    [](const Json& j) { return j.is_number(); },          // double
    [](const Json&) { return false; },                    // string: a string alone
    [](const Json& j) { return j.is_number_integer(); },  // enumeration
    [](const Json& j) { return j.is_number_integer(); },  // colour
    [](const Json& j) { return j.is_object() || j.is_null(); },
    [](const Json& j) { return j.is_object() || j.is_null(); },
    [](const Json&) { return false; },
};
static_assert(std::size(kJsonTypes) == static_cast<size_t>(ValueKind::Other) + 1);

}  // namespace

bool IsSpelledInJson(const ValueSpelling& spelling, const Json& json) {
  return (json.is_string() && spelling.Kind() != ValueKind::Other) ||
         kJsonTypes[static_cast<size_t>(spelling.Kind())](json);
}

Json ValueJson(const ValueSpelling& spelling, const Variant& value) {
  const Variant& v = value.Deref();
  const ValueKind kind = spelling.Kind();
  if (IsWhole(v) && (kind == ValueKind::Enumeration || kind == ValueKind::Color)) {
    const std::string text = ValueText(spelling, v);
    if (kind == ValueKind::Enumeration && !EnumMemberName(*spelling.enumeration, v.ToLong())) return v.ToLong();
    return text;
  }
  try {
    switch (v.Type()) {
      case VarType::Integer:
      case VarType::Long: return v.ToLong();
      case VarType::Single:
      case VarType::Double:
      case VarType::Currency: return Floating(v.ToDouble());
      default: return form_json::TypedJson(v);
    }
  } catch (const form_json::ValueProblem& e) {
    throw ValueError(e.what());
  }
}

Variant ValueFromJson(const ValueSpelling& spelling, const Json& json, const PictureSource& source) {
  if (json.is_string())
    return spelling.Kind() == ValueKind::String ? Variant(json.get<std::string>())
                                                : ParseValue(spelling, json.get<std::string>(), source);
  if (json.is_null()) return Variant(nullptr);
  if (json.is_boolean()) return Variant(json.get<bool>());
  if (json.is_number()) return NumberFromJson(spelling, json);
  if (json.is_object()) return ObjectFromJson(spelling, json, source);
  throw ValueError("a list is not a property value");
}

Json ValueSchema(const ValueSpelling& spelling) { return kSchemas[static_cast<size_t>(spelling.Kind())](spelling); }

Json ValueSchemaDefinitions() {
  return {{"color", ColorSchema()}, {"font", FontSchema()}, {"picture", PictureSchema()}, {"typed", TypedSchema()}};
}

}  // namespace sf::app
