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
#include "app/property_values.h"
#include "app/text_values.h"
#include "platform/base/numerics.h"
#include "platform/ole/font_object.h"
#include "platform/ole/late_bound.h"
#include "platform/ole/picture.h"

namespace sf::app {

namespace {

// ---------------------------------------------------------------------------
// Printing
// ---------------------------------------------------------------------------

template <class T>
std::string ShortestDecimal(T v) {
  // std::to_chars would spell these "nan" and "inf", so they are handled first. The buffer exceeds
  // the longest shortest-form double (24 characters), which is why the result's error code plays
  // no part here.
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
  // Types 0 to 4 index the table; another number prints as itself, so 7 gives "type 7".
  const std::string typeName = type >= 0 && static_cast<size_t>(type) < kPictureTypeNames.size()
                                   ? std::string(kPictureTypeNames[static_cast<size_t>(type)])
                                   : "type " + std::to_string(type);
  // 32 pixels are 846.67 HiMetric units, or 847 when rounded; 847 * 96 / 2540 = 32.01 rounds back
  // to 32.
  return "Picture(" + typeName + ", " + std::to_string(HiMetricToPixels(GetProperty(picture, "Width").ToLong())) + 'x' +
         std::to_string(HiMetricToPixels(GetProperty(picture, "Height").ToLong())) + ')';
}

std::string FormatObject(const Ref<DispatchObject>& object) {
  // The null test comes first because the printers below read properties through the pointer.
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
    // Stops at the shorter list: surplus arguments have no name to print, and missing ones are
    // left out.
    for (size_t i = 0; i < event.params.size() && i < args.size(); ++i)
      text += ' ' + std::string(event.params[i].name) + '=' + FormatMemberValue(event.params[i].type, args[i]);
    return text;
  }
  return "Event " + std::to_string(id);
}

std::string FormatNumber(double value) { return ShortestDecimal(value); }
// Kept apart from the double overload: 0.1f prints as "0.1", but widened to double it would print
// as "0.10000000149011612".
std::string FormatNumber(float value) { return ShortestDecimal(value); }

Variant ParseMemberValue(const typelib::MemberInfo& member, std::string_view text, PictureStore* pictures) {
  try {
    return ParseValue(SpellingOf(member.type), text, PictureSource{{}, pictures, {}});
  } catch (const ValueError& e) {
    throw UsageError(std::string(member.name) + ": " + e.what());
  }
}

std::string FormatMemberValue(const typelib::TypeRef& type, const Variant& value) {
  const Variant& v = value.Deref();
  // A colour is held as a plain whole number, so only the member's type can tell it apart; a
  // colour member holding something else falls through to the switch.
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
