// The codec's text: one row per kind of value, with how it is read, what it
// takes in words and how a value of it is written. JSON and the schema are
// in value_json.cpp.
#include "app/forms/value_codec.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>
#include <vector>

#include "app/forms/form_limits.h"
#include "app/forms/host_files.h"
#include "app/forms/message_text.h"
#include "app/forms/nearest_name.h"
#include "app/forms/value_text.h"
#include "platform/base/numerics.h"
#include "platform/base/text_compare.h"
#include "platform/gdi/font.h"
#include "platform/ole/font_object.h"
#include "platform/ole/late_bound.h"
#include "platform/ole/picture.h"

namespace sf::app {

namespace {

using typelib::Vt;

constexpr std::string_view kFontExpected =
    "a font (Name,Size[,bold][,italic][,underline][,strikethrough], the size above 0)";
constexpr std::string_view kPictureExpected = "a BMP or ICO file, empty or Nothing";

[[noreturn]] void Refuse(std::string_view text, std::string_view expected, std::string_view suggestion = {}) {
  throw ValueError(QuotedName(text) + " is not " + std::string(expected) + std::string(suggestion));
}

// "an sfStyle", "a GradType": the article as the name is read aloud.
std::string WithArticle(std::string_view name) {
  const bool vowel = !name.empty() && std::string_view("aeiouAEIOU").find(name.front()) != std::string_view::npos;
  return (vowel || name.starts_with("sf") ? "an " : "a ") + std::string(name);
}

// ---------------------------------------------------------------------------
// The other kinds
// ---------------------------------------------------------------------------

std::string Joined(std::span<const typelib::EnumMember> members) {
  std::string out;
  for (const typelib::EnumMember& m : members) out += (out.empty() ? "" : ", ") + std::string(m.name);
  return out;
}

// The member nearest to the text, by its whole name or its name without
// the prefix.
std::optional<std::string_view> NearestMember(const typelib::EnumInfo& e, std::string_view text) {
  std::vector<std::string_view> names;
  for (const typelib::EnumMember& m : e.members) names.insert(names.end(), {m.name, WithoutPrefix(m.name)});
  const std::optional<std::string_view> near = NearestName(text, names);
  if (!near) return std::nullopt;
  for (const typelib::EnumMember& m : e.members)
    if (near->data() >= m.name.data() && near->data() < m.name.data() + m.name.size()) return m.name;
  return std::nullopt;
}

Variant ReadEnumeration(const ValueSpelling& s, std::string_view text) {
  const typelib::EnumInfo& e = *s.enumeration;
  const std::optional<int32_t> value = ParseEnumSpelling(e, text);
  if (!value) {
    if (const std::optional<std::string_view> near = NearestMember(e, text))
      Refuse(text, WithArticle(e.name) + " member", " (did you mean " + std::string(*near) + "?)");
    Refuse(text, WithArticle(e.name) + " member (" + Joined(e.members) + ") or a whole number");
  }
  if (s.vt != Vt::I2) return Variant(*value);
  if (*value < INT16_MIN || *value > INT16_MAX) Refuse(text, "a whole number from -32768 to 32767");
  return Variant(static_cast<int16_t>(*value));
}

template <class T>
Variant ReadInteger(std::string_view text) {
  T v{};
  if (!ParseWhole(text, &v))
    Refuse(text, "a whole number from " + std::to_string(std::numeric_limits<T>::min()) + " to " +
                     std::to_string(std::numeric_limits<T>::max()));
  return Variant(v);
}

constexpr std::array<std::pair<std::string_view, double>, 3> kNonFinite = {{
    {"NaN", std::numeric_limits<double>::quiet_NaN()},
    {"Inf", std::numeric_limits<double>::infinity()},
    {"-Inf", -std::numeric_limits<double>::infinity()},
}};

template <class T>
Variant ReadFloating(std::string_view text) {
  for (const auto& [name, value] : kNonFinite)
    if (SameNoCase(text, name)) return Variant(static_cast<T>(value));
  T v{};
  if (!ParseWhole(text, &v)) Refuse(text, "a number (or NaN, Inf, -Inf)");
  return Variant(v);
}

Variant ReadBoolean(std::string_view text) {
  const std::optional<bool> b = ParseBooleanSpelling(text);
  if (!b) Refuse(text, "True or False (or -1 or 0)");
  return Variant(*b);
}

// The file inside the root that the path names, every link followed;
// nothing for one that leaves it or is not there, which are not told apart.
std::optional<std::filesystem::path> InsideRoot(const std::filesystem::path& file, const std::filesystem::path& root) {
  std::error_code error;
  const std::filesystem::path canonicalRoot = std::filesystem::canonical(root, error);
  if (error) return std::nullopt;
  const std::filesystem::path canonical = std::filesystem::canonical(file, error);
  if (error) return std::nullopt;
  const auto [rootEnd, fileEnd] =
      std::mismatch(canonicalRoot.begin(), canonicalRoot.end(), canonical.begin(), canonical.end());
  return rootEnd == canonicalRoot.end() ? std::optional(canonical) : std::nullopt;
}

Ref<Picture> ReadPicture(std::string_view text, const PictureSource& source) {
  if (SameNoCase(text, "Nothing")) return nullptr;
  if (SameNoCase(text, "empty")) return LoadPicture();
  if (text.empty()) Refuse(text, kPictureExpected);
  std::filesystem::path file = source.folder.empty() ? std::filesystem::path(text) : source.folder / text;
  if (!source.root.empty()) {
    const std::optional<std::filesystem::path> inside =
        std::filesystem::path(text).is_absolute() ? std::nullopt : InsideRoot(file, source.root);
    if (!inside)
      throw ValueError("the picture " + QuotedName(std::string(text), kShownPathCharacters) +
                       " is not a file of the designer's folder");
    file = *inside;
  }
  try {
    const std::string bytes = ReadInputFile(file.string(), "picture");
    // An empty file is no picture (LoadPicture would make it the empty one).
    if (bytes.empty())
      throw ValueError("cannot load the picture " + QuotedName(file.string(), kShownPathCharacters) + ": " +
                       AutomationError(kErrInvalidPicture).Description() + ": the file is empty");
    const std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return source.pictures ? source.pictures->Load(data) : LoadPicture(data);
  } catch (const AutomationError& e) {
    throw ValueError("cannot load the picture " + QuotedName(file.string(), kShownPathCharacters) + ": " +
                     e.Description());
  } catch (const HostFileError& e) {
    throw ValueError("cannot load the picture " + QuotedName(file.string(), kShownPathCharacters) + ": " + e.Reason());
  }
}

using FontAttributePut = void (FontObject::*)(VARIANT_BOOL);
using FontAttributeGet = VARIANT_BOOL (FontObject::*)() const;
struct FontAttribute {
  std::string_view name;
  FontAttributePut put;
  FontAttributeGet get;
};
constexpr std::array<FontAttribute, 4> kFontAttributes = {{
    {"bold", &FontObject::put_Bold, &FontObject::get_Bold},
    {"italic", &FontObject::put_Italic, &FontObject::get_Italic},
    {"underline", &FontObject::put_Underline, &FontObject::get_Underline},
    {"strikethrough", &FontObject::put_Strikethrough, &FontObject::get_Strikethrough},
}};

Ref<FontObject> ReadFont(std::string_view text) {
  const std::vector<std::string_view> parts = SplitAtCommas(text);
  double size = 0;
  if (parts.size() < 2 || parts[0].empty() || !ParseWhole(parts[1], &size) || !(size > 0)) Refuse(text, kFontExpected);
  Ref<FontObject> font = MakeRef<FontObject>();
  try {
    font->put_Name(std::string(parts[0]));
    font->put_Size(Variant(size).ToCurrency());
  } catch (const AutomationError&) {
    Refuse(text, kFontExpected);
  }
  for (size_t i = 2; i < parts.size(); ++i) {
    const auto* it = std::find_if(kFontAttributes.begin(), kFontAttributes.end(),
                                  [&](const FontAttribute& a) { return SameNoCase(a.name, parts[i]); });
    if (it == kFontAttributes.end()) Refuse(text, kFontExpected);
    (font.get()->*(it->put))(VARIANT_TRUE);
  }
  return font;
}

std::string FontText(const FontObject& font) {
  std::string out = font.get_Name() + ',' + FormatNumber(Variant(font.get_Size()).ToDouble());
  for (const FontAttribute& a : kFontAttributes)
    if (IsTrue((font.*(a.get))())) out += ',' + std::string(a.name);
  return out;
}

// ---------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------

bool IsWhole(const Variant& v) { return v.Type() == VarType::Integer || v.Type() == VarType::Long; }

// A value by its own automation type, whatever the property's kind.
std::string PlainText(const Variant& v) {
  switch (v.Type()) {
    case VarType::Integer:
    case VarType::Long: return std::to_string(v.ToLong());
    case VarType::Single: return FormatNumber(*v.Get<float>());
    case VarType::Double: return FormatNumber(*v.Get<double>());
    case VarType::Currency: return FormatNumber(v.ToDouble());
    case VarType::Boolean: return v.ToBool() ? "True" : "False";
    case VarType::String: return *v.Get<std::string>();
    default: return std::string(VarTypeName(v.Type()));
  }
}

constexpr std::array<std::string_view, 5> kPictureKinds = {"none", "bitmap", "metafile", "icon", "enhmetafile"};

// A HiMetric length as the pixels it was made from, at 96 per inch.
int32_t HiMetricToPixels(int32_t himetric) { return RoundHalfEven(himetric * 96.0 / 2540.0); }

// Read through its dispatch interface, as a script host reads a picture.
std::string PictureDescription(DispatchObject* picture) {
  const int16_t type = GetProperty(picture, "Type").ToInteger();
  if (type == PICTYPE_NONE) return "empty";
  const std::string kind = type > 0 && static_cast<size_t>(type) < kPictureKinds.size()
                               ? std::string(kPictureKinds[static_cast<size_t>(type)])
                               : "type " + std::to_string(type);
  return "Picture(" + kind + ", " + std::to_string(HiMetricToPixels(GetProperty(picture, "Width").ToLong())) + 'x' +
         std::to_string(HiMetricToPixels(GetProperty(picture, "Height").ToLong())) + ')';
}

// Nothing, a font's text, a picture's: "empty", or its description when
// shown (a picture that holds an image has no text).
std::string ObjectText(const Ref<DispatchObject>& object, bool shown) {
  if (!object) return "Nothing";
  if (const Ref<FontObject> font = RefCast<FontObject>(object)) return FontText(*font);
  if (RefCast<Picture>(object)) {
    std::string description = PictureDescription(object.get());
    if (!shown && description != "empty")
      throw ValueError("a picture that holds an image has no text: a form file embeds its file");
    return description;
  }
  return "Object";
}

std::string EnumerationText(const ValueSpelling& s, const Variant& v) {
  if (!IsWhole(v)) return PlainText(v);
  const std::optional<std::string_view> name = EnumMemberName(*s.enumeration, v.ToLong());
  return name ? std::string(*name) : std::to_string(v.ToLong());
}

std::string ColorText(const ValueSpelling&, const Variant& v) {
  return IsWhole(v) ? ColorSpelling(v.ToOleColor()) : PlainText(v);
}

std::string OwnText(const ValueSpelling&, const Variant& v) { return PlainText(v); }

// ---------------------------------------------------------------------------
// The rows
// ---------------------------------------------------------------------------

struct KindRow {
  ValueKind kind;
  std::string_view name;      // in JSON descriptions
  std::string_view expected;  // what the text must be, for messages
  std::string_view anyValue;  // what a put that refuses nothing takes
  Variant (*read)(const ValueSpelling& s, std::string_view text, const PictureSource& source);
  std::string (*text)(const ValueSpelling& s, const Variant& v);
};

constexpr KindRow kKinds[] = {
    {ValueKind::Boolean, "boolean", "True or False", "True or False",
     [](const ValueSpelling&, std::string_view t, const PictureSource&) { return ReadBoolean(t); }, OwnText},
    {ValueKind::Integer, "integer", "a whole number", "any whole number",
     [](const ValueSpelling&, std::string_view t, const PictureSource&) { return ReadInteger<int16_t>(t); }, OwnText},
    {ValueKind::Long, "integer", "a whole number", "any whole number",
     [](const ValueSpelling&, std::string_view t, const PictureSource&) { return ReadInteger<int32_t>(t); }, OwnText},
    {ValueKind::Single, "number", "a number", "any number",
     [](const ValueSpelling&, std::string_view t, const PictureSource&) { return ReadFloating<float>(t); }, OwnText},
    {ValueKind::Double, "number", "a number", "any number",
     [](const ValueSpelling&, std::string_view t, const PictureSource&) { return ReadFloating<double>(t); }, OwnText},
    {ValueKind::String, "string", "text", "any text",
     [](const ValueSpelling&, std::string_view t, const PictureSource&) { return Variant(t); }, OwnText},
    {ValueKind::Enumeration, "enumeration", "", "any whole number: its members, or another number, which it keeps",
     [](const ValueSpelling& s, std::string_view t, const PictureSource&) { return ReadEnumeration(s, t); },
     EnumerationText},
    {ValueKind::Color, "color", kColorSpellings, "any colour",
     [](const ValueSpelling&, std::string_view t, const PictureSource&) { return Variant(ParseColor(t)); }, ColorText},
    {ValueKind::Font, "font", kFontExpected, "any font",
     [](const ValueSpelling&, std::string_view t, const PictureSource&) { return Variant(ReadFont(t)); }, OwnText},
    {ValueKind::Picture, "picture", kPictureExpected, "a bitmap or an icon, the empty picture, or Nothing",
     [](const ValueSpelling&, std::string_view t, const PictureSource& source) {
       return Variant(ReadPicture(t, source));
     },
     OwnText},
    {ValueKind::Other, "object", "a value", "any value",
     [](const ValueSpelling&, std::string_view, const PictureSource&) -> Variant {
       throw ValueError("a value of this type cannot be written as text");
     },
     OwnText},
};
static_assert(std::size(kKinds) == static_cast<size_t>(ValueKind::Other) + 1);

const KindRow& RowOf(const ValueSpelling& s) {
  const KindRow& row = kKinds[static_cast<size_t>(s.Kind())];
  return row;
}

}  // namespace

// ---------------------------------------------------------------------------
// The codec
// ---------------------------------------------------------------------------

ValueKind ValueSpelling::Kind() const {
  if (enumeration) return ValueKind::Enumeration;
  switch (vt) {
    case Vt::Bool: return ValueKind::Boolean;
    case Vt::I2: return ValueKind::Integer;
    case Vt::I4:
    case Vt::Enum: return ValueKind::Long;
    case Vt::R4: return ValueKind::Single;
    case Vt::R8: return ValueKind::Double;
    case Vt::Str: return ValueKind::String;
    case Vt::OleColor: return ValueKind::Color;
    case Vt::Font: return ValueKind::Font;
    case Vt::Picture: return ValueKind::Picture;
    default: return ValueKind::Other;
  }
}

ValueSpelling SpellingOf(const typelib::TypeRef& type) {
  if (type.vt != Vt::Enum) return {type.vt, nullptr};
  if (const typelib::EnumInfo* own = typelib::FindEnum(type.name)) return {type.vt, own};
  // The run time's, which the library describes beside its own.
  for (const typelib::EnumInfo& e : typelib::Library().runTimeEnums)
    if (SameNoCase(e.name, type.name)) return {type.vt, &e};
  return {type.vt, nullptr};
}

Variant ParseValue(const ValueSpelling& spelling, std::string_view text, const PictureSource& source) {
  return RowOf(spelling).read(spelling, text, source);
}

std::string ValueText(const ValueSpelling& spelling, const Variant& value) {
  const Variant& v = value.Deref();
  if (v.IsObject()) return ObjectText(v.ToObject(), false);
  return RowOf(spelling).text(spelling, v);
}

std::string ShowValue(const ValueSpelling& spelling, const Variant& value) {
  const Variant& v = value.Deref();
  if (v.IsObject()) return ObjectText(v.ToObject(), true);
  if (v.Type() == VarType::String) {
    std::string out = "\"";
    for (const char c : *v.Get<std::string>()) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + '"';
  }
  if (spelling.Kind() == ValueKind::Enumeration && IsWhole(v))
    if (const std::optional<std::string_view> name = EnumMemberName(*spelling.enumeration, v.ToLong()))
      return std::string(*name) + " (" + std::to_string(v.ToLong()) + ')';
  return ValueText(spelling, v);
}

std::string ExpectedSpelling(const ValueSpelling& spelling) {
  if (spelling.enumeration) return WithArticle(spelling.enumeration->name) + " member or a whole number";
  return std::string(RowOf(spelling).expected);
}

std::string_view AnyValueOf(const ValueSpelling& spelling) { return RowOf(spelling).anyValue; }

std::string_view KindName(const ValueSpelling& spelling) { return RowOf(spelling).name; }

// ---------------------------------------------------------------------------
// The parts
// ---------------------------------------------------------------------------

std::string_view WithoutPrefix(std::string_view memberName) {
  size_t i = 0;
  while (i < memberName.size() && memberName[i] >= 'a' && memberName[i] <= 'z') ++i;
  return memberName.substr(i);
}

std::optional<int32_t> ParseEnumSpelling(const typelib::EnumInfo& enumeration, std::string_view text) {
  int32_t v = 0;
  if (ParseWhole(text, &v)) return v;
  for (const typelib::EnumMember& m : enumeration.members)
    if (SameNoCase(m.name, text) || (!WithoutPrefix(m.name).empty() && SameNoCase(WithoutPrefix(m.name), text)))
      return m.value;
  return std::nullopt;
}

std::optional<std::string_view> EnumMemberName(const typelib::EnumInfo& enumeration, int32_t value) {
  for (const typelib::EnumMember& m : enumeration.members)
    if (m.value == value) return m.name;
  return std::nullopt;
}

std::optional<bool> ParseBooleanSpelling(std::string_view text) {
  if (SameNoCase(text, "True") || text == "-1") return true;
  if (SameNoCase(text, "False") || text == "0") return false;
  return std::nullopt;
}

namespace {

template <class T>
std::string ShortestDecimal(T v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Inf" : "-Inf";
  std::array<char, 64> text{};
  const auto r = std::to_chars(text.data(), text.data() + text.size(), v);
  return std::string(text.data(), r.ptr);
}

}  // namespace

std::string FormatNumber(double value) { return ShortestDecimal(value); }
std::string FormatNumber(float value) { return ShortestDecimal(value); }

std::optional<std::string> FaceNotice(std::string_view faceName) {
  const FaceChoice choice = ChooseFace(faceName);
  const std::string face = "the face '" + std::string(faceName) + "' is not installed: ";
  switch (choice.source) {
    case FaceSource::Installed:
    case FaceSource::StandIn: return std::nullopt;
    case FaceSource::Fallback: return face + "its text is drawn in " + choice.family;
    case FaceSource::Missing: return face + "no font is installed to draw its text in";
  }
  return std::nullopt;
}

}  // namespace sf::app
