#include "app/json_positions.h"

#include <algorithm>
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

// The DOM parser's events, with the places of the values recorded on the
// way and the place of an error kept (a number beyond double range reaches
// the handler as an out-of-range error, which carries no place of its own).
class PositionRecorder {
 public:
  PositionRecorder(Json& root, std::string_view text, const char* const* cursor, JsonPositions& positions)
      : dom_(root, true), text_(text), cursor_(cursor), positions_(positions) {}

  bool null() {
    Scalar();
    return dom_.null();
  }
  bool boolean(bool v) {
    Scalar();
    return dom_.boolean(v);
  }
  bool number_integer(Json::number_integer_t v) {
    Scalar();
    return dom_.number_integer(v);
  }
  bool number_unsigned(Json::number_unsigned_t v) {
    Scalar();
    return dom_.number_unsigned(v);
  }
  bool number_float(Json::number_float_t v, const std::string& s) {
    Scalar();
    return dom_.number_float(v, s);
  }
  bool string(std::string& v) {
    Scalar();
    return dom_.string(v);
  }
  bool binary(Json::binary_t& v) {
    Scalar();
    return dom_.binary(v);
  }
  bool start_object(size_t n) {
    Open(false);
    return dom_.start_object(n);
  }
  bool key(std::string& k) {
    Key(k);
    return dom_.key(k);
  }
  bool end_object() {
    frames_.pop_back();
    return dom_.end_object();
  }
  bool start_array(size_t n) {
    Open(true);
    return dom_.start_array(n);
  }
  bool end_array() {
    frames_.pop_back();
    return dom_.end_array();
  }
  bool parse_error(size_t position, const std::string&, const nlohmann::detail::exception& e) {
    error_ = JsonParseError{position == 0 ? 0 : position - 1, e.what()};
    return false;
  }
  const std::optional<JsonParseError>& Error() const { return error_; }

 private:
  struct Frame {
    bool array;
    std::string pointer;
    size_t next = 0;            // an array's next index
    std::string memberPointer;  // an object's member whose key came last
  };

  size_t Offset() const { return static_cast<size_t>(*cursor_ - text_.data()); }

  // The pointer of the value that begins now.
  std::string NextPointer() {
    if (frames_.empty()) return "";
    Frame& f = frames_.back();
    return f.array ? ElementPointer(f.pointer, f.next++) : f.memberPointer;
  }

  void Scalar() { NextPointer(); }

  void Open(bool array) {
    const bool element = frames_.empty() || frames_.back().array;
    std::string pointer = NextPointer();
    // A member's place came with its key; an element's is its bracket,
    // the character just read.
    if (element) positions_.RecordValue(pointer, Offset() - 1);
    frames_.push_back({array, std::move(pointer), 0, {}});
  }

  void Key(const std::string& key) {
    Frame& f = frames_.back();
    f.memberPointer = MemberPointer(f.pointer, key);
    const size_t end = Offset();  // just after the key's closing quote
    positions_.RecordKey(f.memberPointer, KeyStart(end));
    positions_.RecordValue(f.memberPointer, ValueStart(end));
  }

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

  nlohmann::detail::json_sax_dom_parser<Json> dom_;
  std::string_view text_;
  const char* const* cursor_;
  JsonPositions& positions_;
  std::vector<Frame> frames_;
  std::optional<JsonParseError> error_;
};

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

std::optional<TextPosition> JsonPositions::At(const std::map<std::string, size_t, std::less<>>& offsets,
                                              std::string_view pointer) const {
  const auto it = offsets.find(pointer);
  if (it == offsets.end()) return std::nullopt;
  return PositionOf(text_, it->second);
}

std::optional<TextPosition> JsonPositions::Value(std::string_view pointer) const { return At(values_, pointer); }
std::optional<TextPosition> JsonPositions::Key(std::string_view pointer) const { return At(keys_, pointer); }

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
  positions.SetText(text);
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
