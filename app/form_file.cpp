#include "app/form_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <ostream>
#include <system_error>
#include <utility>

#include "app/form_json_values.h"
#include "platform/base/text_compare.h"
#include "typelib/type_library.h"

namespace sf::app {

namespace {

using form_json::Json;
using form_json::ValueProblem;

// ---------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------

Json PropertiesToJson(const runtime::PropertyBag& bag, std::string_view where) {
  Json properties = Json::object();
  for (const runtime::PropertyBag::Entry& entry : bag.Entries()) {
    try {
      properties[entry.name] = form_json::ValueToJson(entry.value);
    } catch (const ValueProblem& e) {
      throw FormFileError(std::string(where) + ": property '" + entry.name + "': " + e.what());
    }
  }
  return properties;
}

Json ControlsToJson(const std::vector<FormControl>& controls, const std::string& where);

Json ControlToJson(const FormControl& control, const std::string& where) {
  Json j{{"class", control.className}, {"name", control.name},   {"left", control.left},
         {"top", control.top},         {"width", control.width}, {"height", control.height}};
  j["properties"] = PropertiesToJson(control.properties, where);
  if (!control.controls.empty()) j["controls"] = ControlsToJson(control.controls, where + ".controls");
  return j;
}

Json ControlsToJson(const std::vector<FormControl>& controls, const std::string& where) {
  Json list = Json::array();
  for (size_t i = 0; i < controls.size(); ++i)
    list.push_back(ControlToJson(controls[i], where + '[' + std::to_string(i) + ']'));
  return list;
}

// ---------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------

// The line and column (both from 1) of a byte offset from 1, as JSON
// parse errors report their position.
std::pair<size_t, size_t> LineAndColumn(std::string_view text, size_t byte) {
  const size_t index = std::min(byte == 0 ? 0 : byte - 1, text.size());
  const std::string_view before = text.substr(0, index);
  const size_t line = 1 + static_cast<size_t>(std::count(before.begin(), before.end(), '\n'));
  const size_t lastBreak = before.rfind('\n');
  const size_t column = lastBreak == std::string_view::npos ? index + 1 : index - lastBreak;
  return {line, column};
}

// What went wrong, without the library's prefix and its own position.
std::string ParseProblem(const Json::parse_error& e) {
  const std::string what = e.what();
  const size_t at = what.find("parse error");
  const size_t colon = at == std::string::npos ? std::string::npos : what.find(": ", at);
  return colon == std::string::npos ? what : what.substr(colon + 2);
}

class FormReader {
 public:
  FormReader(std::string_view source, std::ostream& warnings) : source_(source), warnings_(warnings) {}

  FormFile Read(const Json& root) {
    if (!root.is_object()) Fail("the file", "is not a JSON object");
    const auto format = root.find("format");
    if (format == root.end() || !format->is_string() || format->get<std::string>() != kFormFormat)
      Fail("the file", "is not a Sheenframe form (its \"format\" is not \"sheenframe-form\")");
    const int32_t version = Whole(root, "version", "the file", 1, std::numeric_limits<int32_t>::max());
    if (version > kFormVersion)
      Fail("the file", "has version " + std::to_string(version) + ", newer than the version " +
                           std::to_string(kFormVersion) + " this program reads");
    FormFile form;
    ReadForm(Member(root, "form", "the file"), form);
    form.controls = ReadControls(root, "controls");
    return form;
  }

 private:
  [[noreturn]] void Fail(std::string_view where, std::string_view what) const {
    throw FormFileError(std::string(source_) + ": " + std::string(where) + ' ' + std::string(what));
  }

  void Warn(std::string_view where, std::string_view what) const {
    warnings_ << source_ << ": warning: " << where << ": " << what << '\n';
  }

  const Json& Member(const Json& object, const char* key, std::string_view where) const {
    const auto it = object.find(key);
    if (it == object.end()) Fail(where, std::string("has no \"") + key + '"');
    return *it;
  }

  int32_t Whole(const Json& object, const char* key, std::string_view where, int64_t low, int64_t high) const {
    const Json& j = Member(object, key, where);
    const bool whole =
        j.is_number_integer() && (j.is_number_unsigned() ? j.get<uint64_t>() <= uint64_t(high)
                                                         : j.get<int64_t>() >= low && j.get<int64_t>() <= high);
    if (!whole)
      Fail(where, std::string("has a \"") + key + "\" that is not a whole number from " + std::to_string(low) + " to " +
                      std::to_string(high));
    return static_cast<int32_t>(j.is_number_unsigned() ? static_cast<int64_t>(j.get<uint64_t>()) : j.get<int64_t>());
  }

  std::string Text(const Json& object, const char* key, std::string_view where, std::string fallback) const {
    const auto it = object.find(key);
    if (it == object.end()) return fallback;
    if (!it->is_string()) Fail(where, std::string("has a \"") + key + "\" that is not a string");
    return it->get<std::string>();
  }

