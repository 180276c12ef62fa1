#include "app/forms/form_json_values.h"

#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include "app/forms/form_limits.h"
#include "platform/ole/font_object.h"
#include "platform/ole/picture.h"

namespace sf::app::form_json {

namespace {

// ---------------------------------------------------------------------------
// Numbers
// ---------------------------------------------------------------------------

// The numbers JSON has no spelling for.
constexpr std::array<std::pair<std::string_view, double>, 3> kNonFinite = {{
    {"NaN", std::numeric_limits<double>::quiet_NaN()},
    {"Inf", std::numeric_limits<double>::infinity()},
    {"-Inf", -std::numeric_limits<double>::infinity()},
}};

std::string_view NonFiniteName(double v) {
  if (std::isnan(v)) return kNonFinite[0].first;
  return v > 0 ? kNonFinite[1].first : kNonFinite[2].first;
}

Json Tagged(std::string_view type, Json value) { return Json{{"type", type}, {"value", std::move(value)}}; }

Json FloatingJson(std::string_view type, double v, bool tagAlways) {
  if (!std::isfinite(v)) return Tagged(type, NonFiniteName(v));
  return tagAlways ? Tagged(type, v) : Json(v);
}

bool IsWhole(const Json& j) { return j.is_number_integer() || j.is_number_unsigned(); }

bool FitsLong(const Json& j) {
  if (j.is_number_unsigned()) return j.get<uint64_t>() <= INT32_MAX;
  return j.get<int64_t>() >= INT32_MIN && j.get<int64_t>() <= INT32_MAX;
}

// A whole JSON number within [low, high].
int64_t WholeInRange(const Json& j, int64_t low, int64_t high, std::string_view typeName) {
  if (!IsWhole(j)) throw ValueProblem(std::string(typeName) + " needs a whole number");
  if (j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(high))
    throw ValueProblem("the number is beyond the " + std::string(typeName) + " range");
  const int64_t v = j.is_number_unsigned() ? static_cast<int64_t>(j.get<uint64_t>()) : j.get<int64_t>();
  if (v < low || v > high) throw ValueProblem("the number is beyond the " + std::string(typeName) + " range");
  return v;
}

// A number, or one of the names of the non-finite numbers.
double FloatingFromJson(const Json& j) {
  if (j.is_number()) return j.get<double>();
  if (j.is_string())
    for (const auto& [name, value] : kNonFinite)
      if (j.get<std::string>() == name) return value;
  throw ValueProblem("a single or double needs a number, \"NaN\", \"Inf\" or \"-Inf\"");
}

float SingleFromJson(const Json& j) {
  const double v = FloatingFromJson(j);
  if (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max())
    throw ValueProblem("the number is beyond the single range");
  return static_cast<float>(v);
}

// "-12.3456": exact, which a double on the way would not be for large values.
Currency CurrencyFromText(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  const size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  const bool wellFormed = !whole.empty() && whole.size() <= 15 && fraction.size() <= 4 &&
                          (point == std::string_view::npos || !fraction.empty());
  // Nineteen digits at most, which an unsigned 64-bit number holds.
  uint64_t scaled = 0;
  for (const std::string_view digits : {whole, fraction})
    for (const char c : digits) {
      if (!wellFormed || c < '0' || c > '9') throw ValueProblem("a currency needs a decimal with up to four decimals");
      scaled = scaled * 10 + static_cast<uint64_t>(c - '0');
    }
  for (size_t i = fraction.size(); i < 4; ++i) scaled *= 10;
  // The range is one larger below zero: -922337203685477.5808 is the least.
  constexpr uint64_t kLargest = std::numeric_limits<int64_t>::max();
  if (scaled > kLargest + (negative ? 1 : 0)) throw ValueProblem("the number is beyond the currency range");
  if (negative)
    return Currency{scaled == kLargest + 1 ? std::numeric_limits<int64_t>::min() : -static_cast<int64_t>(scaled)};
  return Currency{static_cast<int64_t>(scaled)};
}

Currency CurrencyFromJson(const Json& j) {
  if (j.is_string()) return CurrencyFromText(j.get<std::string>());
  if (j.is_number()) return Variant(j.get<double>()).ToCurrency();
  throw ValueProblem("a currency needs a decimal number");
}

// ---------------------------------------------------------------------------
// Fonts and pictures
// ---------------------------------------------------------------------------

Json FontToJson(const FontObject& font) {
  Json j{{"type", "font"},
         {"name", font.get_Name()},
         {"size", static_cast<double>(font.get_Size().scaled) / Currency::kScale},
         {"bold", IsTrue(font.get_Bold())},
         {"italic", IsTrue(font.get_Italic())},
         {"underline", IsTrue(font.get_Underline())},
         {"strikethrough", IsTrue(font.get_Strikethrough())}};
  const int16_t impliedWeight = IsTrue(font.get_Bold()) ? FW_BOLD : FW_NORMAL;
  if (font.get_Weight() != impliedWeight) j["weight"] = font.get_Weight();
  if (font.get_Charset() != ANSI_CHARSET) j["charset"] = font.get_Charset();
  return j;
}

bool OptionalFlag(const Json& j, const char* key) {
  const auto it = j.find(key);
  if (it == j.end()) return false;
  if (!it->is_boolean()) throw ValueProblem(std::string("a font's \"") + key + "\" must be true or false");
  return it->get<bool>();
}

// The font's own checks (an empty name, a size of 0) raise 380 here.
Ref<FontObject> FontFromJson(const Json& j) {
  const auto name = j.find("name");
  const auto size = j.find("size");
  if (name == j.end() || !name->is_string()) throw ValueProblem("a font needs a \"name\" string");
  if (size == j.end() || !size->is_number()) throw ValueProblem("a font needs a \"size\" number");
  Ref<FontObject> font = MakeRef<FontObject>();
  font->put_Name(name->get<std::string>());
  font->put_Size(Variant(size->get<double>()).ToCurrency());
  font->put_Bold(ToVariantBool(OptionalFlag(j, "bold")));
  font->put_Italic(ToVariantBool(OptionalFlag(j, "italic")));
  font->put_Underline(ToVariantBool(OptionalFlag(j, "underline")));
  font->put_Strikethrough(ToVariantBool(OptionalFlag(j, "strikethrough")));
  if (const auto weight = j.find("weight"); weight != j.end())
    font->put_Weight(static_cast<int16_t>(WholeInRange(*weight, 0, 1000, "font weight")));
  if (const auto charset = j.find("charset"); charset != j.end())
    font->put_Charset(static_cast<int16_t>(WholeInRange(*charset, 0, 255, "character set")));
  return font;
}

struct PictureFormat {
  std::string_view name;
  int16_t type;
};
constexpr std::array<PictureFormat, 2> kPictureFormats = {{{"bmp", PICTYPE_BITMAP}, {"ico", PICTYPE_ICON}}};

Json PictureToJson(const Picture& picture) {
  if (picture.Type() == PICTYPE_NONE) return Json{{"type", "picture"}, {"empty", true}};
  for (const PictureFormat& format : kPictureFormats)
    if (picture.Type() == format.type && !picture.FileData().empty())
      return Json{{"type", "picture"}, {"format", format.name}, {"data", EncodeBase64(picture.FileData())}};
  throw ValueProblem("the picture was made in memory, not loaded from a BMP or ICO file, so there is no file to embed");
}

Ref<Picture> PictureFromJson(const Json& j, PictureStore* pictures) {
  if (const auto empty = j.find("empty"); empty != j.end() && *empty == true) return LoadPicture();
  const auto format = j.find("format");
  const auto data = j.find("data");
  const PictureFormat* chosen = nullptr;
  for (const PictureFormat& f : kPictureFormats)
    if (format != j.end() && format->is_string() && format->get<std::string>() == f.name) chosen = &f;
  if (!chosen) throw ValueProblem("a picture needs \"format\" \"bmp\" or \"ico\", or \"empty\": true");
  if (data == j.end() || !data->is_string()) throw ValueProblem("a picture needs its file as a \"data\" string");
  const std::optional<std::vector<uint8_t>> bytes = DecodeBase64(data->get<std::string>());
  if (!bytes) throw ValueProblem("the picture's \"data\" is not base64");
  Ref<Picture> picture = pictures ? pictures->Load(*bytes) : LoadPicture(*bytes);
  if (picture->Type() != chosen->type)
    throw ValueProblem("the picture's data is not a " + std::string(chosen->name) + " file");
  return picture;
}

// ---------------------------------------------------------------------------
// Tagged values
// ---------------------------------------------------------------------------

const Json& TaggedValue(const Json& j) {
  const auto value = j.find("value");
  if (value == j.end()) throw ValueProblem("a " + j.at("type").get<std::string>() + " needs a \"value\"");
  return *value;
}

using TaggedReader = Variant (*)(const Json& j, PictureStore* pictures);

constexpr std::pair<std::string_view, TaggedReader> kTaggedReaders[] = {
    {"integer",
     [](const Json& j, PictureStore*) {
       return Variant(static_cast<int16_t>(WholeInRange(TaggedValue(j), INT16_MIN, INT16_MAX, "integer")));
     }},
    {"long",
     [](const Json& j, PictureStore*) {
       return Variant(static_cast<int32_t>(WholeInRange(TaggedValue(j), INT32_MIN, INT32_MAX, "long")));
     }},
    {"single", [](const Json& j, PictureStore*) { return Variant(SingleFromJson(TaggedValue(j))); }},
    {"double", [](const Json& j, PictureStore*) { return Variant(FloatingFromJson(TaggedValue(j))); }},
    {"currency", [](const Json& j, PictureStore*) { return Variant(CurrencyFromJson(TaggedValue(j))); }},
    {"boolean",
     [](const Json& j, PictureStore*) {
       if (!TaggedValue(j).is_boolean()) throw ValueProblem("a boolean needs true or false");
       return Variant(TaggedValue(j).get<bool>());
     }},
    {"string",
     [](const Json& j, PictureStore*) {
       if (!TaggedValue(j).is_string()) throw ValueProblem("a string needs a JSON string");
       return Variant(TaggedValue(j).get<std::string>());
     }},
    {"empty", [](const Json&, PictureStore*) { return Variant(); }},
    {"font", [](const Json& j, PictureStore*) { return Variant(FontFromJson(j)); }},
    {"picture", [](const Json& j, PictureStore* pictures) { return Variant(PictureFromJson(j, pictures)); }},
};

Variant TaggedFromJson(const Json& j, PictureStore* pictures) {
  const auto type = j.find("type");
  if (type == j.end() || !type->is_string()) throw ValueProblem("an object value needs a \"type\"");
  for (const auto& [name, read] : kTaggedReaders)
    if (type->get<std::string>() == name) return read(j, pictures);
  throw ValueProblem("unknown value type \"" + type->get<std::string>() + "\"");
}

Json ObjectToJson(const Ref<DispatchObject>& object) {
  if (!object) return nullptr;
  if (const Ref<FontObject> font = RefCast<FontObject>(object)) return FontToJson(*font);
  if (const Ref<Picture> picture = RefCast<Picture>(object)) return PictureToJson(*picture);
  throw ValueProblem("an object that is neither a font nor a picture cannot be saved");
}

Json StringToJson(const std::string& s) {
  Json j = s;
  // The strict dump finds text that is not UTF-8, which JSON cannot hold.
  try {
    (void)j.dump();
  } catch (const Json::type_error&) {
    throw ValueProblem("the text is not UTF-8");
  }
  return j;
}

}  // namespace

Json TypedJson(const Variant& value) {
  const Variant& v = value.Deref();
  switch (v.Type()) {
    case VarType::Empty: return Json{{"type", "empty"}};
    case VarType::Integer: return Tagged("integer", *v.Get<int16_t>());
    case VarType::Long: return *v.Get<int32_t>();
    case VarType::Single: return FloatingJson("single", *v.Get<float>(), true);
    case VarType::Double: return FloatingJson("double", *v.Get<double>(), false);
    case VarType::Currency: return Tagged("currency", v.ToString());
    case VarType::Boolean: return IsTrue(*v.Get<VARIANT_BOOL>());
    case VarType::String: return StringToJson(*v.Get<std::string>());
    case VarType::Object: return ObjectToJson(v.ToObject());
    default: throw ValueProblem("a " + std::string(VarTypeName(v.Type())) + " value cannot be saved");
  }
}

Variant FromTypedJson(const Json& json, PictureStore* pictures) {
  try {
    if (json.is_null()) return Variant(nullptr);
    if (json.is_boolean()) return Variant(json.get<bool>());
    if (json.is_string()) return Variant(json.get<std::string>());
    if (IsWhole(json) && FitsLong(json)) return Variant(json.get<int32_t>());
    if (json.is_number()) return Variant(json.get<double>());
    if (json.is_object()) return TaggedFromJson(json, pictures);
    throw ValueProblem("a list is not a property value");
  } catch (const AutomationError& e) {
    // A picture that does not decode (481), a font the font object refuses
    // (380).
    throw ValueProblem(e.Description());
  }
}

// ---------------------------------------------------------------------------
// Base64
// ---------------------------------------------------------------------------

namespace {

constexpr std::string_view kBase64Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The value of a base64 digit, or -1.
int Base64Digit(char c) {
  const size_t at = kBase64Alphabet.find(c);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

std::string EncodeBase64(std::span<const uint8_t> bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t n = std::min<size_t>(3, bytes.size() - i);
    uint32_t group = uint32_t{bytes[i]} << 16;
    if (n > 1) group |= uint32_t{bytes[i + 1]} << 8;
    if (n > 2) group |= bytes[i + 2];
    for (size_t k = 0; k < 4; ++k) out += k <= n ? kBase64Alphabet[(group >> (18 - 6 * k)) & 63] : '=';
  }
  return out;
}

std::optional<std::vector<uint8_t>> DecodeBase64(std::string_view text) {
  std::string digits;
  for (const char c : text)
    if (!IsBlank(c)) digits += c;
  if (digits.size() % 4 != 0) return std::nullopt;
  std::vector<uint8_t> out;
  for (size_t i = 0; i < digits.size(); i += 4) {
    const bool last = i + 4 == digits.size();
    const size_t padding =
        last ? static_cast<size_t>((digits[i + 3] == '=') + (digits[i + 2] == '=' && digits[i + 3] == '=')) : 0;
    uint32_t group = 0;
    for (size_t k = 0; k < 4; ++k) {
      const int d = k < 4 - padding ? Base64Digit(digits[i + k]) : 0;
      if (d < 0) return std::nullopt;
      group = group << 6 | static_cast<uint32_t>(d);
    }
    for (size_t k = 0; k < 3 - padding; ++k) out.push_back(static_cast<uint8_t>(group >> (16 - 8 * k)));
  }
  return out;
}

}  // namespace sf::app::form_json
