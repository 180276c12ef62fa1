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

#include "app/command.h"
#include "app/panel_server.h"
#include "app/picture_output.h"
#include "app/text_values.h"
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

// Pictures of at most 2^26 pixels, as for decoded pictures: enough for any
// screen, and a mistyped size cannot demand gigabytes.
constexpr int64_t kMaxPixels = int64_t{1} << 26;
constexpr int kMaxSide = 16384;

struct GradientOptions {
  int width = 0;
  int height = 0;
  std::optional<int32_t> color1, color2;
  std::optional<double> angle, repetitions;
  std::optional<int32_t> type, blend;
  OleColor background{0x8000000F};  // the button face, a form's own back colour
  std::optional<OleColor> brush;    // none: the null brush
  std::string output;
};

OleColor ParseColor(std::string_view option, std::string_view text) {
  if (const std::optional<OleColor> color = ParseColorText(text)) return *color;
  throw UsageError(std::string(option) + " takes " + std::string(kColorSpellings) + ", not " + Quoted(text));
}

double ParseNumber(std::string_view option, std::string_view text) {
  double v = 0;
  if (!ParseWhole(text, &v)) throw UsageError(std::string(option) + " takes a number, not " + Quoted(text));
  return v;
}

// A member of the enumeration by its name without the prefix ("elliptical"
// for gtElliptical), or any whole number, which the property stores as it
// is.
int32_t ParseEnumValue(std::string_view option, std::string_view text, std::string_view enumName,
                       std::string_view prefix) {
  int32_t v = 0;
  if (ParseWhole(text, &v)) return v;
  std::string names;
  for (const typelib::EnumMember& m : typelib::FindEnum(enumName)->members) {
    const std::string_view name = m.name.substr(prefix.size());
    if (SameNoCase(name, text)) return m.value;
    names += LowerCased(name);
    names += '|';
  }
  throw UsageError(std::string(option) + " takes " + names + "N, not " + Quoted(text));
}

void ParseSize(std::string_view text, GradientOptions* o) {
  const size_t x = text.find('x');
  const bool ok = x != std::string_view::npos && ParseWhole(text.substr(0, x), &o->width) &&
                  ParseWhole(text.substr(x + 1), &o->height) && o->width >= 1 && o->height >= 1 &&
                  o->width <= kMaxSide && o->height <= kMaxSide && int64_t{o->width} * o->height <= kMaxPixels;
  if (!ok)
    throw UsageError("--size takes WxH, each side 1 to " + std::to_string(kMaxSide) +
                     " pixels and at most 2^26 pixels in all, not " + Quoted(text));
}

using OptionSetter = void (*)(std::string_view option, std::string_view value, GradientOptions* o);

struct OptionRow {
  std::string_view name;
  OptionSetter set;
};

constexpr std::array kOptions = {
    OptionRow{"--size", [](std::string_view, std::string_view v, GradientOptions* o) { ParseSize(v, o); }},
    OptionRow{"--color1", [](std::string_view n, std::string_view v,
                             GradientOptions* o) { o->color1 = ParseColor(n, v).AsLong(); }},
    OptionRow{"--color2", [](std::string_view n, std::string_view v,
                             GradientOptions* o) { o->color2 = ParseColor(n, v).AsLong(); }},
    OptionRow{"--angle",
              [](std::string_view n, std::string_view v, GradientOptions* o) { o->angle = ParseNumber(n, v); }},
    OptionRow{"--repetitions",
              [](std::string_view n, std::string_view v, GradientOptions* o) { o->repetitions = ParseNumber(n, v); }},
    OptionRow{"--type", [](std::string_view n, std::string_view v,
                           GradientOptions* o) { o->type = ParseEnumValue(n, v, "GradType", "gt"); }},
    OptionRow{"--blend", [](std::string_view n, std::string_view v,
                            GradientOptions* o) { o->blend = ParseEnumValue(n, v, "GradBlendMode", "gbm"); }},
    OptionRow{"--background",
              [](std::string_view n, std::string_view v, GradientOptions* o) { o->background = ParseColor(n, v); }},
    OptionRow{"--brush",
              [](std::string_view n, std::string_view v, GradientOptions* o) { o->brush = ParseColor(n, v); }},
    OptionRow{"-o",
              [](std::string_view n, std::string_view v, GradientOptions* o) {
                const std::array<std::string_view, 2> args{n, v};
                o->output = ParseOutputPath(args, "");
              }},
};