  void ReadForm(const Json& j, FormFile& form) const {
    if (!j.is_object()) Fail("\"form\"", "is not an object");
    form.name = Text(j, "name", "\"form\"", form.name);
    form.width = Whole(j, "width", "\"form\"", 0, std::numeric_limits<int32_t>::max());
    form.height = Whole(j, "height", "\"form\"", 0, std::numeric_limits<int32_t>::max());
    if (const auto scale = j.find("scaleMode"); scale != j.end())
      form.scaleMode =
          scale->is_null()
              ? std::nullopt
              : std::optional<int16_t>(static_cast<int16_t>(Whole(j, "scaleMode", "\"form\"", INT16_MIN, INT16_MAX)));
    // A colour may be written as a Long or as its unsigned value.
    if (j.contains("backColor"))
      form.backColor = OleColor(static_cast<uint32_t>(Whole(j, "backColor", "\"form\"", INT32_MIN, UINT32_MAX)));
  }

  // depth: how many containers hold these controls.
  std::vector<FormControl> ReadControls(const Json& parent, const std::string& where, int depth = 0) const {
    std::vector<FormControl> controls;
    const auto list = parent.find("controls");
    if (list == parent.end()) return controls;
    if (!list->is_array()) Fail(where, "is not a list");
    for (size_t i = 0; i < list->size(); ++i) {
      const std::string at = where + '[' + std::to_string(i) + ']';
      // The place of so deep a control would fill the message; the file is
      // named instead.
      if (depth >= kMaxFormNesting)
        Fail("the file", "nests controls more than " + std::to_string(kMaxFormNesting) + " containers deep");
      if (std::optional<FormControl> control = ReadControl((*list)[i], at, depth))
        controls.push_back(std::move(*control));
    }
    return controls;
  }

  std::optional<FormControl> ReadControl(const Json& j, const std::string& where, int depth) const {
    if (!j.is_object()) Fail(where, "is not an object");
    FormControl control;
    const Json& className = Member(j, "class", where);
    if (!className.is_string()) Fail(where, "has a \"class\" that is not a string");
    control.className = className.get<std::string>();
    control.name = Text(j, "name", where, "");
    const typelib::CoClassInfo* info = FindControlClass(control.className);
    const ContainerControlClass* own = info ? nullptr : FindContainerControlClass(control.className);
    if (!info && !own) {
      Warn(where, "unknown control class '" + control.className + "': left out, with any controls inside it");
      return std::nullopt;
    }
    control.left = Whole(j, "left", where, INT32_MIN, INT32_MAX);
    control.top = Whole(j, "top", where, INT32_MIN, INT32_MAX);
    control.width = Whole(j, "width", where, 0, INT32_MAX);
    control.height = Whole(j, "height", where, 0, INT32_MAX);
    if (info)
      ReadProperties(j, *info, where, control.properties);
    else
      ReadProperties(j, *own, where, control.properties);
    control.controls = ReadControls(j, where + ".controls", depth + 1);
    return control;
  }

  void ReadProperties(const Json& j, const typelib::CoClassInfo& info, const std::string& where,
                      runtime::PropertyBag& bag) const {
    ReadProperties(j, info.name, where, bag, [&](const std::string& key) {
      return typelib::FindMember(*info.defaultInterface, key, typelib::MemberKind::PropertyGet) != nullptr;
    });
  }

  void ReadProperties(const Json& j, const ContainerControlClass& own, const std::string& where,
                      runtime::PropertyBag& bag) const {
    ReadProperties(j, own.name, where, bag, [&](const std::string& key) {
      return std::any_of(own.properties.begin(), own.properties.end(),
                         [&](std::string_view p) { return SameNoCase(p, key); });
    });
  }

  template <class HasProperty>
  void ReadProperties(const Json& j, std::string_view className, const std::string& where, runtime::PropertyBag& bag,
                      HasProperty hasProperty) const {
    const auto properties = j.find("properties");
    if (properties == j.end()) return;
    if (!properties->is_object()) Fail(where, "has \"properties\" that are not an object");
    for (const auto& [key, value] : properties->items()) {
      if (!hasProperty(key)) {
        Warn(where, "class " + std::string(className) + " has no property '" + key + "': left out");
        continue;
      }
      try {
        bag.Store(key, form_json::ValueFromJson(value));
      } catch (const ValueProblem& e) {
        Warn(where, "property '" + key + "': " + e.what() + ": left out");
      }
    }
  }

  // The classes of the library that are controls.
  static const typelib::CoClassInfo* FindControlClass(std::string_view name) {
    for (const typelib::CoClassInfo& c : typelib::Library().classes)
      if (c.control && c.name == name) return &c;
    return nullptr;
  }

