// sheenframe gradient --size WxH [options] -o FILE.png: loads the in-process
// server, creates a Gradient through its class object, sets the given
// properties by name as a script host would, lets it draw into the client
// area of a window of that size and writes the client area as a PNG.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/cli/command.h"
#include "app/cli/command_line.h"
#include "app/cli/picture_output.h"
#include "app/cli/picture_size.h"
#include "app/forms/value_codec.h"
#include "host/server_library.h"
#include "platform/ole/dispatch_table.h"
#include "platform/ole/late_bound.h"
#include "platform/ole/ole_color.h"
#include "platform/runtime/drawing_target.h"
#include "platform/user/user_owners.h"
#include "server/server_api.h"
#include "typelib/type_library.h"

namespace sf::app {

namespace {

// ---------------------------------------------------------------------------
// Options
// ---------------------------------------------------------------------------

struct GradientOptions {
  PictureSize size;
  std::optional<int32_t> color1, color2;
  std::optional<double> angle, repetitions;
  std::optional<int32_t> type, blend;
  OleColor background{0x8000000F};  // the button face, a form's own back colour
  std::optional<OleColor> brush;    // none: the null brush
  PictureTarget output;
};

// The option's value as the codec reads the property's (value_codec.h).
Variant ParseOption(std::string_view option, const ValueSpelling& spelling, std::string_view text) {
  try {
    return ParseValue(spelling, text);
  } catch (const ValueError& e) {
    throw UsageError(std::string(option) + ": " + e.what());
  }
}

OleColor ParseColor(std::string_view option, std::string_view text) {
  return ParseOption(option, {typelib::Vt::OleColor}, text).ToOleColor();
}

double ParseNumber(std::string_view option, std::string_view text) {
  return ParseOption(option, {typelib::Vt::R8}, text).ToDouble();
}

// A member of the enumeration (gtElliptical, Elliptical, elliptical) or any
// whole number, which the property stores as it is.
int32_t ParseEnumValue(std::string_view option, std::string_view text, std::string_view enumName) {
  return ParseOption(option, {typelib::Vt::Enum, typelib::FindEnum(enumName)}, text).ToLong();
}

using OptionSetter = void (*)(std::string_view option, std::string_view value, GradientOptions* o);

struct OptionRow {
  std::string_view name;
  std::string_view valueName;
  std::string_view help;
  OptionSetter set;
  bool required = false;
};

constexpr std::array kOptions = {
    OptionRow{"--size", "WxH", "the window's client area in pixels",
              [](std::string_view n, std::string_view v, GradientOptions* o) { o->size = ParsePictureSize(n, v); },
              true},
    OptionRow{
        "--color1", "C",
        "Color1: #RRGGBB, a colour's name, system:Name, rgb(R, G, B) or the OLE_COLOR 0x00BBGGRR (blue first)",
        [](std::string_view n, std::string_view v, GradientOptions* o) { o->color1 = ParseColor(n, v).AsLong(); }},
    OptionRow{
        "--color2", "C", "Color2, as --color1",
        [](std::string_view n, std::string_view v, GradientOptions* o) { o->color2 = ParseColor(n, v).AsLong(); }},
    OptionRow{"--angle", "A", "Angle in degrees",
              [](std::string_view n, std::string_view v, GradientOptions* o) { o->angle = ParseNumber(n, v); }},
    OptionRow{"--repetitions", "P", "Repetitions",
              [](std::string_view n, std::string_view v, GradientOptions* o) { o->repetitions = ParseNumber(n, v); }},
    OptionRow{
        "--type", "normal|elliptical|rectangular|N", "GradientType",
        [](std::string_view n, std::string_view v, GradientOptions* o) { o->type = ParseEnumValue(n, v, "GradType"); }},
    OptionRow{"--blend", "rgb|hsl|N", "BlendMode",
              [](std::string_view n, std::string_view v, GradientOptions* o) {
                o->blend = ParseEnumValue(n, v, "GradBlendMode");
              }},
    OptionRow{"--background", "C", "the window's colour before the gradient draws (default: system:ButtonFace)",
              [](std::string_view n, std::string_view v, GradientOptions* o) { o->background = ParseColor(n, v); }},
    OptionRow{"--brush", "C", "a solid brush selected into the window's DC (default: the null brush)",
              [](std::string_view n, std::string_view v, GradientOptions* o) { o->brush = ParseColor(n, v); }},
};

constexpr std::string_view kDescription =
    "Loads the server, makes a Gradient through its class object, puts the given properties by name as a script "
    "host would, lets it draw the client area of a window of that size and writes that area as a picture. Draw's "
    "answer is printed as Draw = True or False.";

// Everything on the command line, checked before the server is loaded.
// False when it asked for help, which is then on out.
bool ParseGradientOptions(Arguments args, std::ostream& out, GradientOptions* o) {
  std::array<std::optional<std::string>, kOptions.size()> given;
  PictureOption output;
  CommandLine line("gradient", kDescription);
  for (size_t i = 0; i < kOptions.size(); ++i) {
    line.Option(kOptions[i].name, kOptions[i].valueName, kOptions[i].help, &given[i]);
    if (kOptions[i].required) line.Required();
  }
  AddPictureOption(line, "the picture", &output);
  line.Required();
  if (!line.Parse(args, out)) return false;
  for (size_t i = 0; i < kOptions.size(); ++i)
    if (given[i]) kOptions[i].set(kOptions[i].name, *given[i], o);
  o->output = PicturePath(output, "");
  return true;
}

// A colour for the background or the brush, resolved as the host resolves
// any OLE_COLOR.
COLORREF ResolveColor(std::string_view option, OleColor color) {
  COLORREF rgb{};
  if (FAILED(OleTranslateColor(color, HPALETTE{}, &rgb)))
    throw UsageError(std::string(option) + " names no colour the host can show");
  return rgb;
}

// ---------------------------------------------------------------------------
// The server
// ---------------------------------------------------------------------------

// The server is loaded as the panel command loads it (app/panel_server.h).

// ---------------------------------------------------------------------------
// The drawing target
// ---------------------------------------------------------------------------

// A top-level window whose client area is the picture.
OwnedWindow CreatePictureWindow(int width, int height) {
  OwnedWindow window(CreateWindowEx(HWND{}, 0, 0, width, height));
  if (!window)
    throw std::runtime_error("cannot create a window of " + std::to_string(width) + " x " + std::to_string(height) +
                             " pixels");
  return window;
}

void FillBackground(HWND window, COLORREF color) {
  RECT rc{};
  GetClientRect(window, &rc);
  const OwnedBrush brush(CreateSolidBrush(color));
  FillRect(GetDC(window), &rc, brush.get());
}

// Puts the given properties by name in the order the panel puts them, then
// draws; step names the member being put or called, for a message about
// its error. The gradient is released before this returns.
bool DrawGradient(const ServerLibrary& server, const GradientOptions& o, HWND window, std::string_view* step) {
  const Ref<DispatchObject> gradient = server.CreateInstance(typelib::GradientClass());
  const auto put = [&](std::string_view name, const auto& value) {
    *step = name;
    if (value) PutProperty(gradient.get(), name, *value);
  };
  put("Color1", o.color1);
  put("Color2", o.color2);
  put("Angle", o.angle);
  put("BlendMode", o.blend);
  put("Repetitions", o.repetitions);
  put("GradientType", o.type);
  *step = "Draw";
  const Ref<DispatchObject> target(new runtime::DrawingTarget(window, GetDC(window)));
  return CallMethod(gradient.get(), "Draw", target).ToBool();
}

}  // namespace

int RunGradient(Arguments args, std::ostream& out, std::ostream& err) {
  GradientOptions o;
  if (!ParseGradientOptions(args, out, &o)) return kExitOk;
  const COLORREF background = ResolveColor("--background", o.background);
  const std::optional<COLORREF> brush =
      o.brush ? std::optional<COLORREF>(ResolveColor("--brush", *o.brush)) : std::nullopt;
  const ServerLibrary server;
  {
    const OwnedWindow window = CreatePictureWindow(o.size.width, o.size.height);
    FillBackground(window.get(), background);
    const OwnedBrush solid(brush ? CreateSolidBrush(*brush) : HBRUSH{});
    const ScopedSelect select(GetDC(window.get()), solid ? HGDIOBJ(solid.get()) : GetStockObject(NULL_BRUSH));
    bool drawn = false;
    std::string_view step;
    try {
      drawn = DrawGradient(server, o, window.get(), &step);
    } catch (const AutomationError& e) {
      ReportAutomationError(err, "gradient", step, e);
      return kExitFailure;
    }
    // Standard error carries the line when the picture goes to standard
    // output.
    (o.output.path == kStandardStream ? err : out) << "Draw = " << (drawn ? "True" : "False") << '\n';
    WritePicture(o.output, GetWindowImage(window.get()), out);
  }
  if (!server.CanUnloadNow()) WarningMessage(err, "gradient") << "the server still holds objects\n";
  return kExitOk;
}

}  // namespace sf::app
