#include "app/cli/panel_input_actions.h"

#include <algorithm>
#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "app/cli/command.h"
#include "app/forms/value_text.h"

namespace sf::app {

namespace {

using Kind = PanelInputAction::Kind;

constexpr std::array<PanelInputOption, 7> kInputOptions = {{
    {"--click", Kind::Click, {}, "a click on the panel"},
    {"--dblclick", Kind::DblClick, {}, "a double click on the panel"},
    {"--mouse-down", Kind::MouseDown, "X,Y[,B[,S]]",
     "a button pressed at pixel (X, Y) from the panel's top-left corner; B the button (default 1, the left), S the "
     "shift keys (default 0), each 0 to 7"},
    {"--mouse-move", Kind::MouseMove, "X,Y[,B[,S]]", "the mouse moved to (X, Y), as --mouse-down"},
    {"--mouse-up", Kind::MouseUp, "X,Y[,B[,S]]", "a button released at (X, Y), as --mouse-down"},
    {"--drop", Kind::Drop, "X,Y,TEXT",
     "text dragged in from outside: it enters the panel at (X, Y), moves over it and is dropped there (the panel "
     "takes it when its OLEDropMode is 1)"},
    {"--drag",
     Kind::Drag,
     {},
     "OLEDrag: a drag with the panel as its source, carried over the panel's centre and dropped there"},
}};

const PanelInputOption* FindInputOption(std::string_view name) {
  for (const PanelInputOption& o : kInputOptions)
    if (o.name == name) return &o;
  return nullptr;
}

// Positions within a million pixels of the panel's corner: any pointer on
// any screen, and twips that a single holds exactly.
constexpr int32_t kMaxCoordinate = 1'000'000;
// Button and Shift are bit sets of three bits: left, right, middle; shift,
// control, alt.
constexpr int16_t kMaxBits = 7;

// The comma-separated fields of value, at most maxFields: the last one
// takes the rest, commas included.
std::vector<std::string_view> Fields(std::string_view value, size_t maxFields) {
  std::vector<std::string_view> fields;
  while (fields.size() + 1 < maxFields) {
    const size_t comma = value.find(',');
    if (comma == std::string_view::npos) break;
    fields.push_back(value.substr(0, comma));
    value = value.substr(comma + 1);
  }
  fields.push_back(value);
  return fields;
}

bool ParseCoordinate(std::string_view text, int32_t* value) {
  return ParseWhole(text, value) && *value >= -kMaxCoordinate && *value <= kMaxCoordinate;
}

bool ParseBits(std::string_view text, int16_t* value) {
  return ParseWhole(text, value) && *value >= 0 && *value <= kMaxBits;
}

[[noreturn]] void Refuse(std::string_view option, std::string_view syntax, std::string_view value) {
  throw UsageError(std::string(option) + " takes " + std::string(syntax) + ", not '" + std::string(value) + "'");
}

void ParsePointer(std::string_view option, std::string_view value, PanelInputAction& a) {
  const std::vector<std::string_view> f = Fields(value, 4);
  const bool ok = f.size() >= 2 && ParseCoordinate(f[0], &a.x) && ParseCoordinate(f[1], &a.y) &&
                  (f.size() < 3 || ParseBits(f[2], &a.button)) && (f.size() < 4 || ParseBits(f[3], &a.shift));
  if (!ok) Refuse(option, "X,Y[,BUTTON[,SHIFT]] (pixels; BUTTON and SHIFT 0 to 7)", value);
}

void ParseDrop(std::string_view option, std::string_view value, PanelInputAction& a) {
  const std::vector<std::string_view> f = Fields(value, 3);
  const bool ok = f.size() == 3 && ParseCoordinate(f[0], &a.x) && ParseCoordinate(f[1], &a.y);
  if (!ok) Refuse(option, "X,Y,TEXT (pixels, then the text)", value);
  a.text = std::string(f[2]);
}

}  // namespace

std::span<const PanelInputOption> PanelInputOptions() { return kInputOptions; }

PanelInputAction ParsePanelInputAction(std::string_view option, std::string_view value) {
  const PanelInputOption* o = FindInputOption(option);
  if (!o) throw UsageError("unknown option '" + std::string(option) + "'");
  PanelInputAction a;
  a.kind = o->kind;
  switch (o->kind) {
    case Kind::MouseDown:
    case Kind::MouseMove:
    case Kind::MouseUp: ParsePointer(option, value, a); break;
    case Kind::Drop: ParseDrop(option, value, a); break;
    default: break;
  }
  return a;
}

// ---------------------------------------------------------------------------
// Delivery
// ---------------------------------------------------------------------------

namespace {

// An error as the panel command reports it, naming the action.
void Report(std::ostream& err, PanelInputAction::Kind kind, const AutomationError& e) {
  const auto* it = std::find_if(kInputOptions.begin(), kInputOptions.end(),
                                [&](const PanelInputOption& o) { return o.kind == kind; });
  ReportAutomationError(err, "panel", it->name, e);
}

}  // namespace

bool RunPanelInputAction(const PanelInputAction& action, runtime::ControlSite& site, std::ostream& err) {
  const std::optional<AutomationError> error = DeliverPanelInput(action, site);
  if (error) Report(err, action.kind, *error);
  return !error;
}

}  // namespace sf::app
