#include "app/panel_values.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <type_traits>
#include <vector>

#include "app/command.h"
#include "app/form_limits.h"
#include "app/host_files.h"
#include "app/text_values.h"
#include "platform/base/numerics.h"
#include "platform/ole/font_object.h"
#include "platform/ole/late_bound.h"
#include "platform/ole/picture.h"

namespace sf::app {

namespace {

// ---------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------

[[noreturn]] void Refuse(const typelib::MemberInfo& member, std::string_view takes, std::string_view text) {
  throw UsageError(std::string(member.name) + " takes " + std::string(takes) + ", not " + Quoted(text));
}

template <class T>
T ParseInteger(const typelib::MemberInfo& member, std::string_view text) {
  T v{};
  if (!ParseWhole(text, &v))
    Refuse(member,
           "a whole number from " + std::to_string(std::numeric_limits<T>::min()) + " to " +
               std::to_string(std::numeric_limits<T>::max()),
           text);
  return v;
}

int32_t ParseEnumeration(const typelib::MemberInfo& member, std::string_view text) {
  int32_t v = 0;
  if (ParseWhole(text, &v)) return v;
  const typelib::EnumInfo* info = typelib::FindEnum(member.type.name);
  if (!info) Refuse(member, "a whole number", text);
  std::string names;
  for (const typelib::EnumMember& m : info->members) {
    if (SameNoCase(m.name, text)) return m.value;
    names += (names.empty() ? "" : ", ") + std::string(m.name);
  }
  Refuse(member, "a whole number or a member of " + std::string(info->name) + " (" + names + ")", text);
}

OleColor ParseColor(const typelib::MemberInfo& member, std::string_view text) {
  if (const std::optional<OleColor> color = ParseColorText(text)) return *color;
  Refuse(member, kColorSpellings, text);
}

bool ParseBoolean(const typelib::MemberInfo& member, std::string_view text) {
  if (SameNoCase(text, "True")) return true;
  if (SameNoCase(text, "False")) return false;
  Refuse(member, "True or False", text);
}

constexpr std::array<std::pair<std::string_view, double>, 3> kNonFinite = {{
    {"NaN", std::numeric_limits<double>::quiet_NaN()},
    {"Inf", std::numeric_limits<double>::infinity()},
    {"-Inf", -std::numeric_limits<double>::infinity()},
}};

template <class T>
T ParseFloating(const typelib::MemberInfo& member, std::string_view text) {
  for (const auto& [name, value] : kNonFinite)
    if (SameNoCase(text, name)) return static_cast<T>(value);
  T v{};
  if (!ParseWhole(text, &v)) Refuse(member, "a number (or NaN, Inf, -Inf)", text);
  return v;
}

Ref<Picture> ParsePicture(const typelib::MemberInfo& member, std::string_view text, PictureStore* pictures) {
  if (SameNoCase(text, "Nothing")) return nullptr;
  if (SameNoCase(text, "empty")) return LoadPicture();
  if (text.empty()) Refuse(member, "a BMP or ICO file, empty or Nothing", text);
  try {
    const std::string bytes = ReadInputFile(std::string(text), "picture");
    const std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return pictures ? pictures->Load(data) : LoadPicture(data);
  } catch (const AutomationError& e) {
    throw UsageError(std::string(member.name) + ": cannot load the picture " + Quoted(text) + ": " + e.Description());
  } catch (const HostFileError& e) {
    throw UsageError(std::string(member.name) + ": cannot load the picture " + Quoted(text) + ": " + e.Reason());
  }
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

std::vector<std::string_view> SplitAtCommas(std::string_view text) {
  std::vector<std::string_view> parts;
  for (size_t start = 0;;) {
    const size_t comma = text.find(',', start);
    parts.push_back(Trimmed(text.substr(start, comma - start)));
    if (comma == std::string_view::npos) return parts;
    start = comma + 1;
  }
}

using FontAttributePut = void (FontObject::*)(VARIANT_BOOL);
constexpr std::array<std::pair<std::string_view, FontAttributePut>, 4> kFontAttributes = {{
    {"bold", &FontObject::put_Bold},
    {"italic", &FontObject::put_Italic},
    {"underline", &FontObject::put_Underline},
    {"strikethrough", &FontObject::put_Strikethrough},
}};

Ref<FontObject> ParseFont(const typelib::MemberInfo& member, std::string_view text) {
  constexpr std::string_view kTakes = "Name,Size[,bold][,italic][,underline][,strikethrough] with a size above 0";
  const std::vector<std::string_view> parts = SplitAtCommas(text);
  double size = 0;
  if (parts.size() < 2 || parts[0].empty() || !ParseWhole(parts[1], &size) || !(size > 0)) Refuse(member, kTakes, text);
  const Ref<FontObject> font = MakeRef<FontObject>();
  try {
    font->put_Name(std::string(parts[0]));
    font->put_Size(Variant(size).ToCurrency());
  } catch (const AutomationError&) {
    Refuse(member, kTakes, text);
  }
  for (size_t i = 2; i < parts.size(); ++i) {
    const auto* it = std::find_if(kFontAttributes.begin(), kFontAttributes.end(),
                                  [&](const auto& a) { return SameNoCase(a.first, parts[i]); });
    if (it == kFontAttributes.end()) Refuse(member, kTakes, text);
    (font.get()->*(it->second))(VARIANT_TRUE);
  }
  return font;
}

// ---------------------------------------------------------------------------
// Printing
// ---------------------------------------------------------------------------

template <class T>
std::string ShortestDecimal(T v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Inf" : "-Inf";
  std::array<char, 64> text{};
  const auto r = std::to_chars(text.data(), text.data() + text.size(), v);
  return std::string(text.data(), r.ptr);
}

std::string QuotedString(const std::string& s) {
  std::string out = "\"";
  for (const char c : s) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + '"';
}

std::string FormatFont(DispatchObject* font) {
  std::string out = "Font(" + QuotedString(GetProperty(font, "Name").ToString()) + ", " +
                    FormatNumber(GetProperty(font, "Size").ToDouble());
  for (const char* attribute : {"Bold", "Italic", "Underline", "Strikethrough"})
    if (GetProperty(font, attribute).ToBool()) out += std::string(", ") + attribute;
  return out + ')';
}

constexpr std::array<std::string_view, 5> kPictureTypeNames = {"none", "bitmap", "metafile", "icon", "enhmetafile"};

// A HiMetric length as the pixels it was made from, at 96 per inch.
int32_t HiMetricToPixels(int32_t himetric) { return RoundHalfEven(himetric * 96.0 / 2540.0); }

std::string FormatPicture(DispatchObject* picture) {
  const int16_t type = GetProperty(picture, "Type").ToInteger();
  const std::string typeName = type >= 0 && static_cast<size_t>(type) < kPictureTypeNames.size()
                                   ? std::string(kPictureTypeNames[static_cast<size_t>(type)])
                                   : "type " + std::to_string(type);
  return "Picture(" + typeName + ", " + std::to_string(HiMetricToPixels(GetProperty(picture, "Width").ToLong())) + 'x' +
         std::to_string(HiMetricToPixels(GetProperty(picture, "Height").ToLong())) + ')';
}

std::string FormatObject(const Ref<DispatchObject>& object) {
  if (!object) return "Nothing";
  if (RefCast<FontObject>(object)) return FormatFont(object.get());
  if (RefCast<Picture>(object)) return FormatPicture(object.get());
  return "Object";
}

std::string FormatColor(OleColor color) {
  std::array<char, 16> text{};
  std::snprintf(text.data(), text.size(), "0x%08X", static_cast<unsigned>(color.value));
  return text.data();
}

bool IsWholeNumber(VarType t) { return t == VarType::Integer || t == VarType::Long; }

}  // namespace

std::string DescribeEvent(DISPID id, std::span<const Variant> args) {
  for (const typelib::MemberInfo& event : typelib::SheenframeEvents().members) {
    if (event.id != id || event.kind != typelib::MemberKind::Method) continue;
    std::string text = "Event " + std::string(event.name);
    for (size_t i = 0; i < event.params.size() && i < args.size(); ++i)
      text += ' ' + std::string(event.params[i].name) + '=' + FormatMemberValue(event.params[i].type, args[i]);
    return text;
  }
  return "Event " + std::to_string(id);
}

std::string FormatNumber(double value) { return ShortestDecimal(value); }
std::string FormatNumber(float value) { return ShortestDecimal(value); }

Variant ParseMemberValue(const typelib::MemberInfo& member, std::string_view text, PictureStore* pictures) {
  switch (member.type.vt) {
    case typelib::Vt::Bool: return Variant(ParseBoolean(member, text));
    case typelib::Vt::I2: return Variant(ParseInteger<int16_t>(member, text));
    case typelib::Vt::I4: return Variant(ParseInteger<int32_t>(member, text));
    case typelib::Vt::Enum: return Variant(ParseEnumeration(member, text));
    case typelib::Vt::R4: return Variant(ParseFloating<float>(member, text));
    case typelib::Vt::R8: return Variant(ParseFloating<double>(member, text));
    case typelib::Vt::Str: return Variant(text);
    case typelib::Vt::OleColor: return Variant(ParseColor(member, text));
    case typelib::Vt::Picture: return Variant(ParsePicture(member, text, pictures));
    case typelib::Vt::Font: return Variant(ParseFont(member, text));
    default: throw UsageError(std::string(member.name) + " cannot be set from the command line");
  }
}

std::string FormatMemberValue(const typelib::TypeRef& type, const Variant& value) {
  const Variant& v = value.Deref();
  if (type.vt == typelib::Vt::OleColor && IsWholeNumber(v.Type())) return FormatColor(v.ToOleColor());
  switch (v.Type()) {
    case VarType::Integer:
    case VarType::Long: return std::to_string(v.ToLong());
    case VarType::Single: return FormatNumber(*v.Get<float>());
    case VarType::Double: return FormatNumber(*v.Get<double>());
    case VarType::Currency: return FormatNumber(v.ToDouble());
    case VarType::Boolean: return v.ToBool() ? "True" : "False";
    case VarType::String: return QuotedString(*v.Get<std::string>());
    case VarType::Object: return FormatObject(v.ToObject());
    default: return std::string(VarTypeName(v.Type()));
  }
}

}  // namespace sf::app
