// The registry store and its text file.
//
// File format, one line per value:
//
//   CLSID\{6F1C...}\InprocServer32\=/opt/sheenframe/lib/libsheenframe.so
//   CLSID\{6F1C...}\InprocServer32\ThreadingModel=Apartment
//   CLSID\{6F1C...}\Programmable
//
// The text up to the first '=' is the key, a backslash and the value's name
// ("" for the default value); the rest of the line is the value. A line
// without '=' records a key that holds no values. '%', '=', line breaks and
// other control characters are written as %XX (hexadecimal), and so is a
// backslash inside a value's name, so every line splits unambiguously.
#include "platform/ole/registry.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>

#include "platform/base/text_compare.h"

namespace sf {

namespace {

struct Value {
  std::string name;  // as first spelt
  std::string data;
};

struct Key {
  std::string path;                     // as first spelt
  std::map<std::string, Value> values;  // by lower-case name
};

// Keys by lower-case path. Sorting by path keeps every key's subtree in one
// run of the map: all the paths that start with "key\".
using Store = std::map<std::string, Key>;

Store& TheStore() {
  static Store store;
  return store;
}

// A path is one or more non-empty names between backslashes.
bool IsValidPath(std::string_view path) {
  if (path.empty() || path.front() == '\\' || path.back() == '\\') return false;
  return path.find("\\\\") == std::string_view::npos;
}

Key* FindKey(Store& store, std::string_view path) {
  const auto it = store.find(LowerCased(path));
  return it == store.end() ? nullptr : &it->second;
}

// The key, and every missing key above it, spelt as path spells them.
Key& CreateKeyIn(Store& store, std::string_view path) {
  for (size_t end = path.find('\\');; end = path.find('\\', end + 1)) {
    const std::string_view prefix = path.substr(0, end);
    auto [it, inserted] = store.try_emplace(LowerCased(prefix));
    if (inserted) it->second.path = std::string(prefix);
    if (end == std::string_view::npos) return it->second;
  }
}

void SetValueIn(Key& key, std::string_view name, std::string_view data) {
  auto [it, inserted] = key.values.try_emplace(LowerCased(name));
  if (inserted) it->second.name = std::string(name);
  it->second.data = std::string(data);
}

// The keys below path: those whose lower-case path starts with "path\".
std::pair<Store::iterator, Store::iterator> SubtreeOf(Store& store, std::string_view path) {
  const std::string prefix = LowerCased(path) + '\\';
  const auto first = store.lower_bound(prefix);
  auto last = first;
  while (last != store.end() && last->first.compare(0, prefix.size(), prefix) == 0) ++last;
  return {first, last};
}

// ---------------------------------------------------------------------------
// Escapes
// ---------------------------------------------------------------------------

bool NeedsEscape(unsigned char c, bool backslash) {
  return c < 0x20 || c == 0x7F || c == '%' || c == '=' || (backslash && c == '\\');
}

void AppendEscaped(std::string& out, std::string_view text, bool escapeBackslash) {
  constexpr char kHex[] = "0123456789ABCDEF";
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (!NeedsEscape(c, escapeBackslash)) {
      out += ch;
      continue;
    }
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 0xF];
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// False for a '%' that is not followed by two hexadecimal digits.
bool Unescape(std::string_view text, std::string* out) {
  out->clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      *out += text[i];
      continue;
    }
    const bool complete = i + 2 < text.size();
    const int hi = complete ? HexDigit(text[i + 1]) : -1;
    const int lo = complete ? HexDigit(text[i + 2]) : -1;
    if (hi < 0 || lo < 0) return false;
    *out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return true;
}

// One line of the file into store.
bool ImportLine(std::string_view line, Store& store) {
  const size_t equals = line.find('=');
  if (equals == std::string_view::npos) {
    std::string path;
    if (!Unescape(line, &path) || !IsValidPath(path)) return false;
    CreateKeyIn(store, path);
    return true;
  }
  const std::string_view left = line.substr(0, equals);
  const size_t slash = left.rfind('\\');
  if (slash == std::string_view::npos) return false;
  std::string path, name, data;
  if (!Unescape(left.substr(0, slash), &path) || !Unescape(left.substr(slash + 1), &name) ||
      !Unescape(line.substr(equals + 1), &data) || !IsValidPath(path))
    return false;
  SetValueIn(CreateKeyIn(store, path), name, data);
  return true;
}

}  // namespace

