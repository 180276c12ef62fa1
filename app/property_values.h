// Property values as people write them, spelled one way everywhere: on the
// command line (--set Name=Value), in form files and in the designer.
//
//   whole numbers      decimal: -12
//   enumerations       a member's name (sfsGradient, gtElliptical, any case)
//                      or a whole number, which the property takes as it is
//   booleans           True or False (any case)
//   numbers            decimal (1.5, 1e3), NaN, Inf or -Inf
//   colours            #RRGGBB; 0x and one to eight hex digits, the OLE_COLOR
//                      itself (0x00BBGGRR, blue in the high byte); or
//                      system:Name, one of the 31 system colours by name
//                      (system:ButtonFace is 0x8000000F)
//   strings            as they are, the empty string included
//   pictures           a BMP or ICO file; empty (the empty picture);
//                      Nothing (no picture)
//   fonts              Name,Size[,bold][,italic][,underline][,strikethrough]
//
// A value that does not fit raises ValueError, whose message says what the
// text is not and, for a near miss, what it may have meant:
//   'sfaBevelInsett' is not an sfAppearance member (did you mean sfaBevelInset?)
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/base/color.h"
#include "platform/ole/variant.h"
#include "typelib/type_library.h"

namespace sf::app {

// How a property's value is spelled: its automation type and, for an
// enumeration, its members (also for a whole number that the run time
// names, as a label's BackStyle).
struct ValueSpelling {
  typelib::Vt vt = typelib::Vt::Void;
  const typelib::EnumInfo* enumeration = nullptr;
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

// The value of the text, of the type the spelling names (an enumeration as a
// Long, a colour as an OLE_COLOR). Throws ValueError for text that does not
// fit and for a picture file that does not load; a picture beyond the
// form's budget throws FormLimitError.
Variant ParseValue(const ValueSpelling& spelling, std::string_view text, const PictureSource& source = {});

// What the spelling takes, for messages: "an sfStyle member or a whole
// number", "a colour (#RRGGBB, 0x00BBGGRR or system:Name)".
std::string ExpectedSpelling(const ValueSpelling& spelling);

// ---------------------------------------------------------------------------
// The parts, for the commands and the designer
// ---------------------------------------------------------------------------

// The system colours by index: system:ButtonFace is index 15, the OLE_COLOR
// 0x8000000F. Index 25 is one the platform leaves unused (it is black).
inline constexpr size_t kSystemColorCount = 31;
const std::array<std::string_view, kSystemColorCount>& SystemColorNames();
inline constexpr std::string_view kSystemColorPrefix = "system:";

// The colour of "#RRGGBB", "0x" and one to eight hex digits, or
// "system:Name" (the name in any case); nothing for any other text.
std::optional<OleColor> ParseColorSpelling(std::string_view text);
// The colour as a person reads it: system:Name for a system colour,
// #RRGGBB for an RGB colour, 0x and eight hex digits for anything else.
std::string ColorSpelling(OleColor color);

// The member of that name (any case), or a whole number; nothing else.
std::optional<int32_t> ParseEnumSpelling(const typelib::EnumInfo& enumeration, std::string_view text);
// The name of the member with that value, or nothing.
std::optional<std::string_view> EnumMemberName(const typelib::EnumInfo& enumeration, int32_t value);

// True or False, in any case.
std::optional<bool> ParseBooleanSpelling(std::string_view text);

// What a person should hear of a font's face: that it is not installed and
// which face draws its text instead ("the face 'Comic Sans MS' is not
// installed: its text is drawn in DejaVu Sans"); nothing for a face that is
// installed or that has a stand-in of its kind (the classic Windows names,
// drawn in the DejaVu family of their kind).
std::optional<std::string> FaceNotice(std::string_view faceName);

}  // namespace sf::app
