#include "app/form_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <limits>
#include <ostream>
#include <system_error>
#include <utility>

#include "app/form_json_values.h"
#include "app/form_limits.h"
#include "app/text_values.h"
#include "platform/base/text_compare.h"
#include "typelib/type_library.h"

namespace sf::app {

namespace {

using form_json::Json;
using form_json::ValueProblem;

// ---------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------

// The control's own properties, then those kept from its file that it did
// not write anew.
Json PropertiesToJson(const FormControl& control, std::string_view where) {
  Json properties = Json::object();
  for (const runtime::PropertyBag::Entry& entry : control.properties.Entries()) {
    try {
      properties[entry.name] = form_json::ValueToJson(entry.value);
    } catch (const ValueProblem& e) {
      throw FormFileError(std::string(where) + ": property '" + entry.name + "': " + e.what());
    }
  }
  for (const auto& [name, text] : control.keptProperties)
    if (!control.properties.Contains(name) && !properties.contains(name)) properties[name] = Json::parse(text);
  return properties;
}

Json ControlsToJson(const std::vector<FormControl>& controls, const std::string& where);

Json ControlToJson(const FormControl& control, const std::string& where) {
  // The text was JSON when it was read, so it parses again.
  if (!control.kept.empty()) return Json::parse(control.kept);
  Json j{{"class", control.className}, {"name", control.name},   {"left", control.left},
         {"top", control.top},         {"width", control.width}, {"height", control.height}};
  j["properties"] = PropertiesToJson(control, where);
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

// The DOM parser's events, with the position of an error kept: a number
// beyond double range reaches the parser as an out-of-range error, which
// carries no position of its own.
class PositionedDomParser {
 public:
  explicit PositionedDomParser(Json& root) : dom_(root, true) {}
  bool null() { return dom_.null(); }
  bool boolean(bool v) { return dom_.boolean(v); }
  bool number_integer(Json::number_integer_t v) { return dom_.number_integer(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return dom_.number_unsigned(v); }
  bool number_float(Json::number_float_t v, const std::string& s) { return dom_.number_float(v, s); }
  bool string(std::string& v) { return dom_.string(v); }
  bool binary(Json::binary_t& v) { return dom_.binary(v); }
  bool start_object(size_t n) { return dom_.start_object(n); }
  bool key(std::string& v) { return dom_.key(v); }
  bool end_object() { return dom_.end_object(); }
  bool start_array(size_t n) { return dom_.start_array(n); }
  bool end_array() { return dom_.end_array(); }
  bool parse_error(size_t position, const std::string&, const nlohmann::detail::exception& e) {
    position_ = position;
    problem_ = e.what();
    return false;
  }
  std::optional<size_t> ErrorPosition() const { return position_; }
  const std::string& Problem() const { return problem_; }

 private:
  nlohmann::detail::json_sax_dom_parser<Json> dom_;
  std::optional<size_t> position_;
  std::string problem_;
};

// What went wrong, without the library's prefix and its own position.
std::string ParseProblem(const std::string& what) {
  const size_t bracket = what.find("] ");
  std::string problem = bracket == std::string::npos ? what : what.substr(bracket + 2);
  const size_t at = problem.find("parse error");
  const size_t colon = at == std::string::npos ? std::string::npos : problem.find(": ", at);
  return colon == std::string::npos ? problem : problem.substr(colon + 2);
}

class FormReader {
 public:
  FormReader(std::string_view source, std::ostream& warnings, FormBudget& budget)
      : source_(Printable(source)), warnings_(warnings), budget_(budget), pictures_(budget) {}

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
    form.controls = ReadControls(root, "controls", "");
    return form;
  }

 private:
  [[noreturn]] void Fail(std::string_view where, std::string_view what) const {
    throw FormFileError(source_ + ": " + Printable(where) + ' ' + Printable(what));
  }

  void Warn(std::string_view where, std::string_view what) const {
    warnings_ << source_ << ": warning: " << Printable(where) << ": " << Printable(what) << '\n';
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

  void ReadForm(const Json& j, FormFile& form) {
    if (!j.is_object()) Fail("\"form\"", "is not an object");
    form.name = Text(j, "name", "\"form\"", form.name);
    form.width = Whole(j, "width", "\"form\"", 0, std::numeric_limits<int32_t>::max());
    form.height = Whole(j, "height", "\"form\"", 0, std::numeric_limits<int32_t>::max());
    budget_.Form(form.width, form.height);
    if (const auto scale = j.find("scaleMode"); scale != j.end())
      form.scaleMode =
          scale->is_null()
              ? std::nullopt
              : std::optional<int16_t>(static_cast<int16_t>(Whole(j, "scaleMode", "\"form\"", INT16_MIN, INT16_MAX)));
    // A colour may be written as a Long or as its unsigned value.
    if (j.contains("backColor"))
      form.backColor = OleColor(static_cast<uint32_t>(Whole(j, "backColor", "\"form\"", INT32_MIN, UINT32_MAX)));
  }

  // depth: how many containers hold these controls; path: the container's
  // name in limit messages.
  std::vector<FormControl> ReadControls(const Json& parent, const std::string& where, const std::string& path,
                                        int depth = 0) {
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
      controls.push_back(ReadControl((*list)[i], at, path, i, depth));
    }
    return controls;
  }

  FormControl ReadControl(const Json& j, const std::string& where, const std::string& containerPath, size_t index,
                          int depth) {
    if (!j.is_object()) Fail(where, "is not an object");
    FormControl control;
    const Json& className = Member(j, "class", where);
    if (!className.is_string()) Fail(where, "has a \"class\" that is not a string");
    control.className = className.get<std::string>();
    control.name = Text(j, "name", where, "");
    const typelib::CoClassInfo* info = FindControlClass(control.className);
    const ContainerControlClass* own = info ? nullptr : FindContainerControlClass(control.className);
    if (!info && !own) {
      Warn(where, "unknown control class '" + control.className +
                      "': left out, with any controls inside it (a save keeps it as it is)");
      control.kept = j.dump();
      return control;
    }
    control.left = Whole(j, "left", where, INT32_MIN, INT32_MAX);
    control.top = Whole(j, "top", where, INT32_MIN, INT32_MAX);
    control.width = Whole(j, "width", where, 0, INT32_MAX);
    control.height = Whole(j, "height", where, 0, INT32_MAX);
    const std::string path = ControlPath(containerPath, control.name, index);
    budget_.Control(path, control.left, control.top, control.width, control.height, info != nullptr);
    if (info)
      ReadProperties(j, *info, where, control);
    else
      ReadProperties(j, *own, where, control);
    control.controls = ReadControls(j, where + ".controls", path, depth + 1);
    return control;
  }

  void ReadProperties(const Json& j, const typelib::CoClassInfo& info, const std::string& where, FormControl& control) {
    ReadProperties(j, info.name, where, control, [&](const std::string& key) {
      return typelib::FindMember(*info.defaultInterface, key, typelib::MemberKind::PropertyGet) != nullptr;
    });
  }

  void ReadProperties(const Json& j, const ContainerControlClass& own, const std::string& where, FormControl& control) {
    ReadProperties(j, own.name, where, control, [&](const std::string& key) {
      return std::any_of(own.properties.begin(), own.properties.end(),
                         [&](std::string_view p) { return SameNoCase(p, key); });
    });
  }

  template <class HasProperty>
  void ReadProperties(const Json& j, std::string_view className, const std::string& where, FormControl& control,
                      HasProperty hasProperty) {
    const auto properties = j.find("properties");
    if (properties == j.end()) return;
    if (!properties->is_object()) Fail(where, "has \"properties\" that are not an object");
    for (const auto& [key, value] : properties->items()) {
      if (!hasProperty(key)) {
        Warn(where,
             "class " + std::string(className) + " has no property '" + key + "': left out (a save keeps it as it is)");
        control.keptProperties.emplace_back(key, value.dump());
        continue;
      }
      try {
        control.properties.Store(key, form_json::ValueFromJson(value, &pictures_));
      } catch (const ValueProblem& e) {
        Warn(where, "property '" + key + "': " + e.what() + ": left out (a save keeps it as it is)");
        control.keptProperties.emplace_back(key, value.dump());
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

  std::string source_;
  std::ostream& warnings_;
  FormBudget& budget_;
  PictureStore pictures_;
};

// ---------------------------------------------------------------------------
// Files
// ---------------------------------------------------------------------------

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
  try {
    return j.dump(2) + '\n';
  } catch (const Json::type_error&) {
    // A name (of the form, a control or a font) that is not UTF-8; the
    // property values were checked one by one above.
    throw FormFileError("the form holds a name that is not UTF-8 text, which a form file cannot carry");
  }
}

FormFile FormFromJson(std::string_view text, std::string_view sourceName, std::ostream& warnings, FormBudget* budget) {
  Json root;
  PositionedDomParser parser(root);
  if (!Json::sax_parse(text.begin(), text.end(), &parser) || parser.ErrorPosition()) {
    const auto [line, column] = LineAndColumn(text, parser.ErrorPosition().value_or(text.size()));
    throw FormFileError(Printable(sourceName) + ": line " + std::to_string(line) + ", column " +
                        std::to_string(column) + ": " + Printable(ParseProblem(parser.Problem())));
  }
  FormBudget own{std::string(sourceName)};
  return FormReader(sourceName, warnings, budget ? *budget : own).Read(root);
}

void SaveForm(const std::string& path, const FormFile& form, const OutputOptions& options,
              std::ostream* standardOutput) {
  try {
    const std::string text = FormToJson(form);
    WriteOutputFile(
        path, [&](std::FILE* file) { return std::fwrite(text.data(), 1, text.size(), file) == text.size(); },
        standardOutput ? *standardOutput : std::cout, options);
  } catch (const std::runtime_error& e) {
    throw FormFileError(Printable("cannot save the form as '" + path + "': ") + e.what());
  }
}

FormFile LoadForm(const std::string& path, std::ostream& warnings, FormBudget* budget) {
  std::string text;
  try {
    text = ReadInputFile(path, "form");
  } catch (const HostFileError& e) {
    throw FormFileError(e.what());
  }
  return FormFromJson(text, path == kStandardStream ? "standard input" : path, warnings, budget);
}

const FormControl* FindFirstControl(const FormFile& form, std::string_view className) {
  return FindFirst<const FormFile, const FormControl>(form, className);
}

FormControl* FindFirstControl(FormFile& form, std::string_view className) {
  return FindFirst<FormFile, FormControl>(form, className);
}

}  // namespace sf::app
