// Reading form files: the JSON with the places of its values, the form, its
// controls and their properties, each value read by its property's spelling
// (names, #RRGGBB, system colours, pictures by file) or as the typed JSON a
// save writes, and a warning with its line and column for whatever the
// reader leaves out.
#include <algorithm>
#include <filesystem>
#include <limits>
#include <ostream>
#include <set>

#include "app/form_advice.h"
#include "app/form_file.h"
#include "app/form_json_values.h"
#include "app/form_limits.h"
#include "app/json_positions.h"
#include "app/nearest_name.h"
#include "app/property_catalog.h"
#include "app/property_values.h"
#include "app/text_values.h"
#include "platform/base/automation_error.h"
#include "platform/base/text_compare.h"
#include "platform/ole/font_object.h"
#include "typelib/type_library.h"

namespace sf::app {

namespace {

using form_json::Json;
using form_json::ValueProblem;

// The keys each object of a form file may have. The form's "scaleMode" and
// "backColor" are the first version's places of its properties, still read.
constexpr std::string_view kFileKeys[] = {"$schema", "format", "version", "form", "controls"};
constexpr std::string_view kFormKeys[] = {"name", "width", "height", "properties", "scaleMode", "backColor"};
constexpr std::string_view kControlKeys[] = {"class", "name",   "left",       "top",
                                             "width", "height", "properties", "controls"};

constexpr std::string_view kKeptForSave = ": left out (a save keeps it as it is)";
// How much of a control's path a warning shows.
constexpr size_t kShownWho = 80;

// A value as the file gives it, for messages.
std::string Written(const Json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

// Where the reader is: the JSON pointer of the object, how a failure names
// it ("controls[0]"), and how a warning names the control ("Toolbar.Save").
struct Place {
  std::string pointer;
  std::string where;
  std::string who;
};

class FormReader {
 public:
  FormReader(std::string_view source, std::ostream& warnings, std::ostream* notes, FormBudget& budget,
             const JsonPositions& positions, std::filesystem::path pictureFolder, std::filesystem::path pictureRoot)
      : source_(Printable(source)),
        warnings_(warnings),
        notes_(notes),
        budget_(budget),
        positions_(positions),
        pictures_(budget),
        pictureFolder_(std::move(pictureFolder)),
        pictureRoot_(std::move(pictureRoot)) {}

  FormFile Read(const Json& root) {
    if (!root.is_object()) Fail("the file", "is not a JSON object");
    const auto format = root.find("format");
    if (format == root.end() || !format->is_string() || format->get<std::string>() != kFormFormat)
      Fail("the file", "is not a Sheenframe form (its \"format\" is not \"sheenframe-form\")");
    const int32_t version = Whole(root, "version", "the file", 1, std::numeric_limits<int32_t>::max());
    if (version > kFormVersion)
      Fail("the file", "has version " + std::to_string(version) + ", newer than the version " +
                           std::to_string(kFormVersion) + " this program reads");
    WarnDuplicates();
    WarnUnknownKeys(root, {"", "the file", "the file"}, kFileKeys);
    FormFile form;
    if (const auto schema = root.find("$schema"); schema != root.end() && schema->is_string())
      form.schema = schema->get<std::string>();
    ReadForm(Member(root, "form", "the file"), form);
    form.controls = ReadControls(root, {"", "controls", ""});
    return form;
  }

 private:
  [[noreturn]] void Fail(std::string_view where, std::string_view what) const {
    throw FormFileError(source_ + ": " + Printable(where) + ' ' + Printable(what));
  }

  // "form.json:12:34: warning: Toolbar.Save: ...", at the key or the value
  // of the member that pointer names.
  void Warn(const std::string& pointer, bool atKey, std::string_view who, std::string_view what) const {
    Say(warnings_, "warning", pointer, atKey, who, what);
  }
  // The same as a note, for whoever asked for notes: what is worth knowing
  // of a form that reads well.
  void Note(const std::string& pointer, std::string_view who, std::string_view what) const {
    if (notes_) Say(*notes_, "note", pointer, false, who, what);
  }
  void Say(std::ostream& to, std::string_view kind, const std::string& pointer, bool atKey, std::string_view who,
           std::string_view what) const {
    const std::optional<TextPosition> at = atKey ? positions_.Key(pointer) : positions_.Value(pointer);
    to << source_;
    if (at) to << ':' << at->line << ':' << at->column;
    to << ": " << kind << ": " << Shortened(who, kShownWho) << ": " << Printable(what) << '\n';
  }

  // Keys given twice, wherever they are: the last value is the one read.
  void WarnDuplicates() const {
    for (const DuplicateKey& d : positions_.Duplicates()) {
      const TextPosition first = positions_.PositionOf(d.first);
      const TextPosition second = positions_.PositionOf(d.second);
      warnings_ << source_ << ':' << second.line << ':' << second.column << ": warning: the key " << QuotedName(d.key)
                << " is given twice (first at " << first.line << ':' << first.column
                << "): the last value is the one read\n";
    }
  }

  void WarnUnknownKeys(const Json& object, const Place& at, std::span<const std::string_view> known) const {
    for (const auto& [key, value] : object.items()) {
      if (std::find(known.begin(), known.end(), key) != known.end()) continue;
      Warn(MemberPointer(at.pointer, key), true, at.who,
           "unknown key " + QuotedName(key) + DidYouMean(key, known) + ": left out");
    }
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

  // Calls read(key, value, pointer) for each member of the object's
  // "properties", the form's and every control's alike.
  template <class Read>
  void ForEachProperty(const Json& object, const Place& at, Read read) const {
    const auto properties = object.find("properties");
    if (properties == object.end()) return;
    if (!properties->is_object()) Fail(at.where, "has \"properties\" that are not an object");
    const std::string pointer = MemberPointer(at.pointer, "properties");
    for (const auto& [key, value] : properties->items()) read(key, value, MemberPointer(pointer, key));
  }

  void NoteFace(const PropertyFacts& p, const Variant& v, const std::string& pointer, std::string_view who);
  void NoteOneColorGradient(const ClassFacts& facts, const FormControl& control, const std::string& stylePointer,
                            std::string_view who) const;
  void ReadForm(const Json& j, FormFile& form);
  void ReadFormProperty(const PropertyFacts& p, const Json& value, const std::string& pointer, FormFile& form);
  std::vector<FormControl> ReadControls(const Json& parent, const Place& container, int depth = 0);
  FormControl ReadControl(const Json& j, const Place& at, const std::string& containerPath, size_t index, int depth);
  void ReadProperties(const Json& j, const ClassFacts& facts, const Place& at, FormControl& control);
  Variant ReadValue(const PropertyFacts& p, const Json& value);

  std::string source_;
  std::ostream& warnings_;
  std::ostream* notes_;
  FormBudget& budget_;
  const JsonPositions& positions_;
  PictureStore pictures_;
  std::filesystem::path pictureFolder_;
  std::filesystem::path pictureRoot_;
  // The face names already warned of, in lower case.
  std::set<std::string> facesNoted_;
};

// A font whose face is not installed (nor one of the classic names with a
// stand-in of their kind) draws in another face, which the warning names,
// once for each name in the file; the value is kept as it is.
void FormReader::NoteFace(const PropertyFacts& p, const Variant& v, const std::string& pointer, std::string_view who) {
  if (p.spelling.vt != typelib::Vt::Font || !v.IsObject()) return;
  const Ref<FontObject> font = v.ToObjectOf<FontObject>();
  if (!font) return;
  const std::string name = font->get_Name();
  const std::optional<std::string> notice = FaceNotice(name);
  if (notice && facesNoted_.insert(LowerCased(name)).second)
    Warn(pointer, false, who, std::string(p.name) + ": " + *notice);
}

// A panel whose Style is sfsGradient with two colours that draw the same
// shows one colour: worth a note, though nothing is wrong with the file.
void FormReader::NoteOneColorGradient(const ClassFacts& facts, const FormControl& control,
                                      const std::string& stylePointer, std::string_view who) const {
  if (const std::optional<std::string> note = OneColorGradient(facts, control.properties))
    Note(stylePointer, who, *note);
}

void FormReader::ReadForm(const Json& j, FormFile& form) {
  if (!j.is_object()) Fail("\"form\"", "is not an object");
  const Place at{"/form", "\"form\"", "the form"};
  WarnUnknownKeys(j, at, kFormKeys);
  form.name = Text(j, "name", at.where, form.name);
  form.width = Whole(j, "width", at.where, 0, std::numeric_limits<int32_t>::max());
  form.height = Whole(j, "height", at.where, 0, std::numeric_limits<int32_t>::max());
  budget_.Form(form.width, form.height);
  if (const auto scale = j.find("scaleMode"); scale != j.end())
    form.scaleMode =
        scale->is_null()
            ? std::nullopt
            : std::optional<int16_t>(static_cast<int16_t>(Whole(j, "scaleMode", at.where, INT16_MIN, INT16_MAX)));
  // A colour may be written as a Long or as its unsigned value.
  if (j.contains("backColor"))
    form.backColor = OleColor(static_cast<uint32_t>(Whole(j, "backColor", at.where, INT32_MIN, UINT32_MAX)));
  ForEachProperty(j, at, [&](const std::string& key, const Json& value, const std::string& here) {
    if (const PropertyFacts* p = FindProperty(FormClass(), key))
      ReadFormProperty(*p, value, here, form);
    else {
      Warn(here, true, at.who,
           "class Form has no property " + QuotedName(key) + DidYouMean(key, PersistedNames(FormClass())) +
               std::string(kKeptForSave));
      form.keptProperties.emplace_back(key, value.dump());
    }
  });
}

// ScaleMode (null: a container without one) and BackColor; a value that
// does not fit leaves the form's own.
void FormReader::ReadFormProperty(const PropertyFacts& p, const Json& value, const std::string& pointer,
                                  FormFile& form) {
  if (p.name == "ScaleMode" && value.is_null()) {
    form.scaleMode.reset();
    return;
  }
  try {
    const Variant v = ReadValue(p, value);
    CheckTaken(p, v, Written(value), "the form");
    if (p.name == "ScaleMode")
      form.scaleMode = v.ToInteger();
    else
      form.backColor = v.ToOleColor();
  } catch (const ValueError& e) {
    Warn(pointer, false, "the form", std::string(p.name) + ": " + e.what() + ": left out");
  } catch (const ValueProblem& e) {
    Warn(pointer, false, "the form", std::string(p.name) + ": " + e.what() + ": left out");
  } catch (const AutomationError& e) {
    Warn(pointer, false, "the form", std::string(p.name) + ": " + e.Description() + ": left out");
  }
}

std::vector<FormControl> FormReader::ReadControls(const Json& parent, const Place& container, int depth) {
  std::vector<FormControl> controls;
  const auto list = parent.find("controls");
  if (list == parent.end()) return controls;
  if (!list->is_array()) Fail(container.where, "is not a list");
  const std::string pointer = MemberPointer(container.pointer, "controls");
  for (size_t i = 0; i < list->size(); ++i) {
    const Place at{ElementPointer(pointer, i), container.where + '[' + std::to_string(i) + ']', {}};
    // The place of so deep a control would fill the message; the file is
    // named instead.
    if (depth >= kMaxFormNesting)
      Fail("the file", "nests controls more than " + std::to_string(kMaxFormNesting) + " containers deep");
    controls.push_back(ReadControl((*list)[i], at, container.who, i, depth));
  }
  return controls;
}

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

bool IsLibraryControl(std::string_view name) {
  return std::any_of(typelib::Library().classes.begin(), typelib::Library().classes.end(),
                     [&](const typelib::CoClassInfo& c) { return c.control && c.name == name; });
}

FormControl FormReader::ReadControl(const Json& j, const Place& at, const std::string& containerPath, size_t index,
                                    int depth) {
  if (!j.is_object()) Fail(at.where, "is not an object");
  FormControl control;
  const Json& className = Member(j, "class", at.where);
  if (!className.is_string()) Fail(at.where, "has a \"class\" that is not a string");
  control.className = className.get<std::string>();
  control.name = Text(j, "name", at.where, "");
  const std::string path = ControlPath(containerPath, control.name, index);
  const ClassFacts* facts = ControlClass(control.className);
  if (!facts) {
    Warn(MemberPointer(at.pointer, "class"), false, path,
         "unknown control class " + QuotedName(control.className) + DidYouMean(control.className, ControlClassNames()) +
             ": left out, with any controls inside it (a save keeps it as it is)");
    control.kept = j.dump();
    return control;
  }
  const Place here{at.pointer, at.where, path};
  WarnUnknownKeys(j, here, kControlKeys);
  control.left = Whole(j, "left", at.where, INT32_MIN, INT32_MAX);
  control.top = Whole(j, "top", at.where, INT32_MIN, INT32_MAX);
  control.width = Whole(j, "width", at.where, 0, INT32_MAX);
  control.height = Whole(j, "height", at.where, 0, INT32_MAX);
  budget_.Control(path, control.left, control.top, control.width, control.height, IsLibraryControl(control.className));
  ReadProperties(j, *facts, here, control);
  control.controls = ReadControls(j, {at.pointer, at.where + ".controls", path}, depth + 1);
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
      Warn(here, true, at.who, what + std::string(kKeptForSave));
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
      Warn(here, false, at.who, std::string(p->name) + ": " + e.what() + std::string(kKeptForSave));
      control.keptProperties.emplace_back(p->name, value.dump());
    } catch (const ValueProblem& e) {
      Warn(here, false, at.who, "property " + QuotedName(key) + ": " + e.what() + std::string(kKeptForSave));
      control.keptProperties.emplace_back(p->name, value.dump());
    }
  });
  if (!stylePointer.empty()) NoteOneColorGradient(facts, control, stylePointer, at.who);
}

// A value read from its spelling, in the type form files keep the property
// as (BackStyle's members are Integers, a colour is a Long).
Variant InFileType(const PropertyFacts& p, const Variant& v, std::string_view written) {
  try {
    if (p.spelling.vt == typelib::Vt::OleColor) return Variant(v.ToOleColor());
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

// A value by its spelling (a string for any property that is not a string,
// {"file": PATH} for a picture), which takes the type form files keep the
// property as; or as the JSON a save writes, which keeps its own type, so
// that a save writes it back as it was; or a plain whole number for an
// Integer property.
Variant FormReader::ReadValue(const PropertyFacts& p, const Json& value) {
  const PictureSource source{pictureFolder_, &pictures_, pictureRoot_};
  if (value.is_string() && p.spelling.vt != typelib::Vt::Str)
    return InFileType(p, ParseValue(p.spelling, value.get<std::string>(), source), value.dump());
  if (value.is_object() && value.contains("file") && p.spelling.vt == typelib::Vt::Picture) {
    const Json& file = value["file"];
    if (!file.is_string() || value.size() != 1) throw ValueError("a picture file is {\"file\": \"PATH\"} alone");
    return ParseValue(p.spelling, file.get<std::string>(), source);
  }
  // A whole number, which JSON cannot type, for a property kept as an
  // Integer is one (a readable save writes them so).
  if (value.is_number_integer() && p.fileType == VarType::Integer)
    return InFileType(p, form_json::ValueFromJson(value), value.dump());
  return form_json::ValueFromJson(value, &pictures_);
}

}  // namespace

FormFile FormFromJson(std::string_view text, std::string_view sourceName, std::ostream& warnings, FormBudget* budget,
                      const std::filesystem::path& pictureFolder, const std::filesystem::path& pictureRoot,
                      std::ostream* notes) {
  Json root;
  JsonPositions positions;
  if (const std::optional<JsonParseError> error = ParseJsonWithPositions(text, root, positions)) {
    const TextPosition at = positions.PositionOf(error->offset);
    throw FormFileError(Printable(sourceName) + ": line " + std::to_string(at.line) + ", column " +
                        std::to_string(at.column) + ": " + Printable(error->problem));
  }
  FormBudget own{std::string(sourceName)};
  return FormReader(sourceName, warnings, notes, budget ? *budget : own, positions, pictureFolder, pictureRoot)
      .Read(root);
}

}  // namespace sf::app
