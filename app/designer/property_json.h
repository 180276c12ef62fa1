// Property values as the designer's page shows and edits them: the value
// codec's readable JSON (value_codec.h), by the property's type in the type
// library (or, for the container's own labels and boxes and the form, in
// their tables):
//
//   Boolean                    true / false
//   Integer, Long              a whole number
//   enumeration                the member's name ("sfsGradient"), or the
//                              number of a value that is none
//   Single, Double             a number, or "NaN", "Inf", "-Inf"
//   OLE_COLOR                  "#RRGGBB", "system:ButtonFace", or
//                              "0x01000000" for any other
//   String                     a string
//   Font                       {"type": "font", "name": ..., "size": 8.25,
//                               "bold": false, ...} as in a form file
//   Picture                    {"type": "picture", "kind": "bitmap",
//                               "width": 32, "height": 32} (pixels), or
//                              {"type": "picture", "empty": true}
//   no object                  null
//
// What a put takes is what the codec reads from JSON (any spelling of a
// value as a string, numbers for numbers, enumerations and colours), except
// pictures, which never come from a file named in a request: a picture as
// its file, {"type": "picture", "data": BASE64} (a BMP, an ICO or a PNG,
// which becomes a bitmap first), or {"empty": true}.
#pragma once

#include <string_view>

#include <functional>
#include <span>

#include <nlohmann/json.hpp>

#include "app/forms/value_codec.h"
#include "platform/ole/picture.h"
#include "platform/ole/variant.h"
#include "typelib/type_library.h"

namespace sf::app::designer {

using Json = nlohmann::ordered_json;

Json PropertyJson(const ValueSpelling& spelling, const Variant& value);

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
Variant PropertyFromJson(const ValueSpelling& spelling, std::string_view property, const Json& json,
                         const PictureLoader& loader = {});

}  // namespace sf::app::designer
