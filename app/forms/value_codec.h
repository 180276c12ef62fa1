// The value codec: how every property's value is read and written, one row
// per kind of value (the type library's value types, and the container's and
// the form's own), for every surface: the command line (--set, --get,
// --props, the gradient's options), props, check, form files of both
// spellings, the schema, the designer's API and page, and the hosts' C++
// API.
//
//   kind          read from text                        written
//   boolean       True, False (any case), -1, 0         True, False
//   integer       a whole number, -32768 to 32767       decimal
//   long          a whole number                        decimal
//   single,       a decimal (1.5, 1e3), NaN, Inf, -Inf  the shortest decimal
//   double                                              that reads back
//   string        as it is, the empty string included   as it is
//   enumeration   a member's name, with or without its  the member's name,
//                 prefix and in any case (sfsGradient,  or the number for a
//                 Gradient, gradient), or a whole       value that is none
//                 number, which the property takes as
//                 it is
//   colour        #RRGGBB, #RGB, a CSS name (orange),   #RRGGBB for an RGB
//                 system:Name or Name (ButtonFace),     colour, system:Name
//                 rgb(R, G, B), or the OLE_COLOR itself for a system colour,
//                 as 0x00BBGGRR or &H00BBGGRR& (blue    0x and eight hex
//                 in the high byte, red in the low)     digits for any other
//   font          Name,Size[,bold][,italic][,underline][,strikethrough]
//   picture       a BMP or ICO file, empty (the empty   Nothing, empty; a
//                 picture) or Nothing                   picture has no text
//
// In JSON (form files, the designer's API) booleans, numbers and strings
// are JSON's own ("NaN", "Inf" and "-Inf" as strings), enumerations and
// colours are their text (a number is taken too), fonts are objects
// ({"type": "font", "name": ..., "size": ...}), pictures their file
// ({"file": PATH}) or the file embedded; a typed save keeps each value's
// automation type instead (form_json_values.h), which reads back too.
//
// A value that does not fit raises ValueError, whose message says what the
// text is not and, for a near miss, what it may have meant:
//   'sfaBevelInsett' is not an sfAppearance member (did you mean sfaBevelInset?)
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/forms/color_names.h"
#include "platform/base/color.h"
#include "platform/ole/variant.h"
#include "typelib/type_library.h"

namespace sf::app {

// The kinds of value, one row of the codec each.
enum class ValueKind : uint8_t {
  Boolean,
  Integer,
  Long,
  Single,
  Double,
  String,
  Enumeration,
  Color,
  Font,
  Picture,
  Other,  // what no property takes as text (a data object)
};

// How a property's value is spelled: its automation type and, for an
// enumeration, its members (also for a whole number that the run time
// names, as a label's BackStyle, an Integer).
struct ValueSpelling {
  typelib::Vt vt = typelib::Vt::Void;
  const typelib::EnumInfo* enumeration = nullptr;

