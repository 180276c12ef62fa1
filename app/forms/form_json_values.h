// Property values as the JSON of a form file (the scheme is described in
// form_file.h), and the base64 that embeds pictures in it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ole/variant.h"

namespace sf::app {
class PictureStore;
}

namespace sf::app::form_json {

// Ordered, so that a saved form keeps the order in which a control wrote
// its properties.
using Json = nlohmann::ordered_json;

// A value that a form file cannot carry or a JSON value that is no property
// value; the message says why, without naming the property.
class ValueProblem : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The typed JSON of a value that a property bag stores: its automation type
// kept (a typed save writes it so).
Json TypedJson(const Variant& value);

// The value that the JSON describes. A font is made anew; a picture is
// made by pictures, which decodes each once within the form's budget, or,
// without it, anew.
Variant FromTypedJson(const Json& json, PictureStore* pictures = nullptr);

std::string EncodeBase64(std::span<const uint8_t> bytes);
// The bytes of standard base64 with its padding (blanks and line breaks are
// skipped), or nullopt for anything else.
std::optional<std::vector<uint8_t>> DecodeBase64(std::string_view text);

}  // namespace sf::app::form_json
