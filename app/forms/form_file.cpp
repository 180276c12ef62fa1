#include "app/forms/form_file.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <limits>
#include <ostream>
#include <system_error>
#include <unordered_set>
#include <utility>

#include "app/forms/container_controls.h"
#include "app/forms/form_json_values.h"
#include "app/forms/form_limits.h"
#include "app/forms/message_text.h"
#include "app/forms/property_catalog.h"
#include "app/forms/value_codec.h"
#include "platform/base/text_compare.h"
#include "typelib/type_library.h"

namespace sf::app {

namespace {

using form_json::Json;
using form_json::ValueProblem;

// Where the schema of form files lies below the prefix.
constexpr std::string_view kInstalledSchema = "share/sheenframe/sheenframe-form.schema.json";

// ---------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------

// A value as a person writes it (ValueJson: a member by name, a colour as
// its text, an Integer plainly), when the value has the type the reader
// gives that spelling back; anything else as the typed form writes it.
Json ReadableJson(const PropertyFacts& p, const Variant& value) {
  const Variant& v = value.Deref();
  const ValueKind kind = p.spelling.Kind();
  const bool spelled = kind == ValueKind::Enumeration || kind == ValueKind::Color || v.Type() == VarType::Integer;
  if (v.Type() != p.fileType || !spelled) return form_json::TypedJson(v);
  try {
    return ValueJson(p.spelling, v);
  } catch (const ValueError& e) {
    throw ValueProblem(e.what());
  }
}

Json FileJson(const ClassFacts* facts, const std::string& name, const Variant& value, FormSpelling spelling) {
  const PropertyFacts* p = facts && spelling == FormSpelling::Readable ? FindProperty(*facts, name) : nullptr;
  return p ? ReadableJson(*p, value) : form_json::TypedJson(value);
}

// Appends the kept members that neither the object nor the bag has, in
// their order: straight onto the object's list of members, since Json's
// own insertion searches the list for every key it adds.
void AppendKept(Json& properties, const std::vector<std::pair<std::string, std::string>>& kept,
                const runtime::PropertyBag* bag) {
  std::unordered_set<std::string> names;
  for (const auto& [name, value] : properties.items()) names.insert(name);
  auto& members = static_cast<Json::object_t::Container&>(properties.get_ref<Json::object_t&>());
  for (const auto& [name, text] : kept)
    if ((!bag || !bag->Contains(name)) && names.insert(name).second) members.emplace_back(name, Json::parse(text));
}

// The control's own properties, then those kept from its file that it did
// not write anew.
Json PropertiesToJson(const FormControl& control, std::string_view where, FormSpelling spelling) {
  const ClassFacts* facts = FindClass(control.className);
  Json properties = Json::object();
  for (const runtime::PropertyBag::Entry& entry : control.properties.Entries()) {
    try {
      properties[entry.name] = FileJson(facts, entry.name, entry.value, spelling);
    } catch (const ValueProblem& e) {
      throw FormFileError(std::string(where) + ": property '" + entry.name + "': " + e.what());
    }
  }
  AppendKept(properties, control.keptProperties, &control.properties);
  return properties;
}

Json ControlsToJson(const std::vector<FormControl>& controls, const std::string& where, FormSpelling spelling);

Json ControlToJson(const FormControl& control, const std::string& where, FormSpelling spelling) {
  // The text was JSON when it was read, so it parses again.
  if (!control.kept.empty()) return Json::parse(control.kept);
  Json j{{"class", control.className}, {"name", control.name},   {"left", control.left},
         {"top", control.top},         {"width", control.width}, {"height", control.height}};
  j["properties"] = PropertiesToJson(control, where, spelling);
  if (!control.controls.empty()) j["controls"] = ControlsToJson(control.controls, where + ".controls", spelling);
  return j;
}

Json ControlsToJson(const std::vector<FormControl>& controls, const std::string& where, FormSpelling spelling) {
  Json list = Json::array();
  for (size_t i = 0; i < controls.size(); ++i)
    list.push_back(ControlToJson(controls[i], where + '[' + std::to_string(i) + ']', spelling));
  return list;
}

// The form's own properties, spelled as a control's are; a ScaleMode of
// none is null.
Json FormPropertiesToJson(const FormFile& form, FormSpelling spelling) {
  const ClassFacts& facts = FormClass();
  Json properties = Json::object();
  for (const FormProperty& p : FormProperties()) {
    const std::string name(p.columns.name);
    const Variant value = p.get(form);
    properties[name] = value.IsNull() ? Json(nullptr) : FileJson(&facts, name, value, spelling);
  }
  AppendKept(properties, form.keptProperties, nullptr);
  return properties;
}

// ---------------------------------------------------------------------------
// Files
// ---------------------------------------------------------------------------

// An absolute path as a file: URI, each byte that a URI does not carry as
// it is written as %XX.
std::string FileUri(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || std::string_view("/-._~").find(c) != std::string_view::npos) {
      uri += c;
    } else {
      uri += '%';
      uri += kHex[byte >> 4];
      uri += kHex[byte & 15];
    }
  }
  return uri;
}

