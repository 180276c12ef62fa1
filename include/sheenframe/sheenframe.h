// Sheenframe for hosts: forms of Sheenframe panels (and the container's own
// labels and boxes) loaded from form files, made anew, changed by name and
// saved; drawn into RGBA pixels or PNG files. Link Sheenframe::sheenframe
// (CMake) or the package sheenframe (pkg-config).
//
//   sheenframe::Form form = sheenframe::Form::Load("examples/toolbar.json");
//   sheenframe::Control save = form.Find("Save");
//   save.Set("Style", sheenframe::sfsGradient);       // typed
//   save.Set("GradientColor1", "#FF8000");            // or as text, in any spelling
//   save.Set("GradientColor2", sheenframe::Color::FromRgb(0, 128, 255));
//   sheenframe::Image picture = form.Render();        // picture.rgba: 4 bytes a pixel
//   form.WritePng("toolbar.png");
//   form.Save("toolbar.json");
//
// Values are read and written as the program reads and writes them (its
// manual's "Property values", docs/command-line.md): a text value is read by the property's own
// type ("sfsGradient", "Gradient", "#FF8000", "orange", "system:ButtonFace",
// "True", "Arial,10,bold"), so that Set(name, "...") takes what a form
// file or the command line would take. Everything that fails throws
// sheenframe::Error, with the automation error's number and description
// where the control or the run time raised one.
//
// The form runs as a loaded form runs (the ambient UserMode is True); the
// controls come from the in-process server libsheenframe.so, found beside
// this library (or where SHEENFRAME_SERVER names it). All calls belong to
// the thread that made the form.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "sheenframe/version.h"
#include "typelib/enumerations.h"

#define SHEENFRAME_API __attribute__((visibility("default")))

namespace sheenframe {

// The library's enumerations as C++ enumerations, their members by the type
// library's names: sheenframe::sfsGradient, sheenframe::gtElliptical, ...
#define SHEENFRAME_USE_ENUMERATION(Name, Help, Members) \
  using ::sf::Name;                                     \
  using enum ::sf::Name;
SF_LIBRARY_ENUMERATIONS(SHEENFRAME_USE_ENUMERATION)
#undef SHEENFRAME_USE_ENUMERATION

inline constexpr std::string_view kVersion = SHEENFRAME_VERSION;

// What went wrong: the number and description of the automation error a
// control or the run time raised ("380", "Invalid property value"), or 0
// and what is wrong with a file or a value (a form file's errors, each at
// its line and column; "'oragne' is not a colour ... (did you mean
// orange?)").
class SHEENFRAME_API Error : public std::runtime_error {
 public:
  Error(int32_t number, const std::string& description);
  int32_t Number() const noexcept { return number_; }
  const std::string& Description() const noexcept { return description_; }

 private:
  int32_t number_;
  std::string description_;
};

// A colour as the controls take one, an OLE_COLOR: an RGB colour, or one of
// the system's colours by its index (ButtonFace is 15), which the controls
// resolve when they draw.
class SHEENFRAME_API Color {
 public:
  constexpr Color() = default;
  static constexpr Color FromRgb(uint8_t red, uint8_t green, uint8_t blue) {
    return Color(uint32_t{red} | uint32_t{green} << 8 | uint32_t{blue} << 16);
  }
  // The OLE_COLOR itself: 0x00BBGGRR, blue in the high byte of the three.
  static constexpr Color FromOleColor(uint32_t value) { return Color(value); }
  // "#RRGGBB" or "#RGB"; Error for any other text.
  static Color FromHex(std::string_view text);
  // Any spelling of a colour: #RRGGBB, #RGB, a CSS name, system:Name or
  // Name, rgb(R, G, B), 0x00BBGGRR or &H00BBGGRR&.
  static Color Parse(std::string_view text);
  // The system colour of that name ("ButtonFace").
  static Color System(std::string_view name);

  constexpr uint32_t OleColor() const { return value_; }
  constexpr bool IsSystem() const { return (value_ & 0x80000000u) != 0; }
  constexpr uint8_t Red() const { return static_cast<uint8_t>(value_); }
  constexpr uint8_t Green() const { return static_cast<uint8_t>(value_ >> 8); }
  constexpr uint8_t Blue() const { return static_cast<uint8_t>(value_ >> 16); }
  // "#FF8000", "system:ButtonFace", or the OLE_COLOR as 0x and eight hex
  // digits for any other.
  std::string ToString() const;

  friend constexpr bool operator==(Color, Color) = default;

