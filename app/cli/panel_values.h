// Property values of the panel command as text: read from the command line
// by the member's type in the type library, and printed for --get, --props
// and --events, both as the value codec spells them (value_codec.h).
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/ole/variant.h"
#include "typelib/type_library.h"

namespace sf::app {

class PictureStore;

// The value for a put of the member (whose name the messages give); a
// value that does not fit throws UsageError naming the member. A picture
// file is read by the rules of host_files.h and decoded by pictures,
// within its form's budget, when given.
Variant ParseMemberValue(const typelib::MemberInfo& member, std::string_view text, PictureStore* pictures = nullptr);

// The value as the member's type shows it (ShowValue): "sfaEtched (5)",
// "#FF8000", "system:ButtonFace", "True", "\"Hello\"", "MS Sans
// Serif,8.25,bold", "Picture(bitmap, 32x32)", "Nothing".
std::string FormatMemberValue(const typelib::TypeRef& type, const Variant& value);

// An event of __Sheenframe as --events prints it: "Event MouseDown Button=1
// Shift=0 X=150 Y=60", the arguments named and typed as the event interface
// describes them ("Event 42" for an id it does not have).
std::string DescribeEvent(DISPID id, std::span<const Variant> args);

}  // namespace sf::app
