#include "app/forms/json_positions.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <vector>

namespace sf::app {

namespace {

using Json = nlohmann::ordered_json;

// An iterator over the text that tells, through cursor, how far the parser
// has read: the parser reads a token's last character and calls its handler,
// so the cursor then stands just after the token.
class CursorIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  CursorIterator(const char* at, const char** cursor) : at_(at), cursor_(cursor) {}
  reference operator*() const { return *at_; }
  CursorIterator& operator++() {
    *cursor_ = ++at_;
    return *this;
  }
  CursorIterator operator++(int) {
    CursorIterator before = *this;
    ++*this;
    return before;
  }
  bool operator==(const CursorIterator& other) const { return at_ == other.at_; }
  bool operator!=(const CursorIterator& other) const { return at_ != other.at_; }

 private:
  const char* at_;
  const char** cursor_;
};

bool IsJsonSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

// The parser's events, building the tree as nlohmann's DOM parser does but
// appending each member (a key seen before is found through the hash of
// places, which also tells of it twice), with the places of the values
// recorded on the way and the place of an error kept (a number beyond
// double range reaches the handler as an out-of-range error, which carries
// no place of its own).
class PositionRecorder {
 public:
  PositionRecorder(Json& root, std::string_view text, const char* const* cursor, JsonPositions& positions)
      : root_(root), text_(text), cursor_(cursor), positions_(positions) {
    positions_.SetText(text);
  }

