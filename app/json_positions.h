// JSON text parsed with the places of its values kept, so that a message
// about a value can name its line and column ("form.json:12:34: ...").
//
// A place is found by the value's JSON pointer: "/controls/0" for the first
// control, "/controls/0/properties/Style" for its Style. Members of objects
// have the place of their key and of their value; elements of arrays that
// are objects or arrays have the place of their opening bracket.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace sf::app {

struct TextPosition {
  size_t line = 1;    // from 1
  size_t column = 1;  // from 1, in bytes
};

class JsonPositions {
 public:
  std::optional<TextPosition> Value(std::string_view pointer) const;
  std::optional<TextPosition> Key(std::string_view pointer) const;

  // For the parser: the byte offsets, from 0, of a value and a key.
  void RecordValue(std::string pointer, size_t offset) { values_[std::move(pointer)] = offset; }
  void RecordKey(std::string pointer, size_t offset) { keys_[std::move(pointer)] = offset; }
  void SetText(std::string_view text) { text_ = text; }

 private:
  std::optional<TextPosition> At(const std::map<std::string, size_t, std::less<>>& offsets,
                                 std::string_view pointer) const;

  std::string_view text_;
  std::map<std::string, size_t, std::less<>> values_;
  std::map<std::string, size_t, std::less<>> keys_;
};

// The line and column of a byte offset from 0.
TextPosition PositionOf(std::string_view text, size_t offset);

// A member's pointer below its object's: the key with "~" and "/" escaped.
std::string MemberPointer(std::string_view object, std::string_view key);
std::string ElementPointer(std::string_view array, size_t index);

struct JsonParseError {
  size_t offset = 0;    // from 0
  std::string problem;  // without the library's prefix and position
};

// Parses text into root (keeping the order of members), as nlohmann's parser does, keeping the places of
// its values in positions (which refers to text: keep text while it is
// used). Nothing on success, else where and why the text is not JSON; a
// number beyond double range is an error at its place.
std::optional<JsonParseError> ParseJsonWithPositions(std::string_view text, nlohmann::ordered_json& root,
                                                     JsonPositions& positions);

}  // namespace sf::app