 private:
  constexpr explicit Color(uint32_t value) : value_(value) {}
  uint32_t value_ = 0;
};

struct Font {
  std::string name;
  double size = 8.25;  // points
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikethrough = false;
  friend bool operator==(const Font&, const Font&) = default;
};

// What a picture property holds: "bitmap" or "icon" (or "empty", the empty
// picture), and its size in pixels. A picture is set by its file's name.
struct Picture {
  std::string kind;
  int32_t width = 0;
  int32_t height = 0;
  friend bool operator==(const Picture&, const Picture&) = default;
};

// A property's value. Nothing (std::monostate) is no object; whole numbers
// (Integer, Long, enumerations) are int32_t, Single and Double double. A
// string set on a property that is not a string is read as that property's
// text.
using Value = std::variant<std::monostate, bool, int32_t, double, std::string, Color, Font, Picture>;

// A picture of width x height pixels, 4 bytes each (red, green, blue,
// alpha), rows top-down.
struct Image {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> rgba;

  // The pixel at (x, y) as 0xRRGGBBAA.
  uint32_t At(int32_t x, int32_t y) const {
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
  }
};

// Writes the picture as a PNG file, complete or not at all.
SHEENFRAME_API void WritePng(const std::filesystem::path& path, const Image& image);

// How a save writes values: by name (members, colours, $schema), or each
// as the JSON of its automation type.
enum class Spelling { Readable, Typed };

class Form;
// What a form and its controls share, inside the library.
struct FormState;

// A control on a form: a Sheenframe panel, or a Label or Box of the
// container. It stays valid while its form does.
class SHEENFRAME_API Control {
 public:
  std::string Name() const;
  std::string ClassName() const;  // "Sheenframe", "Label", "Box"
  // Where it is in its container, in pixels.
  int32_t Left() const;
  int32_t Top() const;
  int32_t Width() const;
  int32_t Height() const;
  // The controls placed inside it.
  std::vector<Control> Controls() const;
  // The names of its class's properties.
  std::vector<std::string> PropertyNames() const;

  Value Get(std::string_view property) const;
  // The value's text: "sfsGradient", "#FF8000", "True", "Arial,10,bold".
  std::string Text(std::string_view property) const;
  // Puts the value through the control's own put (a refused value changes
  // nothing, as the put refuses it); text is read by the property's type.
  void Set(std::string_view property, const Value& value);
  void Set(std::string_view property, const char* text) { Set(property, Value(std::string(text))); }
  // Calls a method that takes no arguments ("Refresh").
  void Call(std::string_view method);

  // The control with everything inside it, as its container shows it:
  // alpha 0 where it is see-through.
  Image Render() const;

 private:
  friend class Form;
  friend struct FormState;
  Control(std::shared_ptr<FormState> state, void* site);
  std::shared_ptr<FormState> state_;
  void* site_;
};

class SHEENFRAME_API Form {
 public:
  // Reads the form file and runs its controls. Throws Error with every
  // error the file has, at its line and column; what is left out with a
  // warning is in Warnings().
  static Form Load(const std::filesystem::path& path);
  // The same for the text of a form file, named in messages as name; its
  // pictures named by file are found from the current folder.
  static Form FromJson(std::string_view text, std::string_view name = "the form");
  // A form of that size with no controls, which Add fills.
  static Form New(int32_t width, int32_t height, std::string_view name = "Form1");

  Form(Form&&) noexcept;
  Form& operator=(Form&&) noexcept;
  ~Form();

  std::string Name() const;
  int32_t Width() const;
  int32_t Height() const;
  // What reading the file left out, a line each, at its line and column.
  const std::vector<std::string>& Warnings() const;

  // The controls on the form, bottom of the z-order first.
  std::vector<Control> Controls() const;
  // The control of that name (any case) at any depth; Error when there is
  // none.
  Control Find(std::string_view name) const;
  std::optional<Control> FindIf(std::string_view name) const;
  // Places a new control of the class ("Sheenframe", "Label", "Box"), as a
  // designer places one: a panel hears Initialize, InitProperties, Resize
  // and Show. A width or height of 0 takes the control's own.
  Control Add(std::string_view className, std::string_view name, int32_t left, int32_t top, int32_t width = 0,
              int32_t height = 0);
  Control Add(std::string_view className, std::string_view name, const Control& container, int32_t left, int32_t top,
              int32_t width = 0, int32_t height = 0);

  // The form as its controls show it now.
  Image Render() const;
  void WritePng(const std::filesystem::path& path) const;
  // The form file of what the controls hold now.
  std::string ToJson(Spelling spelling = Spelling::Readable) const;
  void Save(const std::filesystem::path& path, Spelling spelling = Spelling::Readable) const;

 private:
  explicit Form(std::shared_ptr<FormState> state);
  std::shared_ptr<FormState> state_;
};

}  // namespace sheenframe
