// Property values of the panel command as text: read from the command line
// by the member's type in the type library, and printed for --get, --props
// and --events.
//
// Read by the member's type, as property_values.h spells values; a value
// that does not fit throws UsageError naming the member.
// Printed:
//   numbers                   shortest round-trip decimal ("45", "1.5", "-1")
//   OLE_COLOR                 "0x" and eight upper-case hex digits
//   boolean                   True or False
//   string                    in double quotes, a quote in it doubled
//   font                      Font("MS Sans Serif", 8.25, Bold, Italic)
//   picture                   Picture(bitmap, 32x32): its type (none,
//                             bitmap, metafile, icon, enhmetafile) and pixels
//   no object                 Nothing
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/ole/variant.h"
#include "typelib/type_library.h"

namespace sf::app {

class PictureStore;

// The value for a put of the member (whose name the messages give). A
// picture file is read by the rules of host_files.h and decoded by
// pictures, within its form's budget, when given.
Variant ParseMemberValue(const typelib::MemberInfo& member, std::string_view text, PictureStore* pictures = nullptr);

// The value as the member's type prints it. Fonts and pictures are read
// through their dispatch interfaces, as a script host reads them.
std::string FormatMemberValue(const typelib::TypeRef& type, const Variant& value);

// An event of __Sheenframe as --events prints it: "Event MouseDown Button=1
// Shift=0 X=150 Y=60", the arguments named and typed as the event interface
// describes them ("Event 42" for an id it does not have).
std::string DescribeEvent(DISPID id, std::span<const Variant> args);

// The shortest text that reads back as the same number.
std::string FormatNumber(double value);
std::string FormatNumber(float value);

}  // namespace sf::app
