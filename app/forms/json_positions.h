// JSON text parsed with the places of its values kept, so that a message
// about a value can name its line and column ("form.json:12:34: ...").
//
// A place is found by the value's JSON pointer: "/controls/0" for the first
// control, "/controls/0/properties/Style" for its Style. Members of objects
// have the place of their key and of their value; elements of arrays that
// are objects or arrays have the place of their opening bracket.
//
// Every step is linear in the text, whatever the text: the places are kept
// by container and key (never by a whole pointer per value), members are
// found through a hash, lines through one index built once, and nesting
// deeper than kMaxJsonDepth is an error where it goes beyond.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

namespace sf::app {

// Deep enough for forms nested as deep as a form may be (each container a
// list and an object) with their values, and shallow enough that nothing
// that walks the tree can be made to go far.
inline constexpr size_t kMaxJsonDepth = 600;

struct TextPosition {
  size_t line = 1;    // from 1
  size_t column = 1;  // from 1, in bytes
};

// A key that an object has twice: the value read is the last one.
struct DuplicateKey {
  std::string key;
  size_t first = 0;  // the byte offsets of the two keys
  size_t second = 0;
};

class JsonPositions {
 public:
  std::optional<TextPosition> Value(std::string_view pointer) const;
  std::optional<TextPosition> Key(std::string_view pointer) const;
  // The line and column of a byte offset of the text, from 0.
  TextPosition PositionOf(size_t offset) const;
  const std::vector<DuplicateKey>& Duplicates() const { return duplicates_; }

 private:
  friend class PositionRecorder;
  static constexpr uint32_t kNoNode = UINT32_MAX;
  struct Slot {
    size_t keyOffset = SIZE_MAX;  // SIZE_MAX for an element
    size_t valueOffset = 0;
    uint32_t node = kNoNode;  // the container the value is, if it is one
    size_t index = 0;         // its place among its object's members
  };

  static std::string MemberKey(uint32_t node, std::string_view key);
  static std::string ElementKey(uint32_t node, size_t index);
  const Slot* Find(std::string_view pointer) const;
  void SetText(std::string_view text);

  std::string_view text_;
  std::vector<size_t> lineStarts_;
  // Whether each container is an array; the root's is node 0.
  std::vector<bool> arrays_;
  std::unordered_map<std::string, Slot> slots_;
  uint32_t root_ = kNoNode;
  size_t rootOffset_ = 0;
  std::vector<DuplicateKey> duplicates_;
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

// Parses text into root (keeping the order of members), keeping the places
// of its values in positions (which refers to text: keep text while it is
// used). Of a key given twice the last value counts, and positions lists
// it. Nothing on success, else where and why the text is not JSON; a
// number beyond double range is an error at its place, and so is nesting
// beyond kMaxJsonDepth.
std::optional<JsonParseError> ParseJsonWithPositions(std::string_view text, nlohmann::ordered_json& root,
                                                     JsonPositions& positions);

}  // namespace sf::app
