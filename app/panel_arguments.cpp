#include "app/panel_arguments.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "app/panel_values.h"
#include "app/picture_output.h"
#include "app/text_values.h"

namespace sf::app {

namespace {

// Pictures of at most 2^26 pixels, as for decoded pictures: enough for any
// screen, and a mistyped size cannot demand gigabytes.
constexpr int64_t kMaxPixels = int64_t{1} << 26;
constexpr int32_t kMaxSide = 16384;
// The scale modes a form takes: user-defined, twips, points, pixels,
// characters, inches, millimetres, centimetres.
constexpr int16_t kMaxFormScaleMode = 7;

void ParseSize(std::string_view text, PanelOptions& o) {
  const size_t x = text.find('x');
  int32_t w = 0, h = 0;
  const bool ok = x != std::string_view::npos && ParseWhole(text.substr(0, x), &w) &&
                  ParseWhole(text.substr(x + 1), &h) && w >= 1 && h >= 1 && w <= kMaxSide && h <= kMaxSide &&
                  int64_t{w} * h <= kMaxPixels;
  if (!ok)
    throw UsageError("--size takes WxH, each side 1 to " + std::to_string(kMaxSide) +
                     " pixels and at most 2^26 pixels in all, not " + Quoted(text));
  o.width = w;
  o.height = h;
}

// scaleModeGiven is set for "none" as well, which tells a container without a scale mode (given,
// scaleMode empty) from an option that was left out.
void ParseScaleMode(std::string_view text, PanelOptions& o) {
  int16_t mode = 0;
  o.scaleModeGiven = true;
  if (text == "none") {
    o.scaleMode.reset();
    return;
  }
  if (!ParseWhole(text, &mode) || mode < 0 || mode > kMaxFormScaleMode)
    throw UsageError("--container-scalemode takes a scale mode from 0 to 7 or none, not " + Quoted(text));
  o.scaleMode = mode;
}

// The comma-separated fields of an option's value.
std::vector<std::string_view> SplitFields(std::string_view text) {
  std::vector<std::string_view> fields;
  // The loop ends only at the last field, so n commas give n + 1 fields: "1,,2" yields "1", "" and
  // "2", and an empty text yields one empty field. Empty fields are kept for the caller to judge.
  for (size_t start = 0;;) {
    const size_t comma = text.find(',', start);
    fields.push_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) return fields;
    start = comma + 1;
  }
}

// L,T,W,H[,hidden]: a box inside the panel. It may stick out of the panel,
// whose edges then cut it, but it always has an area.
void ParseContained(std::string_view text, PanelOptions& o) {
  const std::vector<std::string_view> fields = SplitFields(text);
  std::array<int32_t, 4> v{};
  bool ok = fields.size() == 4 || (fields.size() == 5 && fields[4] == "hidden");
  for (size_t i = 0; ok && i < v.size(); ++i) ok = ParseWhole(fields[i], &v[i]);
  const auto within = [](int32_t value, int32_t low) { return value >= low && value <= kMaxSide; };
  if (!ok || !within(v[0], -kMaxSide) || !within(v[1], -kMaxSide) || !within(v[2], 1) || !within(v[3], 1))
    throw UsageError("--contain takes L,T,W,H[,hidden] in pixels, L and T within " + std::to_string(kMaxSide) +
                     " of 0, W and H from 1 to " + std::to_string(kMaxSide) + ", not " + Quoted(text));
  o.contained.push_back(ContainedBox{Rect{v[0], v[1], v[0] + v[2], v[1] + v[3]}, fields.size() == 4});
}

// ---------------------------------------------------------------------------
// Members
// ---------------------------------------------------------------------------

const typelib::MemberInfo* Find(std::string_view name, typelib::MemberKind kind) {
  return typelib::FindMember(typelib::SheenframeInterface(), name, kind);
}

// Why the name cannot be used the way the option wants.
[[noreturn]] void RefuseMember(std::string_view option, std::string_view name) {
  if (Find(name, typelib::MemberKind::Method))
    throw UsageError(std::string(option) + ": " + std::string(name) + " is a method; run it with --call");
  if (Find(name, typelib::MemberKind::PropertyGet)) {
    if (option == "--set") throw UsageError("--set: " + std::string(name) + " is read-only");
    throw UsageError(std::string(option) + ": " + std::string(name) + " is a property; use --get or --set");
  }
  throw UsageError(std::string(option) + ": the panel has no member " + Quoted(name));
}

PanelAction ParseSet(std::string_view text) {
  const size_t equals = text.find('=');
  if (equals == std::string_view::npos || equals == 0) throw UsageError("--set takes Name=Value, not " + Quoted(text));
  const std::string_view name = text.substr(0, equals);
  const typelib::MemberInfo* put = Find(name, typelib::MemberKind::PropertyPut);
  if (!put) put = Find(name, typelib::MemberKind::PropertyPutRef);
  if (!put) RefuseMember("--set", name);
  return PanelAction{PanelAction::Kind::Set, put, ParseMemberValue(*put, text.substr(equals + 1))};
}

PanelAction ParseCall(std::string_view name) {
  const typelib::MemberInfo* method = Find(name, typelib::MemberKind::Method);
  if (!method) RefuseMember("--call", name);
  // Checked while parsing, so that a method that cannot be called this way stops the command
  // before earlier actions have run.
  if (!method->params.empty())
    throw UsageError("--call: " + std::string(method->name) + " takes arguments, which --call cannot pass");
  return PanelAction{PanelAction::Kind::Call, method, Variant()};
}

PanelAction ParseGet(std::string_view name) {
  const typelib::MemberInfo* get = Find(name, typelib::MemberKind::PropertyGet);
  if (!get) RefuseMember("--get", name);
  return PanelAction{PanelAction::Kind::Get, get, Variant()};
}

// ---------------------------------------------------------------------------
// The option table
// ---------------------------------------------------------------------------

using OptionSetter = void (*)(std::string_view option, std::string_view value, PanelOptions& o);

struct OptionRow {
  std::string_view name;
  bool takesValue;
  bool repeatable;  // an action; the others may be given once
  OptionSetter set;
};

constexpr std::array kOptions = {
    OptionRow{"--size", true, false, [](std::string_view, std::string_view v, PanelOptions& o) { ParseSize(v, o); }},
    OptionRow{"--design", false, false, [](std::string_view, std::string_view, PanelOptions& o) { o.design = true; }},
    OptionRow{"--container-scalemode", true, false,
              [](std::string_view, std::string_view v, PanelOptions& o) { ParseScaleMode(v, o); }},
    OptionRow{"--load", true, false,
              [](std::string_view, std::string_view v, PanelOptions& o) { o.loadPath = std::string(v); }},
    OptionRow{"--contain", true, true,
              [](std::string_view, std::string_view v, PanelOptions& o) { ParseContained(v, o); }},
    OptionRow{"--events", false, false, [](std::string_view, std::string_view, PanelOptions& o) { o.events = true; }},
    OptionRow{"--set", true, true,
              [](std::string_view, std::string_view v, PanelOptions& o) { o.actions.push_back(ParseSet(v)); }},
    OptionRow{"--call", true, true,
              [](std::string_view, std::string_view v, PanelOptions& o) { o.actions.push_back(ParseCall(v)); }},
    OptionRow{"--get", true, true,
              [](std::string_view, std::string_view v, PanelOptions& o) { o.actions.push_back(ParseGet(v)); }},
    OptionRow{"--props", false, false, [](std::string_view, std::string_view, PanelOptions& o) { o.props = true; }},
    OptionRow{"--save", true, false,
              [](std::string_view, std::string_view v, PanelOptions& o) { o.savePath = std::string(v); }},
    OptionRow{"-o", true, false,
              [](std::string_view n, std::string_view v, PanelOptions& o) {
                const std::array<std::string_view, 2> args{n, v};
                o.outputPath = ParseOutputPath(args, "");
              }},
};

const OptionRow* FindOption(std::string_view name) {
  const std::string_view canonical = name == "--output" ? "-o" : name;
  const auto* it =
      std::find_if(kOptions.begin(), kOptions.end(), [&](const OptionRow& r) { return r.name == canonical; });
  return it == kOptions.end() ? nullptr : &*it;
}

// An input action at args[i] (and its value after it) goes into the
// actions; false for any other argument.
bool ParseInputAction(Arguments args, size_t& i, PanelOptions& o) {
  const std::optional<bool> takesValue = PanelInputActionTakesValue(args[i]);
  if (!takesValue) return false;
  const std::string_view option = args[i];
  if (*takesValue && (i + 1 == args.size() || args[i + 1].empty()))
    throw UsageError(std::string(option) + " needs a value");
  const std::string_view value = *takesValue ? args[++i] : std::string_view{};
  PanelAction action{PanelAction::Kind::Input, nullptr, Variant(), ParsePanelInputAction(option, value)};
  o.actions.push_back(std::move(action));
  return true;
}

}  // namespace

PanelOptions ParsePanelArguments(Arguments args) {
  PanelOptions o;
  std::array<bool, kOptions.size()> seen{};
  for (size_t i = 0; i < args.size(); ++i) {
    if (ParseInputAction(args, i, o)) continue;
    const OptionRow* row = FindOption(args[i]);
    if (!row) throw UsageError("unexpected argument " + Quoted(args[i]));
    bool& given = seen[static_cast<size_t>(row - kOptions.data())];
    if (given && !row->repeatable) throw UsageError(std::string(args[i]) + " is given twice");
    given = true;
    if (!row->takesValue) {
      row->set(args[i], {}, o);
      continue;
    }
    // A --set value may be empty after its '=', but the argument itself
    // never is; --get and --call need a name.
    if (i + 1 == args.size() || args[i + 1].empty()) throw UsageError(std::string(args[i]) + " needs a value");
    row->set(args[i], args[i + 1], o);
    ++i;
  }
  return o;
}

}  // namespace sf::app