template <class Form, class Control>
Control* FindFirst(Form& form, std::string_view className) {
  const auto it = std::find_if(form.controls.begin(), form.controls.end(),
                               [&](const FormControl& c) { return c.className == className; });
  return it == form.controls.end() ? nullptr : &*it;
}

}  // namespace

std::string FormToJson(const FormFile& form, FormSpelling spelling) {
  Json j = Json::object();
  const std::string schema =
      !form.schema.empty() || spelling == FormSpelling::Typed ? form.schema : InstalledSchemaUri();
  if (!schema.empty()) j["$schema"] = schema;
  j["format"] = kFormFormat;
  j["version"] = kFormVersion;
  j["form"] = Json{{"name", form.name},
                   {"width", form.width},
                   {"height", form.height},
                   {"properties", FormPropertiesToJson(form, spelling)}};
  j["controls"] = ControlsToJson(form.controls, "controls", spelling);
  try {
    return j.dump(2) + '\n';
  } catch (const Json::type_error&) {
    // A name (of the form, a control or a font) that is not UTF-8; the
    // property values were checked one by one above.
    throw FormFileError("the form holds a name that is not UTF-8 text, which a form file cannot carry");
  }
}

void SaveForm(const std::string& path, const FormFile& form, const OutputOptions& options, std::ostream* standardOutput,
              FormSpelling spelling) {
  try {
    const std::string text = FormToJson(form, spelling);
    WriteOutputFile(
        path, [&](std::FILE* file) { return std::fwrite(text.data(), 1, text.size(), file) == text.size(); },
        standardOutput ? *standardOutput : std::cout, options);
  } catch (const std::runtime_error& e) {
    throw FormFileError(Printable("cannot save the form as '" + path + "': ") + e.what());
  }
}

FormFile LoadForm(const std::string& path, std::ostream& warnings, FormReading reading) {
  std::string text;
  try {
    text = ReadInputFile(path, "form");
  } catch (const HostFileError& e) {
    throw FormFileError(e.what());
  }
  // Pictures that the form names by file lie beside it; beside standard
  // input is the current folder.
  reading.pictureFolder = path == kStandardStream ? "" : std::filesystem::path(path).parent_path();
  return FormFromJson(text, path == kStandardStream ? "standard input" : path, warnings, reading);
}

std::string InstalledSchemaUri() {
  // The code of this function lies in the program or in the library for
  // hosts, in bin/ or lib/, beside share/ (as built, and as installed).
  static const std::string uri = [] {
    const std::filesystem::path code = FormCodeFile();
    if (code.empty()) return std::string();
    std::error_code error;
    const std::filesystem::path schema = code.parent_path().parent_path() / kInstalledSchema;
    return std::filesystem::is_regular_file(schema, error) ? FileUri(schema.string()) : std::string();
  }();
  return uri;
}

const FormControl* FindFirstControl(const FormFile& form, std::string_view className) {
  return FindFirst<const FormFile, const FormControl>(form, className);
}

FormControl* FindFirstControl(FormFile& form, std::string_view className) {
  return FindFirst<FormFile, FormControl>(form, className);
}

}  // namespace sf::app
