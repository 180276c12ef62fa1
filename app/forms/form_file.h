// Forms as files: the host program saves a form, its controls' positions
// and every control's property bag as JSON, and loads them back.
//
//   {
//     "$schema": "file:///usr/local/share/sheenframe/sheenframe-form.schema.json",
//     "format": "sheenframe-form",
//     "version": 2,
//     "form": {"name": "Form1", "width": 320, "height": 240,
//              "properties": {"ScaleMode": "vbTwips", "BackColor": "system:ButtonFace"}},
//     "controls": [
//       {"class": "Sheenframe", "name": "Sheenframe1",
//        "left": 8, "top": 8, "width": 82, "height": 34,
//        "properties": {"Caption": "Sheenframe1", "Style": "sfsGradient", ...},
//        "controls": [ ...controls placed inside this one... ]}
//     ]
//   }
//
// Sizes and positions are in pixels. The form's ScaleMode is null for a
// container that has no ScaleMode property; version 1 files, which keep
// "scaleMode" and "backColor" beside the form's size, still load.
// "properties" and "controls" may be left out when empty.
//
// A save writes values readably by default, as the value codec writes them
// (value_codec.h: members by name, colours as #RRGGBB or system:Name), where
// the value has the type the reader gives that spelling back; a typed save,
// and the readable one for any other value, writes the automation type that
// WriteProperties gave it.
// A property value keeps the automation type that WriteProperties gave it.
// The common types are written plainly, the rest as tagged objects:
//
//   true / false                 Boolean
//   "text"                       String
//   null                         Nothing (an object variable set to no object)
//   7, -2147483633               Long: a whole number written without a
//                                decimal point, within the Long range
//   0.0, 2.5, 1e+300             Double: a number with a decimal point or an
//                                exponent (and a whole number beyond Long)
//   {"type": "integer", "value": 3}       Integer (16-bit)
//   {"type": "single", "value": 0.5}      Single
//   {"type": "currency", "value": "8.25"} Currency, exact to four decimals
//   {"type": "double", "value": "NaN"}    "NaN", "Inf" and "-Inf" stand for
//                                         the numbers JSON cannot write; the
//                                         tags "single" and "double" take them
//   {"type": "long", "value": 7}          the tagged spellings of the plain
//   {"type": "boolean", "value": true}    forms, also read
//   {"type": "string", "value": "x"}
//   {"type": "empty"}                     Empty
//   {"type": "font", "name": "MS Sans Serif", "size": 8.25, "bold": false,
//    "italic": false, "underline": false, "strikethrough": false}
//                                a font object; "weight" and "charset" are
//                                added when they say more than "bold" and
//                                the default character set
//   {"type": "picture", "format": "bmp", "data": "Qk0..."}
//                                a picture: its original BMP or ICO file,
//                                base64 encoded ("format" "bmp" or "ico")
//   {"type": "picture", "empty": true}    the empty picture (LoadPicture())
//
// Loading is forgiving where a form designer would be: a property value of
// the wrong type is kept as that value, so that only the control's reading
// of that one property fails; a property the control's class does not have,
// a control of an unknown class (with the controls inside it), and a value
// that cannot be made at all (an unknown tag, a corrupt picture) are left
// out of the running form with a warning, and kept as they were in the file
// for a save. What keeps the file from being a form (a key it must have, a
// position that is not a whole number, text that is not JSON) is an error:
// the whole file is read and the form refused with every error and
// warning found (form_findings.h); so is a form beyond the host's limits
// (form_limits.h), as it is read, before what goes beyond them is made.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/forms/host_files.h"
#include "platform/base/color.h"
#include "platform/runtime/property_bag.h"