  bool null() { return Scalar(nullptr); }
  bool boolean(bool v) { return Scalar(v); }
  bool number_integer(Json::number_integer_t v) { return Scalar(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return Scalar(v); }
  bool number_float(Json::number_float_t v, const std::string&) { return Scalar(v); }
  bool string(std::string& v) { return Scalar(std::move(v)); }
  bool binary(Json::binary_t& v) { return Scalar(Json::binary(std::move(v))); }
  bool start_object(size_t) { return Open(false); }
  bool key(std::string& k);
  bool end_object() {
    frames_.pop_back();
    return true;
  }
  bool start_array(size_t) { return Open(true); }
  bool end_array() {
    frames_.pop_back();
    return true;
  }
  bool parse_error(size_t position, const std::string&, const nlohmann::detail::exception& e) {
    error_ = JsonParseError{position == 0 ? 0 : position - 1, e.what()};
    return false;
  }
  const std::optional<JsonParseError>& Error() const { return error_; }

 private:
  using Slot = JsonPositions::Slot;
  struct Frame {
    Json* container;
    uint32_t node;
    size_t next = 0;         // an array's next index
    Json* member = nullptr;  // an object's member whose key came last
    Slot* memberSlot = nullptr;
  };

  size_t Offset() const { return static_cast<size_t>(*cursor_ - text_.data()); }

  // Puts the value where the next value goes; the place it took.
  Json* Put(Json&& v) {
    if (frames_.empty()) {
      root_ = std::move(v);
      return &root_;
    }
    Frame& f = frames_.back();
    if (f.container->is_array()) {
      Json::array_t& elements = f.container->get_ref<Json::array_t&>();
      elements.push_back(std::move(v));
      ++f.next;
      return &elements.back();
    }
    *f.member = std::move(v);
    return f.member;
  }

  bool Scalar(Json v) {
    Put(std::move(v));
    return true;
  }

  bool Open(bool array);

  // The opening quote of the key that ends before end: the first quote
  // before its closing one that no backslash escapes.
  size_t KeyStart(size_t end) const {
    for (size_t i = end - 1; i-- > 0;) {
      if (text_[i] != '"') continue;
      size_t backslashes = 0;
      while (i > backslashes && text_[i - 1 - backslashes] == '\\') ++backslashes;
      if (backslashes % 2 == 0) return i;
    }
    return 0;
  }

  // After a key: blanks, the colon, blanks, then the value.
  size_t ValueStart(size_t at) const {
    while (at < text_.size() && (IsJsonSpace(text_[at]) || text_[at] == ':')) ++at;
    return at;
  }

  Json& root_;
  std::string_view text_;
  const char* const* cursor_;
  JsonPositions& positions_;
  std::vector<Frame> frames_;
  std::optional<JsonParseError> error_;
};

bool PositionRecorder::Open(bool array) {
  // The bracket is the character just read.
  const size_t offset = Offset() - 1;
  if (frames_.size() >= kMaxJsonDepth) {
    error_ = JsonParseError{offset, "the JSON nests deeper than " + std::to_string(kMaxJsonDepth) + " levels"};
    return false;
  }
  const auto node = static_cast<uint32_t>(positions_.arrays_.size());
  positions_.arrays_.push_back(array);
  if (frames_.empty()) {
    positions_.root_ = node;
    positions_.rootOffset_ = offset;
  } else if (Frame& f = frames_.back(); f.container->is_array()) {
    Slot& slot = positions_.slots_[JsonPositions::ElementKey(f.node, f.next)];
    slot.valueOffset = offset;
    slot.node = node;
  } else {
    f.memberSlot->node = node;
  }
  Json* placed = Put(array ? Json::array() : Json::object());
  frames_.push_back({placed, node});
  return true;
}

bool PositionRecorder::key(std::string& k) {
  Frame& f = frames_.back();
  const size_t end = Offset();  // just after the key's closing quote
  const size_t keyStart = KeyStart(end);
  const size_t valueStart = ValueStart(end);
  auto& members = static_cast<Json::object_t::Container&>(f.container->get_ref<Json::object_t&>());
  const auto [it, isNew] = positions_.slots_.try_emplace(JsonPositions::MemberKey(f.node, k));
  Slot& slot = it->second;
  if (isNew) {
    slot.index = members.size();
    members.emplace_back(k, nullptr);
  } else {
    positions_.duplicates_.push_back({k, slot.keyOffset, keyStart});
  }
  slot.keyOffset = keyStart;
  slot.valueOffset = valueStart;
  slot.node = JsonPositions::kNoNode;
  f.member = &members[slot.index].second;
  f.memberSlot = &slot;
  return true;
}

namespace {

// What went wrong, without the library's prefix and its own position.
std::string ParseProblem(const std::string& what) {
  const size_t bracket = what.find("] ");
  std::string problem = bracket == std::string::npos ? what : what.substr(bracket + 2);
  const size_t at = problem.find("parse error");
  const size_t colon = at == std::string::npos ? std::string::npos : problem.find(": ", at);
  return colon == std::string::npos ? problem : problem.substr(colon + 2);
}

}  // namespace

TextPosition PositionOf(std::string_view text, size_t offset) {
  const std::string_view before = text.substr(0, std::min(offset, text.size()));
  const size_t line = 1 + static_cast<size_t>(std::count(before.begin(), before.end(), '\n'));
  const size_t lastBreak = before.rfind('\n');
  const size_t column = lastBreak == std::string_view::npos ? before.size() + 1 : before.size() - lastBreak;
  return {line, column};
}

void JsonPositions::SetText(std::string_view text) {
  text_ = text;
  lineStarts_.assign(1, 0);
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n') lineStarts_.push_back(i + 1);
}

TextPosition JsonPositions::PositionOf(size_t offset) const {
  offset = std::min(offset, text_.size());
  const auto after = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
  const size_t line = static_cast<size_t>(after - lineStarts_.begin());
  return {line, offset - lineStarts_[line - 1] + 1};
}

// A member's place is found by its object's node and its key, an
// element's by its array's node and its index: four bytes of the node,
// then the key, or 0xFF (which UTF-8 never has) and the index.
std::string JsonPositions::MemberKey(uint32_t node, std::string_view key) {
  std::string id(reinterpret_cast<const char*>(&node), sizeof node);
  id += key;
  return id;
}

std::string JsonPositions::ElementKey(uint32_t node, size_t index) {
  std::string id(reinterpret_cast<const char*>(&node), sizeof node);
  id += '\xFF';
  id += std::to_string(index);
  return id;
}

const JsonPositions::Slot* JsonPositions::Find(std::string_view pointer) const {
  uint32_t node = root_;
  const Slot* slot = nullptr;
  while (!pointer.empty() && pointer.front() == '/') {
    pointer.remove_prefix(1);
    const size_t end = std::min(pointer.find('/'), pointer.size());
    std::string token;
    for (size_t i = 0; i < end; ++i) {
      if (pointer[i] == '~' && i + 1 < end && (pointer[i + 1] == '0' || pointer[i + 1] == '1')) {
        token += pointer[++i] == '0' ? '~' : '/';
      } else {
        token += pointer[i];
      }
    }
    pointer.remove_prefix(end);
    if (node == kNoNode) return nullptr;
    const auto it =
        slots_.find(arrays_[node] ? ElementKey(node, static_cast<size_t>(std::strtoull(token.c_str(), nullptr, 10)))
                                  : MemberKey(node, token));
    if (it == slots_.end()) return nullptr;
    slot = &it->second;
    node = slot->node;
  }
  return pointer.empty() ? slot : nullptr;
}

std::optional<TextPosition> JsonPositions::Value(std::string_view pointer) const {
  if (pointer.empty()) return root_ == kNoNode ? std::nullopt : std::optional(PositionOf(rootOffset_));
  const Slot* slot = Find(pointer);
  if (!slot) return std::nullopt;
  return PositionOf(slot->valueOffset);
}

std::optional<TextPosition> JsonPositions::Key(std::string_view pointer) const {
  const Slot* slot = pointer.empty() ? nullptr : Find(pointer);
  if (!slot || slot->keyOffset == SIZE_MAX) return std::nullopt;
  return PositionOf(slot->keyOffset);
}

std::string MemberPointer(std::string_view object, std::string_view key) {
  std::string pointer(object);
  pointer += '/';
  for (const char c : key) {
    if (c == '~')
      pointer += "~0";
    else if (c == '/')
      pointer += "~1";
    else
      pointer += c;
  }
  return pointer;
}

std::string ElementPointer(std::string_view array, size_t index) {
  return std::string(array) + '/' + std::to_string(index);
}

std::optional<JsonParseError> ParseJsonWithPositions(std::string_view text, Json& root, JsonPositions& positions) {
  const char* cursor = text.data();
  PositionRecorder recorder(root, text, &cursor, positions);
  const bool parsed = Json::sax_parse(CursorIterator(text.data(), &cursor),
                                      CursorIterator(text.data() + text.size(), &cursor), &recorder);
  if (parsed && !recorder.Error()) return std::nullopt;
  JsonParseError error = recorder.Error().value_or(JsonParseError{text.size(), "the text is not JSON"});
  error.problem = ParseProblem(error.problem);
  return error;
}

}  // namespace sf::app
