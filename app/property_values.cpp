#include "app/property_values.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>
#include <vector>

#include "app/form_limits.h"
#include "app/host_files.h"
#include "app/nearest_name.h"
#include "app/text_values.h"
#include "platform/base/text_compare.h"
#include "platform/gdi/font.h"
#include "platform/ole/font_object.h"
#include "platform/ole/picture.h"

namespace sf::app {

namespace {

// The names follow the platform's COLOR_ constants, in words; by index.
constexpr std::array<std::string_view, kSystemColorCount> kSystemColorNames = {
    "ScrollBar",                // 0
    "Desktop",                  // 1
    "ActiveCaption",            // 2
    "InactiveCaption",          // 3
    "Menu",                     // 4
    "Window",                   // 5
    "WindowFrame",              // 6
    "MenuText",                 // 7
    "WindowText",               // 8
    "CaptionText",              // 9
    "ActiveBorder",             // 10
    "InactiveBorder",           // 11
    "AppWorkspace",             // 12
    "Highlight",                // 13
    "HighlightText",            // 14
    "ButtonFace",               // 15
    "ButtonShadow",             // 16
    "GrayText",                 // 17
    "ButtonText",               // 18
    "InactiveCaptionText",      // 19
    "ButtonHighlight",          // 20
    "3DDarkShadow",             // 21
    "3DLight",                  // 22
    "InfoText",                 // 23
    "InfoBackground",           // 24
    "Unused",                   // 25
    "HotLight",                 // 26
    "GradientActiveCaption",    // 27
    "GradientInactiveCaption",  // 28
    "MenuHighlight",            // 29
    "MenuBar",                  // 30
};

// Set in an OLE_COLOR that holds an index into kSystemColorNames instead of channels: index 5,
// Window, is 0x80000005.
constexpr uint32_t kSystemColorBit = 0x80000000;

constexpr std::string_view kColorExpected = "a colour (#RRGGBB, 0x00BBGGRR or system:Name)";
constexpr std::string_view kFontExpected =
    "a font (Name,Size[,bold][,italic][,underline][,strikethrough], the size above 0)";
constexpr std::string_view kPictureExpected = "a BMP or ICO file, empty or Nothing";

[[noreturn]] void Refuse(std::string_view text, std::string_view expected, std::string_view suggestion = {}) {
  throw ValueError(QuotedName(text) + " is not " + std::string(expected) + std::string(suggestion));
}

// "an sfStyle", "a GradType": the article as the name is read aloud.
std::string WithArticle(std::string_view name) {
  // The test for empty comes first because front() needs a character. The "sf" prefix is read
  // letter by letter, "ess eff", so it takes "an" although it starts with a consonant.
  const bool vowel = !name.empty() && std::string_view("aeiouAEIOU").find(name.front()) != std::string_view::npos;
  return (vowel || name.starts_with("sf") ? "an " : "a ") + std::string(name);
}

std::vector<std::string_view> MemberNames(const typelib::EnumInfo& e) {
  std::vector<std::string_view> names;
  for (const typelib::EnumMember& m : e.members) names.push_back(m.name);
  return names;
}

std::string Joined(const std::vector<std::string_view>& names) {
  std::string out;
  for (const std::string_view n : names) out += (out.empty() ? "" : ", ") + std::string(n);
  return out;
}

// A number passes even when no member has that value. For a name that fails, a near miss gets a
// short message with the suggestion, and anything else gets the full list of members.
int32_t ParseEnumeration(const typelib::EnumInfo& e, std::string_view text) {
  if (const std::optional<int32_t> value = ParseEnumSpelling(e, text)) return *value;
  const std::vector<std::string_view> names = MemberNames(e);
  const std::string suggestion = DidYouMean(text, names);
  if (!suggestion.empty()) Refuse(text, WithArticle(e.name) + " member", suggestion);
  Refuse(text, WithArticle(e.name) + " member (" + Joined(names) + ") or a whole number");
}

// The limits in the message come from T, so an int16_t property reports -32768 to 32767 and an
// int32_t one its own wider range.
template <class T>
T ParseInteger(std::string_view text) {
  T v{};
  if (!ParseWhole(text, &v))
    Refuse(text, "a whole number from " + std::to_string(std::numeric_limits<T>::min()) + " to " +
                     std::to_string(std::numeric_limits<T>::max()));
  return v;
}

OleColor ParseColor(std::string_view text) {
  if (const std::optional<OleColor> color = ParseColorSpelling(text)) return *color;
  std::string suggestion;
  // A name is suggested only after the full prefix with something behind it; a bare "system:" or a
  // plain "ButtonFace" gets just the general message.
  if (text.size() > kSystemColorPrefix.size() &&
      SameNoCase(text.substr(0, kSystemColorPrefix.size()), kSystemColorPrefix))
    if (const auto name = NearestName(text.substr(kSystemColorPrefix.size()), kSystemColorNames))
      suggestion = " (did you mean " + std::string(kSystemColorPrefix) + std::string(*name) + "?)";
  Refuse(text, kColorExpected, suggestion);
}

// Looked up by name before any number is parsed, and in any case of letters. NaN and the
// infinities survive the cast to float.
constexpr std::array<std::pair<std::string_view, double>, 3> kNonFinite = {{
    {"NaN", std::numeric_limits<double>::quiet_NaN()},
    {"Inf", std::numeric_limits<double>::infinity()},
    {"-Inf", -std::numeric_limits<double>::infinity()},
}};

template <class T>
T ParseFloating(std::string_view text) {
  for (const auto& [name, value] : kNonFinite)
    if (SameNoCase(text, name)) return static_cast<T>(value);
  T v{};
  if (!ParseWhole(text, &v)) Refuse(text, "a number (or NaN, Inf, -Inf)");
  return v;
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

Ref<Picture> ParsePicture(std::string_view text, const PictureSource& source) {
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

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Empty parts are kept, so the count is always one more than the commas: "Arial, 10," gives
// "Arial", "10" and "". The parts are views into text and must not outlive it.
std::vector<std::string_view> SplitAtCommas(std::string_view text) {
  std::vector<std::string_view> parts;
  for (size_t start = 0;;) {
    const size_t comma = text.find(',', start);
    // At the last part comma is npos, and the huge count that results is cut by substr at the end
    // of the text.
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

Ref<FontObject> ParseFont(std::string_view text) {
  const std::vector<std::string_view> parts = SplitAtCommas(text);
  double size = 0;
  // The count is tested first, so parts[1] exists when it is read. Writing !(size > 0) also
  // refuses NaN, which size <= 0 would let through.
  if (parts.size() < 2 || parts[0].empty() || !ParseWhole(parts[1], &size) || !(size > 0)) Refuse(text, kFontExpected);
  Ref<FontObject> font = MakeRef<FontObject>();
  try {
    font->put_Name(std::string(parts[0]));
    // The size is stored as Currency, so a number too large for that type fails here and is
    // reported like any other bad font.
    font->put_Size(Variant(size).ToCurrency());
  } catch (const AutomationError&) {
    Refuse(text, kFontExpected);
  }
  // Attributes may come in any order, and repeating one changes nothing. An unknown word is
  // refused, and so is the empty part that a trailing comma leaves.
  for (size_t i = 2; i < parts.size(); ++i) {
    const auto* it = std::find_if(kFontAttributes.begin(), kFontAttributes.end(),
                                  [&](const auto& a) { return SameNoCase(a.first, parts[i]); });
    if (it == kFontAttributes.end()) Refuse(text, kFontExpected);
    (font.get()->*(it->second))(VARIANT_TRUE);
  }
  return font;
}

}  // namespace

// With a null enumeration, Vt::Enum is still handled by ParseValue, which then takes whole numbers
// only.
ValueSpelling SpellingOf(const typelib::TypeRef& type) {
  return {type.vt, type.vt == typelib::Vt::Enum ? typelib::FindEnum(type.name) : nullptr};
}

Variant ParseValue(const ValueSpelling& spelling, std::string_view text, const PictureSource& source) {
  using typelib::Vt;
  // Tested before the type, because a plain integer property can carry member names too.
  if (spelling.enumeration) {
    const int32_t value = ParseEnumeration(*spelling.enumeration, text);
    if (spelling.vt != Vt::I2) return Variant(value);
    // Without this check the cast would wrap: 40000 would be stored as -25536.
    if (value < INT16_MIN || value > INT16_MAX) Refuse(text, "a whole number from -32768 to 32767");
    return Variant(static_cast<int16_t>(value));
  }
  switch (spelling.vt) {
    case Vt::Bool: {
      const std::optional<bool> b = ParseBooleanSpelling(text);
      if (!b) Refuse(text, "True or False");
      return Variant(*b);
    }
    case Vt::I2: return Variant(ParseInteger<int16_t>(text));
    case Vt::I4:
    case Vt::Enum: return Variant(ParseInteger<int32_t>(text));
    case Vt::R4: return Variant(ParseFloating<float>(text));
    case Vt::R8: return Variant(ParseFloating<double>(text));
    case Vt::Str: return Variant(text);
    case Vt::OleColor: return Variant(ParseColor(text));
    case Vt::Picture: return Variant(ParsePicture(text, source));
    case Vt::Font: return Variant(ParseFont(text));
    // Reached also by a default ValueSpelling, whose type is Void.
    default: throw ValueError("a value of this type cannot be written as text");
  }
}

// Follows the same order as ParseValue, enumeration first, but never throws: an unsupported type
// is just "a value".
std::string ExpectedSpelling(const ValueSpelling& spelling) {
  using typelib::Vt;
  if (spelling.enumeration) return WithArticle(spelling.enumeration->name) + " member or a whole number";
  switch (spelling.vt) {
    case Vt::Bool: return "True or False";
    case Vt::I2:
    case Vt::I4:
    case Vt::Enum: return "a whole number";
    case Vt::R4:
    case Vt::R8: return "a number";
    case Vt::Str: return "text";
    case Vt::OleColor: return std::string(kColorExpected);
    case Vt::Picture: return std::string(kPictureExpected);
    case Vt::Font: return std::string(kFontExpected);
    default: return "a value";
  }
}

const std::array<std::string_view, kSystemColorCount>& SystemColorNames() { return kSystemColorNames; }

std::optional<OleColor> ParseColorSpelling(std::string_view text) {
  uint32_t v = 0;
  // Length 7 means six digits after the '#'. In "#FF8000", v >> 8 is 0xFF80 and still carries the
  // red channel, so the split relies on FromChannels using the low byte of each argument.
  if (text.size() == 7 && text[0] == '#' && ParseWhole(text.substr(1), &v, 16))
    return OleColor(Rgb::FromChannels(v >> 16, v >> 8, v));
  // Three to ten characters are the prefix and one to eight digits, which fit 32 bits. The number
  // is taken as the OLE_COLOR itself, so 0xFF0000 is blue while #FF0000 is red.
  const bool hex = text.size() >= 3 && text.size() <= 10 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  if (hex && ParseWhole(text.substr(2), &v, 16)) return OleColor(v);
  if (text.size() > kSystemColorPrefix.size() &&
      SameNoCase(text.substr(0, kSystemColorPrefix.size()), kSystemColorPrefix)) {
    const std::string_view name = text.substr(kSystemColorPrefix.size());
    for (size_t i = 0; i < kSystemColorNames.size(); ++i)
      if (SameNoCase(kSystemColorNames[i], name)) return OleColor(kSystemColorBit | static_cast<uint32_t>(i));
  }
  return std::nullopt;
}

std::string ColorSpelling(OleColor color) {
  const uint32_t v = color.value;
  // Both tests are needed: 0x0000000F is a very dark red, not ButtonFace, and 0x8000001F has index
  // 31, past the table, so it is written in hex.
  if ((v & ~kSystemColorBit) < kSystemColorCount && (v & kSystemColorBit))
    return std::string(kSystemColorPrefix) + std::string(kSystemColorNames[v & ~kSystemColorBit]);
  std::array<char, 16> text{};
  // Red is the low byte of an OLE_COLOR, so the channels are written from the bottom up:
  // 0x000080FF becomes #FF8000.
  if ((v >> 24) == 0)
    std::snprintf(text.data(), text.size(), "#%02X%02X%02X", v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
  else
    std::snprintf(text.data(), text.size(), "0x%08X", v);
  return text.data();
}

// The number is tried first and returned without a check against the members, so callers can
// receive a value that EnumMemberName has no name for.
std::optional<int32_t> ParseEnumSpelling(const typelib::EnumInfo& enumeration, std::string_view text) {
  int32_t v = 0;
  if (ParseWhole(text, &v)) return v;
  for (const typelib::EnumMember& m : enumeration.members)
    if (SameNoCase(m.name, text)) return m.value;
  return std::nullopt;
}

// Where members share a value, the one listed first gives the name.
std::optional<std::string_view> EnumMemberName(const typelib::EnumInfo& enumeration, int32_t value) {
  for (const typelib::EnumMember& m : enumeration.members)
    if (m.value == value) return m.name;
  return std::nullopt;
}

// Only the two words count; "1", "0" and the empty text give nothing, which ParseValue turns into
// a ValueError.
std::optional<bool> ParseBooleanSpelling(std::string_view text) {
  if (SameNoCase(text, "True")) return true;
  if (SameNoCase(text, "False")) return false;
  return std::nullopt;
}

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