namespace sf::app {

struct FormControl {
  std::string className = "Sheenframe";
  std::string name;
  int32_t left = 0;  // pixels, in the container
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
  runtime::PropertyBag properties;
  std::vector<FormControl> controls;  // placed inside this control
  // What the reader could not make, kept as the JSON it was so that saving
  // the form loses nothing: a control of an unknown class (with the
  // controls inside it) is kept whole here, and is never made; it has no
  // other fields.
  std::string kept;
  // Properties its class does not have and values that could not be made,
  // as name and JSON text. A save writes them after the properties the
  // control writes itself, unless it writes one of the same name.
  std::vector<std::pair<std::string, std::string>> keptProperties;
};

struct FormFile {
  std::string name = "Form1";
  int32_t width = 0;  // pixels
  int32_t height = 0;
  // nullopt: a container without a ScaleMode property.
  std::optional<int16_t> scaleMode = int16_t{1};
  OleColor backColor{0x8000000F};
  std::vector<FormControl> controls;
  // The file's "$schema", kept for a save.
  std::string schema;
  // Form properties the reader does not know, as name and JSON text, kept
  // for a save, which writes them after the form's own.
  std::vector<std::pair<std::string, std::string>> keptProperties;
};

// How deep controls may nest in a form file: far more than any form needs,
// and few enough that reading, placing and composing a form, which recurse
// into containers, stay within the stack.
inline constexpr int kMaxFormNesting = 256;

inline constexpr std::string_view kFormFormat = "sheenframe-form";
// Version 2 keeps the form's ScaleMode and BackColor among its
// "properties"; version 1 files, which have them as "scaleMode" and
// "backColor" beside its size, still load.
inline constexpr int kFormVersion = 2;

// Why a form could not be saved or loaded. A form file that does not read
// carries, beside the count of what was found ("form.json: 2 errors, 1
// warning"), every error and warning found, a line each, in the file's order
// (the form's JSON syntax error alone, for a file that is not JSON).
class FormFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  FormFileError(const std::string& what, std::string findings)
      : std::runtime_error(what), findings_(std::move(findings)) {}

  const std::string& Findings() const { return findings_; }
  // The findings, then the message: all a person needs to hear.
  std::string Report() const { return findings_ + what(); }

 private:
  std::string findings_;
};

// How a save writes property values. Readable (the default): enumeration
// members by name, colours as #RRGGBB or system:Name, numbers plainly, and
// the "$schema" the form names, or else the installed schema of form files.
// Typed: each value as the JSON of its automation type, exactly as the
// control wrote it. Either reads back to the same values.
enum class FormSpelling : uint8_t { Readable, Typed };

// The form as JSON text. Throws FormFileError for a value that a form file
// cannot carry (a picture made in memory, with no file behind it; text that
// is not UTF-8; a value type the property bag does not store).
std::string FormToJson(const FormFile& form, FormSpelling spelling = FormSpelling::Readable);

// Where the schema of form files is installed beside the program (its
// share/sheenframe folder, beside its bin/ and lib/), as a file: URI, which
// a readable save names as "$schema"; empty where it is not.
std::string InstalledSchemaUri();

class FormBudget;

// How a form file is read, beside its text.
struct FormReading {
  // What the form costs is charged to budget (form_limits.h), or to a
  // budget of its own.
  FormBudget* budget = nullptr;
  // Pictures named by file are found from pictureFolder (the current folder
  // when empty), and must lie inside pictureRoot when it is given
  // (PictureSource).
  std::filesystem::path pictureFolder;
  std::filesystem::path pictureRoot;
  // Receives a line per thing worth knowing of a form that reads well (a
  // gradient of one colour), when given.
  std::ostream* notes = nullptr;
  // Whether what is read will be saved again (panel --load with --save, the
  // designer): a warning of what is left out says that the save keeps it.
  bool saves = false;

  static FormReading WithBudget(FormBudget* budget) {
    FormReading r;
    r.budget = budget;
    return r;
  }
  static FormReading WithNotes(std::ostream* notes) {
    FormReading r;
    r.notes = notes;
    return r;
  }
  static FormReading Saving(bool saves) {
    FormReading r;
    r.saves = saves;
    return r;
  }
};

// The form that the JSON text describes. sourceName names the text in
// messages; warnings receives one line per thing left out or worth a
// warning (a font face that is not installed), with its line and column,
// in the file's order. Throws FormFileError with every error and warning
// when the file has an error (what keeps it from being a form: a key it
// must have, a value of the wrong kind where the form's structure is, text
// that is not JSON), or FormLimitError for a form beyond a limit.
FormFile FormFromJson(std::string_view text, std::string_view sourceName, std::ostream& warnings,
                      const FormReading& reading = {});

// Writes the form file by the rules of host_files.h: a temporary file in
// the target's folder, which must exist, renamed into place,
// so that a failed save leaves any previous file as it was; "-" writes it
// to standardOutput.
void SaveForm(const std::string& path, const FormFile& form, const OutputOptions& options = {},
              std::ostream* standardOutput = nullptr, FormSpelling spelling = FormSpelling::Readable);

// Reads the form file ("-": standard input) by the rules of host_files.h;
// its pictures are found from its folder (and must lie inside
// reading.pictureRoot when it is given).
FormFile LoadForm(const std::string& path, std::ostream& warnings, FormReading reading = {});

// The first control of the class at the top level of the form, or null.
const FormControl* FindFirstControl(const FormFile& form, std::string_view className);
FormControl* FindFirstControl(FormFile& form, std::string_view className);

}  // namespace sf::app