const OptionRow* FindOption(std::string_view name) {
  const std::string_view canonical = name == "--output" ? "-o" : name;
  const auto* it =
      std::find_if(kOptions.begin(), kOptions.end(), [&](const OptionRow& r) { return r.name == canonical; });
  return it == kOptions.end() ? nullptr : &*it;
}

GradientOptions ParseGradientOptions(Arguments args) {
  GradientOptions o;
  std::array<bool, kOptions.size()> seen{};
  for (size_t i = 0; i < args.size(); i += 2) {
    const OptionRow* row = FindOption(args[i]);
    if (!row) throw UsageError("unexpected argument " + Quoted(args[i]));
    bool& given = seen[static_cast<size_t>(row - kOptions.data())];
    if (given) throw UsageError(std::string(args[i]) + " is given twice");
    if (i + 1 == args.size() || args[i + 1].empty()) throw UsageError(std::string(args[i]) + " needs a value");
    given = true;
    row->set(args[i], args[i + 1], &o);
  }
  if (o.width == 0) throw UsageError("--size is needed");
  if (o.output.empty()) throw UsageError("-o FILE.png is needed");
  return o;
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
// draws. The gradient is released before this returns.
bool DrawGradient(const ServerLibrary& server, const GradientOptions& o, HWND window) {
  const Ref<DispatchObject> gradient = server.CreateInstance(typelib::GradientClass());
  if (o.color1) PutProperty(gradient.get(), "Color1", *o.color1);
  if (o.color2) PutProperty(gradient.get(), "Color2", *o.color2);
  if (o.angle) PutProperty(gradient.get(), "Angle", *o.angle);
  if (o.blend) PutProperty(gradient.get(), "BlendMode", *o.blend);
  if (o.repetitions) PutProperty(gradient.get(), "Repetitions", *o.repetitions);
  if (o.type) PutProperty(gradient.get(), "GradientType", *o.type);
  const Ref<DispatchObject> target(new runtime::DrawingTarget(window, GetDC(window)));
  return CallMethod(gradient.get(), "Draw", target).ToBool();
}

}  // namespace

int RunGradient(Arguments args, std::ostream& out, std::ostream& err) {
  const GradientOptions o = ParseGradientOptions(args);
  const COLORREF background = ResolveColor("--background", o.background);
  const std::optional<COLORREF> brush =
      o.brush ? std::optional<COLORREF>(ResolveColor("--brush", *o.brush)) : std::nullopt;
  const ServerLibrary server;
  {
    const OwnedWindow window = CreatePictureWindow(o.width, o.height);
    FillBackground(window.get(), background);
    const OwnedBrush solid(brush ? CreateSolidBrush(*brush) : HBRUSH{});
    const ScopedSelect select(GetDC(window.get()), solid ? HGDIOBJ(solid.get()) : GetStockObject(NULL_BRUSH));
    bool drawn = false;
    try {
      drawn = DrawGradient(server, o, window.get());
    } catch (const AutomationError& e) {
      err << "error " << e.Number() << ": " << e.Description() << '\n';
      return kExitFailure;
    }
    out << "Draw = " << (drawn ? "True" : "False") << '\n';
    WritePicture(o.output, GetWindowImage(window.get()));
  }
  if (!server.CanUnloadNow()) err << "sheenframe gradient: the server still holds objects\n";
  return kExitOk;
}

}  // namespace sf::app