  // The container's own simple controls.
  static const ContainerControlClass* FindContainerControlClass(std::string_view name) {
    for (const ContainerControlClass& c : kContainerControlClasses)
      if (c.name == name) return &c;
    return nullptr;
  }

  std::string_view source_;
  std::ostream& warnings_;
};

// ---------------------------------------------------------------------------
// Files
// ---------------------------------------------------------------------------

std::string SystemMessage(int error) { return std::system_category().message(error); }

// A temporary file that is removed unless it was renamed into place.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::filesystem::path& target) {
    // O_EXCL with a name of our own: never another writer's file.
    const std::string stem = "." + target.filename().string() + ".saving-" + std::to_string(getpid()) + '-';
    for (int attempt = 0; fd_ < 0 && attempt < 100; ++attempt) {
      path_ = target.parent_path() / (stem + std::to_string(attempt));
      fd_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) throw FormFileError("cannot create a file next to '" + target.string() + "': " + SystemMessage(errno));
  }
  ~TemporaryFile() {
    if (fd_ >= 0) close(fd_);
    if (!committed_) unlink(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  void Write(std::string_view data) {
    while (!data.empty()) {
      const ssize_t n = write(fd_, data.data(), data.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) throw FormFileError("cannot write '" + path_.string() + "': " + SystemMessage(errno));
      data.remove_prefix(static_cast<size_t>(n));
    }
  }

  void CommitAs(const std::filesystem::path& target) {
    // Flushed to the disk before the rename, so that a crash cannot leave
    // an empty file where the old one was.
    if (fsync(fd_) != 0 || close(std::exchange(fd_, -1)) != 0)
      throw FormFileError("cannot write '" + path_.string() + "': " + SystemMessage(errno));
    if (rename(path_.c_str(), target.c_str()) != 0) throw FormFileError(SystemMessage(errno));
    committed_ = true;
  }

 private:
  std::filesystem::path path_;
  int fd_ = -1;
  bool committed_ = false;
};

void WriteFileReplacing(const std::filesystem::path& path, std::string_view text) {
  // No folder is made: a mistyped path fails rather than saving where
  // nobody looks.
  std::error_code error;
  if (!path.parent_path().empty() && !std::filesystem::is_directory(path.parent_path(), error))
    throw FormFileError("there is no folder '" + path.parent_path().string() + "'");
  TemporaryFile file(path);
  file.Write(text);
  file.CommitAs(path);
}

std::string ReadWholeFile(const std::string& path) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) throw FormFileError("'" + path + "' is a folder, not a form");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw FormFileError("cannot read the form '" + path + "': " + SystemMessage(errno));
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) throw FormFileError("cannot read the form '" + path + "': " + SystemMessage(errno));
  return text;
}

template <class Form, class Control>
Control* FindFirst(Form& form, std::string_view className) {
  const auto it = std::find_if(form.controls.begin(), form.controls.end(),
                               [&](const FormControl& c) { return c.className == className; });
  return it == form.controls.end() ? nullptr : &*it;
}

}  // namespace

std::string FormToJson(const FormFile& form) {
  Json j{{"format", kFormFormat}, {"version", kFormVersion}};
  j["form"] = Json{{"name", form.name},
                   {"width", form.width},
                   {"height", form.height},
                   {"scaleMode", form.scaleMode ? Json(*form.scaleMode) : Json(nullptr)},
                   {"backColor", form.backColor.AsLong()}};
  j["controls"] = ControlsToJson(form.controls, "controls");
  return j.dump(2) + '\n';
}

FormFile FormFromJson(std::string_view text, std::string_view sourceName, std::ostream& warnings) {
  Json root;
  try {
    root = Json::parse(text.begin(), text.end());
  } catch (const Json::parse_error& e) {
    const auto [line, column] = LineAndColumn(text, e.byte);
    throw FormFileError(std::string(sourceName) + ": line " + std::to_string(line) + ", column " +
                        std::to_string(column) + ": " + ParseProblem(e));
  }
  return FormReader(sourceName, warnings).Read(root);
}

void SaveForm(const std::string& path, const FormFile& form) {
  std::string text;
  try {
    text = FormToJson(form);
  } catch (const FormFileError& e) {
    throw FormFileError("cannot save the form as '" + path + "': " + e.what());
  }
  try {
    WriteFileReplacing(path, text);
  } catch (const FormFileError& e) {
    throw FormFileError("cannot save the form as '" + path + "': " + e.what());
  }
}

FormFile LoadForm(const std::string& path, std::ostream& warnings) {
  return FormFromJson(ReadWholeFile(path), path, warnings);
}

const FormControl* FindFirstControl(const FormFile& form, std::string_view className) {
  return FindFirst<const FormFile, const FormControl>(form, className);
}

FormControl* FindFirstControl(FormFile& form, std::string_view className) {
  return FindFirst<FormFile, FormControl>(form, className);
}

}  // namespace sf::app
