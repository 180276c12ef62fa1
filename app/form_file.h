// Forms as files: the host program saves a form, its controls' positions
// and every control's property bag as JSON, and loads them back.
//
//   {
//     "format": "sheenframe-form",
//     "version": 1,
//     "form": {"name": "Form1", "width": 320, "height": 240,
//              "scaleMode": 1, "backColor": -2147483633},
//     "controls": [
//       {"class": "Sheenframe", "name": "Sheenframe1",
//        "left": 8, "top": 8, "width": 82, "height": 34,
//        "properties": {"Caption": "Sheenframe1", "Style": 1, ...},
//        "controls": [ ...controls placed inside this one... ]}
//     ]
//   }
//
// Sizes and positions are in pixels. "scaleMode" is the form's ScaleMode,
// or null for a container that has no ScaleMode property; "backColor" is
// an OLE_COLOR written as a Long, as automation passes it. "properties" and
// "controls" may be left out when empty.
//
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
// for a save. What is not a form file at all is refused, and so is a form
// beyond the host's limits (form_limits.h), as it is read, before what
// goes beyond them is made.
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

#include "app/host_files.h"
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

// Beside the library's controls a form may hold the container's own simple
// controls, which draw themselves when the form composes: a label (its
// caption in a font and colour, on its BackColor or, with BackStyle 0,
// see-through) and a box (a rectangle filled with FillColor). Their
// properties are the values the container keeps for them.
struct ContainerControlClass {
  std::string_view name;
  std::span<const std::string_view> properties;
};
inline constexpr std::string_view kLabelClass = "Label";
// The form itself, for the description of its properties.
inline constexpr std::string_view kFormClass = "Form";
inline constexpr std::string_view kBoxClass = "Box";
inline constexpr std::string_view kLabelProperties[] = {"Caption", "ForeColor", "BackColor", "BackStyle", "Font"};
inline constexpr std::string_view kBoxProperties[] = {"FillColor"};
// A box without a FillColor is black.
inline constexpr uint32_t kBoxFillColor = 0x00000000;
inline constexpr ContainerControlClass kContainerControlClasses[] = {{kLabelClass, kLabelProperties},
                                                                     {kBoxClass, kBoxProperties}};

// How deep controls may nest in a form file: far more than any form needs,
// and few enough that reading, placing and composing a form, which recurse
// into containers, stay within the stack.
inline constexpr int kMaxFormNesting = 256;

inline constexpr std::string_view kFormFormat = "sheenframe-form";
// Version 2 keeps the form's ScaleMode and BackColor among its
// "properties"; version 1 files, which have them as "scaleMode" and
// "backColor" beside its size, still load.
inline constexpr int kFormVersion = 2;

// Why a form could not be saved or loaded; the message names the file and,
// for a file that is not valid JSON, the line and column.
class FormFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// How a save writes property values. Typed: each value as the JSON of its
// automation type, exactly as the control wrote it (the default). Readable:
// enumeration members by name, colours as #RRGGBB or system:Name, numbers
// plainly. Either reads back to the same values.
enum class FormSpelling : uint8_t { Typed, Readable };

// The form as JSON text. Throws FormFileError for a value that a form file
// cannot carry (a picture made in memory, with no file behind it; text that
// is not UTF-8; a value type the property bag does not store).
std::string FormToJson(const FormFile& form, FormSpelling spelling = FormSpelling::Typed);

class FormBudget;

// The form that the JSON text describes. sourceName names the text in
// messages; warnings receives one line per thing left out or worth a
// warning (a font face that is not installed), with its line and column,
// and notes, when given, one line per thing worth knowing of a form that
// reads well (a gradient of one colour). What the form costs is charged to
// budget (form_limits.h), or to a budget of its own. Pictures named by file
// are found from pictureFolder (the current folder when empty), and must
// lie inside pictureRoot when it is given (PictureSource). Throws
// FormFileError, or FormLimitError for a form beyond a limit.
FormFile FormFromJson(std::string_view text, std::string_view sourceName, std::ostream& warnings,
                      FormBudget* budget = nullptr, const std::filesystem::path& pictureFolder = {},
                      const std::filesystem::path& pictureRoot = {}, std::ostream* notes = nullptr);

// Writes the form file by the rules of host_files.h: a temporary file in
// the target's folder, which must exist, renamed into place,
// so that a failed save leaves any previous file as it was; "-" writes it
// to standardOutput.
void SaveForm(const std::string& path, const FormFile& form, const OutputOptions& options = {},
              std::ostream* standardOutput = nullptr, FormSpelling spelling = FormSpelling::Typed);

// Reads the form file ("-": standard input) by the rules of host_files.h;
// the pictures it names by file lie beside it (inside pictureRoot when it
// is given); notes as FormFromJson's.
FormFile LoadForm(const std::string& path, std::ostream& warnings, FormBudget* budget = nullptr,
                  const std::filesystem::path& pictureRoot = {}, std::ostream* notes = nullptr);

// The first control of the class at the top level of the form, or null.
const FormControl* FindFirstControl(const FormFile& form, std::string_view className);
FormControl* FindFirstControl(FormFile& form, std::string_view className);

}  // namespace sf::app