LSTATUS RegCreateKey(std::string_view key) {
  if (!IsValidPath(key)) return ERROR_BAD_PATHNAME;
  CreateKeyIn(TheStore(), key);
  return ERROR_SUCCESS;
}

LSTATUS RegSetString(std::string_view key, std::string_view name, std::string_view value) {
  if (!IsValidPath(key)) return ERROR_BAD_PATHNAME;
  SetValueIn(CreateKeyIn(TheStore(), key), name, value);
  return ERROR_SUCCESS;
}

LSTATUS RegQueryString(std::string_view key, std::string_view name, std::string* value) {
  const Key* k = FindKey(TheStore(), key);
  if (!k) return ERROR_FILE_NOT_FOUND;
  const auto it = k->values.find(LowerCased(name));
  if (it == k->values.end()) return ERROR_FILE_NOT_FOUND;
  if (value) *value = it->second.data;
  return ERROR_SUCCESS;
}

bool RegKeyExists(std::string_view key) { return FindKey(TheStore(), key) != nullptr; }

LSTATUS RegDeleteValue(std::string_view key, std::string_view name) {
  Key* k = FindKey(TheStore(), key);
  if (!k) return ERROR_FILE_NOT_FOUND;
  return k->values.erase(LowerCased(name)) == 1 ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

LSTATUS RegDeleteTree(std::string_view key) {
  Store& store = TheStore();
  if (!IsValidPath(key)) return ERROR_BAD_PATHNAME;
  const auto self = store.find(LowerCased(key));
  if (self == store.end()) return ERROR_FILE_NOT_FOUND;
  const auto [first, last] = SubtreeOf(store, key);
  store.erase(first, last);
  store.erase(self);
  return ERROR_SUCCESS;
}

std::vector<std::string> RegSubKeys(std::string_view key) {
  std::vector<std::string> names;
  if (!IsValidPath(key)) return names;
  const size_t skip = key.size() + 1;
  const auto [first, last] = SubtreeOf(TheStore(), key);
  for (auto it = first; it != last; ++it)
    if (it->first.find('\\', skip) == std::string::npos) names.push_back(it->second.path.substr(skip));
  return names;
}

std::vector<std::string> RegValueNames(std::string_view key) {
  std::vector<std::string> names;
  if (const Key* k = FindKey(TheStore(), key))
    for (const auto& [lower, value] : k->values) names.push_back(value.name);
  return names;
}

void RegClear() { TheStore().clear(); }

std::string RegExportText() {
  std::string text;
  for (const auto& [lower, key] : TheStore()) {
    if (key.values.empty()) {
      AppendEscaped(text, key.path, false);
      text += '\n';
    }
    for (const auto& [lowerName, value] : key.values) {
      AppendEscaped(text, key.path, false);
      text += '\\';
      AppendEscaped(text, value.name, true);
      text += '=';
      AppendEscaped(text, value.data, false);
      text += '\n';
    }
  }
  return text;
}

LSTATUS RegImportText(std::string_view text) {
  Store store;
  while (!text.empty()) {
    const size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    // A file that went through an editor may have gained carriage returns;
    // the writer escapes its own, so a raw one is only ever a line end.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    text.remove_prefix(std::min(end + 1, text.size()));
    if (!line.empty() && !ImportLine(line, store)) return ERROR_INVALID_DATA;
  }
  TheStore() = std::move(store);
  return ERROR_SUCCESS;
}

LSTATUS RegSave(const std::string& path) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) return ERROR_ACCESS_DENIED;
  file << RegExportText();
  file.close();
  return file ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

LSTATUS RegLoad(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return ERROR_FILE_NOT_FOUND;
  std::ostringstream text;
  text << file.rdbuf();
  if (file.bad()) return ERROR_ACCESS_DENIED;
  return RegImportText(text.str());
}

}  // namespace sf
