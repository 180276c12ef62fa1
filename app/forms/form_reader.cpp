// Reading form files: the JSON with the places of its values, the form, its
// controls and their properties, each value read by the value codec (names,
// #RRGGBB, system colours, pictures by file, or the typed JSON a typed save
// writes). The whole file is read, whatever it holds, and everything found
// is then given out in the file's order (form_findings.h): the errors that
// keep it from loading, with its warnings, or its warnings alone.
#include <algorithm>
#include <filesystem>
#include <limits>
#include <ostream>
#include <set>

#include "app/forms/container_controls.h"
#include "app/forms/form_advice.h"
#include "app/forms/form_file.h"
#include "app/forms/form_findings.h"
#include "app/forms/form_json_values.h"
#include "app/forms/form_limits.h"
#include "app/forms/json_positions.h"
#include "app/forms/message_text.h"
#include "app/forms/nearest_name.h"
#include "app/forms/property_catalog.h"
#include "app/forms/value_codec.h"
#include "platform/base/automation_error.h"
#include "platform/base/text_compare.h"
#include "platform/ole/font_object.h"
#include "typelib/type_library.h"

namespace sf::app {

namespace {

using form_json::Json;
using Kind = FormFindings::Kind;

// The keys each object of a form file may have. The form's "scaleMode" and
// "backColor" are the first version's places of its properties, still read.
constexpr std::string_view kFileKeys[] = {"$schema", "format", "version", "form", "controls"};
constexpr std::string_view kFormKeys[] = {"name", "width", "height", "properties", "scaleMode", "backColor"};
constexpr std::string_view kControlKeys[] = {"class", "name",   "left",       "top",
                                             "width", "height", "properties", "controls"};

// What a warning says of what is left out and not kept for a save either:
// an unknown key, a form's value that the form does not take.
constexpr char kLeftOut[] = ": left out";

constexpr int32_t kLongMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kLongMin = std::numeric_limits<int32_t>::min();

// A value as the file gives it, for messages.
std::string Written(const Json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

// Ends the reading at a mistake after which nothing more can be read.
struct Stop {};

// Where the reader is: the JSON pointer of the object, and how findings
// name what it is ("control 'Toolbar.Save'", "the form", "" for the file).
struct Place {
  std::string pointer;
  std::string who;
};

// The classes a form may hold: the library's controls and the container's
// own.
const ClassFacts* ControlClass(std::string_view name) {
  const ClassFacts* facts = FindClass(name);
  return facts && facts->control && facts->name == name ? facts : nullptr;
}

std::vector<std::string_view> ControlClassNames() {
  std::vector<std::string_view> names;
  for (const ClassFacts& c : Classes())
    if (c.control) names.push_back(c.name);
  return names;
}

std::string Listed(const std::vector<std::string_view>& names) {
  std::string out;
  for (const std::string_view n : names) out += (out.empty() ? "" : ", ") + std::string(n);
  return out;
}

bool IsLibraryControl(std::string_view name) {
  return std::any_of(typelib::Library().classes.begin(), typelib::Library().classes.end(),
                     [&](const typelib::CoClassInfo& c) { return c.control && c.name == name; });
}

bool Known(std::span<const std::string_view> keys, std::string_view key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

class FormReader {
 public:
  FormReader(std::string_view source, const FormReading& reading, FormBudget& budget, const JsonPositions& positions)
      : findings_(source, &positions), reading_(reading), budget_(budget), positions_(positions), pictures_(budget) {}

  FormFile Read(const Json& root);
  const FormFindings& Findings() const { return findings_; }

 private:
  void Error(const std::string& pointer, bool atKey, std::string_view who, std::string_view what) {
    findings_.Add(Kind::Error, pointer, atKey, who, what);
  }
  void Warn(const std::string& pointer, bool atKey, std::string_view who, std::string_view what) {
    findings_.Add(Kind::Warning, pointer, atKey, who, what);
  }
  [[noreturn]] void Fatal(const std::string& pointer, std::string_view what) {
    Error(pointer, false, "", what);
    throw Stop{};
  }
  // What a warning says of what it leaves out: a save keeps it only where
  // one is to come.
  std::string LeftOut(std::string_view more = {}) const {
    return std::string(kLeftOut) + std::string(more) + (reading_.saves ? " (a save keeps it as it is)" : "");
  }

  void WarnDuplicates();
  void WarnUnknownKeys(const Json& object, const Place& at, std::span<const std::string_view> known,
                       const std::set<std::string>& misspelt);
  bool Require(const Json& object, const Place& at, std::string_view key, std::span<const std::string_view> known,
               std::set<std::string>& misspelt);
  int32_t Whole(const Json& object, const Place& at, const char* key, int64_t low, int64_t high);
  std::string Text(const Json& object, const Place& at, const char* key, std::string fallback);
  template <class Reader>
  void ForEachProperty(const Json& object, const Place& at, Reader read);

  void NoteFace(const PropertyFacts& p, const Variant& v, const std::string& pointer, std::string_view who);
  void ReadFormat(const Json& root);
  void ReadForm(const Json& j, FormFile& form);
  void ReadFormProperty(const PropertyFacts& p, const Json& value, const std::string& pointer, FormFile& form);
  std::vector<FormControl> ReadControls(const Json& parent, const Place& container, const std::string& path, int depth);
  FormControl ReadControl(const Json& j, const std::string& pointer, const std::string& path, int depth);
  void ReadProperties(const Json& j, const ClassFacts& facts, const Place& at, FormControl& control);
  Variant ReadValue(const PropertyFacts& p, const Json& value);

  FormFindings findings_;
  const FormReading& reading_;
  FormBudget& budget_;
  const JsonPositions& positions_;
  PictureStore pictures_;
  // The face names already warned of, in lower case.
  std::set<std::string> facesNoted_;
};

// ---------------------------------------------------------------------------
// Keys
// ---------------------------------------------------------------------------

// Keys given twice, wherever they are: the last value is the one read.
void FormReader::WarnDuplicates() {
  for (const DuplicateKey& d : positions_.Duplicates()) {
    const TextPosition first = positions_.PositionOf(d.first);
    findings_.AddAt(Kind::Warning, positions_.PositionOf(d.second), "",
                    "the key " + QuotedName(d.key) + " is given twice (first at " + std::to_string(first.line) + ':' +
                        std::to_string(first.column) + "): the last value is the one read");
  }
}

// Unknown keys are left out, each with the known key it may have meant;
// those taken for the misspelling of a missing key were said with it.
void FormReader::WarnUnknownKeys(const Json& object, const Place& at, std::span<const std::string_view> known,
                                 const std::set<std::string>& misspelt) {
  for (const auto& [key, value] : object.items())
    if (!Known(known, key) && !misspelt.contains(key))
      Warn(MemberPointer(at.pointer, key), true, at.who,
           "unknown key " + QuotedName(key) + DidYouMean(key, known) + kLeftOut);
}

// A key the object must have. When it is missing, an unknown key near its
// name is taken for its misspelling, and the error is said at that key.
bool FormReader::Require(const Json& object, const Place& at, std::string_view key,
                         std::span<const std::string_view> known, std::set<std::string>& misspelt) {
  if (object.contains(key)) return true;
  std::string missing = "\"" + std::string(key) + "\" is missing";
  for (const auto& [other, value] : object.items()) {
    if (Known(known, other) || misspelt.contains(other) || !NearestName(other, std::span(&key, 1))) continue;
    misspelt.insert(other);
    missing.append(": unknown key ").append(QuotedName(other)).append(" (did you mean ").append(key).append("?)");
    Error(MemberPointer(at.pointer, other), true, at.who, missing);
    return false;
  }
  Error(at.pointer, false, at.who, missing);
  return false;
}

// A whole number within [low, high], or 0 after an error.
int32_t FormReader::Whole(const Json& object, const Place& at, const char* key, int64_t low, int64_t high) {
  const auto it = object.find(key);
  if (it == object.end()) return 0;
  const Json& j = *it;
  const bool whole =
      j.is_number_integer() && (j.is_number_unsigned() ? j.get<uint64_t>() <= uint64_t(high)
                                                       : j.get<int64_t>() >= low && j.get<int64_t>() <= high);
  if (!whole) {
    Error(MemberPointer(at.pointer, key), false, at.who,
          "\"" + std::string(key) + "\" is " + Quoted(Written(j)) + ", not a whole number from " + std::to_string(low) +
              " to " + std::to_string(high));
    return 0;
  }
  return static_cast<int32_t>(j.is_number_unsigned() ? static_cast<int64_t>(j.get<uint64_t>()) : j.get<int64_t>());
}

std::string FormReader::Text(const Json& object, const Place& at, const char* key, std::string fallback) {
  const auto it = object.find(key);
  if (it == object.end()) return fallback;
  if (it->is_string()) return it->get<std::string>();
  Error(MemberPointer(at.pointer, key), false, at.who, "\"" + std::string(key) + "\" is not a string");
  return fallback;
}

// Calls read(key, value, pointer) for each member of the object's
// "properties", the form's and every control's alike.
template <class Reader>
void FormReader::ForEachProperty(const Json& object, const Place& at, Reader read) {
  const auto properties = object.find("properties");
  if (properties == object.end()) return;
  const std::string pointer = MemberPointer(at.pointer, "properties");
  if (!properties->is_object()) return Error(pointer, false, at.who, "\"properties\" is not an object");
  for (const auto& [key, value] : properties->items()) read(key, value, MemberPointer(pointer, key));
}

// ---------------------------------------------------------------------------
// The file and the form
// ---------------------------------------------------------------------------

FormFile FormReader::Read(const Json& root) {
  ReadFormat(root);
  WarnDuplicates();
  FormFile form;
  if (const auto schema = root.find("$schema"); schema != root.end() && schema->is_string())
    form.schema = schema->get<std::string>();
  std::set<std::string> misspelt;
  if (Require(root, {"", ""}, "form", kFileKeys, misspelt)) ReadForm(root["form"], form);
  WarnUnknownKeys(root, {"", ""}, kFileKeys, misspelt);
  form.controls = ReadControls(root, {"", ""}, "", 0);
  return form;
}

// What makes a file a form file at all: nothing else can be read without it.
void FormReader::ReadFormat(const Json& root) {
  if (!root.is_object()) Fatal("", "the file is not a JSON object");
  const auto format = root.find("format");
  if (format == root.end() || !format->is_string() || format->get<std::string>() != kFormFormat)
    Fatal(format == root.end() ? "" : "/format",
          "the file is not a Sheenframe form (its \"format\" is not \"sheenframe-form\")");
  const auto version = root.find("version");
  if (version == root.end() || !version->is_number_integer() || version->get<int64_t>() < 1)
    Fatal(version == root.end() ? "" : "/version", "the file has no \"version\" that is a whole number from 1");
  if (version->get<int64_t>() > kFormVersion)
    Fatal("/version", "the file has version " + version->dump() + ", newer than the version " +
                          std::to_string(kFormVersion) + " this program reads");
}

void FormReader::ReadForm(const Json& j, FormFile& form) {
  const Place at{"/form", "the form"};
  if (!j.is_object()) return Error(at.pointer, false, "", "\"form\" is not an object");
  std::set<std::string> misspelt;
  const bool wide = Require(j, at, "width", kFormKeys, misspelt);
  const bool sized = Require(j, at, "height", kFormKeys, misspelt) && wide;
  WarnUnknownKeys(j, at, kFormKeys, misspelt);
  form.name = Text(j, at, "name", form.name);
  form.width = Whole(j, at, "width", 0, kLongMax);
  form.height = Whole(j, at, "height", 0, kLongMax);
  if (sized) budget_.Form(form.width, form.height);
  // The first version's places of the form's properties.
  for (const auto& [key, name] : {std::pair("scaleMode", "ScaleMode"), std::pair("backColor", "BackColor")})
    if (const auto it = j.find(key); it != j.end())
      ReadFormProperty(*FindProperty(FormClass(), name), *it, MemberPointer(at.pointer, key), form);
  ForEachProperty(j, at, [&](const std::string& key, const Json& value, const std::string& here) {
    if (const PropertyFacts* p = FindProperty(FormClass(), key))
      ReadFormProperty(*p, value, here, form);
    else {
      Warn(here, true, at.who,
           "class Form has no property " + QuotedName(key) + DidYouMean(key, PersistedNames(FormClass())) + LeftOut());
      form.keptProperties.emplace_back(key, value.dump());
    }
  });
}

// A property of the form's table (ScaleMode null: a container without
// one); a value that does not fit leaves the form's own.
void FormReader::ReadFormProperty(const PropertyFacts& p, const Json& value, const std::string& pointer,
                                  FormFile& form) {
  const auto row = std::find_if(FormProperties().begin(), FormProperties().end(),
                                [&](const FormProperty& r) { return r.columns.name == p.name; });
  try {
    const Variant v = value.is_null() ? Variant::Null() : ReadValue(p, value);
    if (!v.IsNull()) CheckTaken(p, v, Written(value), "the form");
    row->put(form, v);
  } catch (const ValueError& e) {
    Warn(pointer, false, "the form", std::string(p.name) + ": " + e.what() + kLeftOut);
  } catch (const AutomationError& e) {
    Warn(pointer, false, "the form",
         std::string(p.name) + ": " + Quoted(Written(value)) + " raises error " + std::to_string(e.Number()) + " (" +
             e.Description() + ")" + kLeftOut);
  }
}

// ---------------------------------------------------------------------------
// Controls
// ---------------------------------------------------------------------------

std::vector<FormControl> FormReader::ReadControls(const Json& parent, const Place& container, const std::string& path,
                                                  int depth) {
  std::vector<FormControl> controls;
  const auto list = parent.find("controls");
  if (list == parent.end()) return controls;
  const std::string pointer = MemberPointer(container.pointer, "controls");
  if (!list->is_array()) {
    Error(pointer, false, container.who, "\"controls\" is not a list");
    return controls;
  }
  // The place of so deep a control would fill the message; the file is
  // named instead.
  if (depth >= kMaxFormNesting && !list->empty())
    Fatal(pointer, "the file nests controls more than " + std::to_string(kMaxFormNesting) + " containers deep");
  for (size_t i = 0; i < list->size(); ++i) {
    const Json& j = (*list)[i];
    const std::string name = j.is_object() && j.contains("name") && j["name"].is_string() ? j["name"] : "";
    controls.push_back(ReadControl(j, ElementPointer(pointer, i), ControlPath(path, name, i), depth));
  }
  return controls;
}

// A control whose class or position cannot be read is kept as its JSON and
// never made, once said; the reading goes on, to find what else is wrong.
FormControl FormReader::ReadControl(const Json& j, const std::string& pointer, const std::string& path, int depth) {
  const Place at{pointer, "control '" + path + "'"};
  FormControl control;
  control.kept = j.dump();
  if (!j.is_object()) {
    Error(pointer, false, at.who, "is not an object");
    return control;
  }
  std::set<std::string> misspelt;
  const bool classed = Require(j, at, "class", kControlKeys, misspelt);
  control.className = Text(j, at, "class", "");
  control.name = Text(j, at, "name", "");
  const ClassFacts* facts = ControlClass(control.className);
  // A control of a class this program does not know may be another's,
  // with keys of its own: it is kept as it is.
  if (!facts && classed && j["class"].is_string()) {
    const std::vector<std::string_view> classes = ControlClassNames();
    Warn(MemberPointer(pointer, "class"), false, at.who,
         "unknown control class " + QuotedName(control.className) + DidYouMean(control.className, classes) +
             " (the classes are " + Listed(classes) + ")" + LeftOut(", with any controls inside it"));
    return control;
  }
  bool placed = true;
  for (const char* key : {"left", "top", "width", "height"})
    placed = Require(j, at, key, kControlKeys, misspelt) && placed;
  WarnUnknownKeys(j, at, kControlKeys, misspelt);
  control.left = Whole(j, at, "left", kLongMin, kLongMax);
  control.top = Whole(j, at, "top", kLongMin, kLongMax);
  control.width = Whole(j, at, "width", 0, kLongMax);
  control.height = Whole(j, at, "height", 0, kLongMax);
  if (facts) {
    if (placed && findings_.Count(Kind::Error) == 0)
      budget_.Control(path, control.left, control.top, control.width, control.height,
                      IsLibraryControl(control.className));
    ReadProperties(j, *facts, at, control);
    control.kept.clear();
  }
  control.controls = ReadControls(j, at, path, depth + 1);
  return control;
}

void FormReader::ReadProperties(const Json& j, const ClassFacts& facts, const Place& at, FormControl& control) {
  std::string stylePointer;
  ForEachProperty(j, at, [&](const std::string& key, const Json& value, const std::string& here) {
    const PropertyFacts* p = FindProperty(facts, key);
    if (!p || !p->persisted) {
      const std::string what = p ? std::string(p->name) + " is not kept in form files"
                                 : "class " + std::string(facts.name) + " has no property " + QuotedName(key) +
                                       DidYouMean(key, PersistedNames(facts));
      Warn(here, true, at.who, what + LeftOut());
      control.keptProperties.emplace_back(key, value.dump());
      return;
    }
    try {
      const Variant v = ReadValue(*p, value);
      CheckTaken(*p, v, Written(value), "the control");
      control.properties.Store(std::string(p->name), v);
      NoteFace(*p, v, here, at.who);
      if (p->name == "Style") stylePointer = here;
    } catch (const ValueError& e) {
      Warn(here, false, at.who, std::string(p->name) + ": " + e.what() + LeftOut());
      control.keptProperties.emplace_back(p->name, value.dump());
    }
  });
  // A panel whose Style is sfsGradient with two colours that draw the same
  // shows one colour: worth a note, though nothing is wrong with the file.
  if (!stylePointer.empty())
    if (const std::optional<std::string> note = OneColorGradient(facts, control.properties))
      findings_.Add(Kind::Note, stylePointer, false, at.who, *note);
}

// A font whose face is not installed (nor one of the classic names with a
// stand-in of their kind) draws in another face, which the warning names,
// once for each name in the file; the value is kept as it is.
void FormReader::NoteFace(const PropertyFacts& p, const Variant& v, const std::string& pointer, std::string_view who) {
  if (p.spelling.Kind() != ValueKind::Font || !v.IsObject()) return;
  const Ref<FontObject> font = v.ToObjectOf<FontObject>();
  if (!font) return;
  const std::string name = font->get_Name();
  const std::optional<std::string> notice = FaceNotice(name);
  if (notice && facesNoted_.insert(LowerCased(name)).second)
    Warn(pointer, false, who, std::string(p.name) + ": " + *notice);
}

// A value read from its spelling, in the type form files keep the property
// as (BackStyle's members are Integers, a colour is a Long).
Variant InFileType(const PropertyFacts& p, const Variant& v, std::string_view written) {
  try {
    if (p.spelling.Kind() == ValueKind::Color) return Variant(v.ToOleColor());
    switch (p.fileType) {
      case VarType::Boolean: return Variant(v.ToBool());
      case VarType::Integer: return Variant(v.ToInteger());
      case VarType::Long: return Variant(v.ToLong());
      case VarType::Single: return Variant(v.ToSingle());
      case VarType::Double: return Variant(v.ToDouble());
      case VarType::String: return Variant(v.ToString());
      default: return v;
    }
  } catch (const AutomationError&) {
    throw ValueError(std::string(written) + " is not " + ExpectedSpelling(p.spelling));
  }
}

// A value as the codec reads it (a string by its spelling, {"file": PATH}
// for a picture, JSON's own types, the typed objects of a save); text, and a
// plain whole number for a property kept as an Integer, take the type form
// files keep the property as, while a typed value keeps its own, so that a
// save writes it back as it was.
Variant FormReader::ReadValue(const PropertyFacts& p, const Json& value) {
  Variant v = ValueFromJson(p.spelling, value, PictureSource{reading_.pictureFolder, &pictures_, reading_.pictureRoot});
  const bool spelled = value.is_string() && p.spelling.Kind() != ValueKind::String;
  if (spelled || (value.is_number_integer() && p.fileType == VarType::Integer)) return InFileType(p, v, value.dump());
  return v;
}

}  // namespace

FormFile FormFromJson(std::string_view text, std::string_view sourceName, std::ostream& warnings,
                      const FormReading& reading) {
  Json root;
  JsonPositions positions;
  if (const std::optional<JsonParseError> error = ParseJsonWithPositions(text, root, positions)) {
    FormFindings findings(sourceName, nullptr);
    findings.AddAt(Kind::Error, positions.PositionOf(error->offset), "", error->problem);
    throw FormFileError(Printable(sourceName) + ": " + findings.Counted(), findings.Lines(true, true, false));
  }
  FormBudget own{std::string(sourceName)};
  FormReader reader(sourceName, reading, reading.budget ? *reading.budget : own, positions);
  FormFile form;
  try {
    form = reader.Read(root);
  } catch (const Stop&) {
    // Said as an error, which the findings hold.
  }
  const FormFindings& found = reader.Findings();
  if (found.Count(Kind::Error) > 0)
    throw FormFileError(Printable(sourceName) + ": " + found.Counted(), found.Lines(true, true, false));
  warnings << found.Lines(false, true, false);
  if (reading.notes) *reading.notes << found.Lines(false, false, true);
  return form;
}

}  // namespace sf::app