  ValueKind Kind() const;
};

// The spelling of a member's values, from its type in the type library.
ValueSpelling SpellingOf(const typelib::TypeRef& type);

class ValueError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class PictureStore;

// Where the pictures that values name come from: a relative file from
// folder (a form file's own, or the current folder when empty), read by
// the rules of host_files.h, and decoded through pictures (a form's store,
// within its budget) when given. With a root (the designer's folder), the
// file must lie inside it once every link on the way is followed: any
// other is refused with one message, whether or not it exists.
struct PictureSource {
  std::filesystem::path folder;
  PictureStore* pictures = nullptr;
  std::filesystem::path root;
};

// ---------------------------------------------------------------------------
// Text
// ---------------------------------------------------------------------------

// The value of the text, of the type the spelling names (an enumeration as a
// Long, or an Integer for a 16-bit one, a colour as an OLE_COLOR). Throws
// ValueError for text that does not fit and for a picture file that does
// not load; a picture beyond the form's budget throws FormLimitError.
Variant ParseValue(const ValueSpelling& spelling, std::string_view text, const PictureSource& source = {});

// The one readable text of the value, which ParseValue reads back: a
// member's name, #RRGGBB or system:Name, True or False, the shortest
// decimal, a string as it is, a font as Name,Size[,bold]..., Nothing or
// empty. Throws ValueError for a value that has no text (a picture that
// holds an image).
std::string ValueText(const ValueSpelling& spelling, const Variant& value);

// The value as --get, --props and props show it: its text, with the number
// beside a member's name ("sfaEtched (5)"), a string in double quotes (a
// quote in it doubled) and a picture by its kind and size ("Picture(bitmap,
// 32x32)").
std::string ShowValue(const ValueSpelling& spelling, const Variant& value);

// What the spelling takes, for messages: "an sfStyle member or a whole
// number", "a colour (#RRGGBB, ...)".
std::string ExpectedSpelling(const ValueSpelling& spelling);
// What a put that refuses nothing of the kind takes, for props: "any
// colour", "any whole number: its members, or another number, which it
// keeps".
std::string_view AnyValueOf(const ValueSpelling& spelling);
// The kind's name in JSON descriptions: "enumeration", "color", ...
std::string_view KindName(const ValueSpelling& spelling);

// ---------------------------------------------------------------------------
// JSON
// ---------------------------------------------------------------------------

using Json = nlohmann::ordered_json;

// The value as readable JSON: JSON's own booleans, numbers and strings,
// enumerations and colours as their text, a font as its object, Nothing as
// null. A picture is written as form files embed it (throws ValueError for
// one made in memory).
Json ValueJson(const ValueSpelling& spelling, const Variant& value);

// The value that readable or typed JSON gives: a string through ParseValue
// (for any kind but a string), {"file": PATH} for a picture, a number or a
// boolean as JSON types it (a whole number as a Long, or an OLE_COLOR for a
// colour up to 0xFFFFFFFF), an object as the typed form reads it (a font
// also without its "type"). Throws ValueError for what no value of the kind
// is written as, with the reason.
Variant ValueFromJson(const ValueSpelling& spelling, const Json& json, const PictureSource& source = {});

// Whether the JSON is of a type the kind is written in: its text (a
// string), JSON's own type for it (a boolean, a number, a whole number for a
// colour or an enumeration), an object for a font or a picture, null for
// no object. Where each value is its own (the designer's requests), what
// else comes is a mistake rather than a value for the control to convert.
bool IsSpelledInJson(const ValueSpelling& spelling, const Json& json);

// The JSON Schema of the kind's spellings in a form file, as a list for
// "anyOf"; it names the definitions "typed", "color", "font" and "picture"
// of the form file's schema, which ValueSchemaDefinitions gives.
Json ValueSchema(const ValueSpelling& spelling);
Json ValueSchemaDefinitions();

// ---------------------------------------------------------------------------
// The parts
// ---------------------------------------------------------------------------

// What a colour's text may be, for messages.
inline constexpr std::string_view kColorSpellings =
    "a colour (#RRGGBB, #RGB, a CSS colour name, system:Name, rgb(R, G, B), or the OLE_COLOR as 0x00BBGGRR or "
    "&H00BBGGRR&)";
// A colour read from its text, or nothing.
std::optional<OleColor> ParseColorSpelling(std::string_view text);
// The same; ValueError for text that is no colour, with the nearest name.
OleColor ParseColor(std::string_view text);
// The colour as ValueText writes it.
std::string ColorSpelling(OleColor color);
// An RGB colour as #RRGGBB.
std::string HexColor(Rgb color);

// A member of the enumeration by its name (with or without its prefix, any
// case) or a whole number; nothing else.
std::optional<int32_t> ParseEnumSpelling(const typelib::EnumInfo& enumeration, std::string_view text);
// The name of the member with that value, or nothing.
std::optional<std::string_view> EnumMemberName(const typelib::EnumInfo& enumeration, int32_t value);
// The name without its prefix of lower-case letters: Gradient of
// sfsGradient, 3DRaised of sfa3DRaised.
std::string_view WithoutPrefix(std::string_view memberName);

// True, False (any case), -1 or 0.
std::optional<bool> ParseBooleanSpelling(std::string_view text);

// The shortest text that reads back as the same number; NaN, Inf, -Inf.
std::string FormatNumber(double value);
std::string FormatNumber(float value);

// What a person should hear of a font's face: that it is not installed and
// which face draws its text instead ("the face 'Comic Sans MS' is not
// installed: its text is drawn in DejaVu Sans"); nothing for a face that is
// installed or that has a stand-in of its kind (the classic Windows names,
// drawn in the DejaVu family of their kind).
std::optional<std::string> FaceNotice(std::string_view faceName);

}  // namespace sf::app
