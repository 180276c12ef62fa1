// Property values as the designer's page shows and edits them: JSON typed
// by the property's type in the type library (or, for the container's own
// labels and boxes, in their class description).
//
//   Boolean                    true / false
//   Integer, Long, enumeration a whole number
//   Single, Double             a number, or "NaN", "Inf", "-Inf"
//   OLE_COLOR                  its 32-bit value as an unsigned number
//                              (0x8000000F, the button face, is 2147483663)
//   String                     a string
//   Font                       {"type": "font", "name": ..., "size": 8.25,
//                               "bold": false, ...} as in a form file
//   Picture                    {"type": "picture", "kind": "bitmap",
//                               "width": 32, "height": 32} (pixels), or
//                              {"type": "picture", "empty": true}
//   no object                  null
//
// What a put takes is the same, and also: for a property that is not a
// string, a string in the host's one spelling of values (property_values.h:
// "sfsGradient", "#FF8000", "system:ButtonFace", "True", "Arial,10,bold"),
// except for pictures, which never come from a file named in a request; a
// picture as its file, {"type": "picture", "data": BASE64} (a BMP, an ICO
// or a PNG, which becomes a bitmap first).
#pragma once

#include <string_view>

#include <functional>
#include <span>

#include <nlohmann/json.hpp>

#include "app/property_values.h"
#include "platform/ole/picture.h"
#include "platform/ole/variant.h"
#include "typelib/type_library.h"

namespace sf::app::designer {

using Json = nlohmann::ordered_json;

Json ValueToJson(const typelib::TypeRef& type, const Variant& value);

// The value for a put of the property (named in messages), spelled as
// its catalog entry says. Throws DesignError (a bad request) for JSON that
// no value of the type is spelled as, and AutomationError for a value the
// platform cannot make (a picture that is no picture: 481; a font of size
// 0: 380). Pictures come through the loader when it has one: admit refuses
// a picture by its size before anything as large is made, load decodes
// (or finds) the picture of a BMP or ICO file.
struct PictureLoader {
  std::function<void(int64_t width, int64_t height)> admit;
  std::function<Ref<Picture>(std::span<const uint8_t> bytes)> load;
};
Variant ValueFromJson(const ValueSpelling& spelling, std::string_view property, const Json& json,
                      const PictureLoader& loader = {});

}  // namespace sf::app::designer
