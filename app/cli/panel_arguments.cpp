#include "app/cli/panel_arguments.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "app/cli/command_line.h"
#include "app/cli/panel_values.h"
#include "app/cli/picture_output.h"
#include "app/cli/picture_size.h"
#include "app/forms/form_limits.h"
#include "app/forms/message_text.h"
#include "app/forms/nearest_name.h"
#include "app/forms/value_text.h"

namespace sf::app {

namespace {

// The scale modes a form takes: user-defined, twips, points, pixels,
// characters, inches, millimetres, centimetres.
constexpr int16_t kMaxFormScaleMode = 7;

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
  std::vector<std::string_view> names;
  for (const typelib::MemberInfo& m : typelib::SheenframeInterface().members) names.push_back(m.name);
  throw UsageError(std::string(option) + ": the panel has no member " + Quoted(name) + DidYouMean(name, names));
}

PanelAction ParseSet(std::string_view text, PictureStore& pictures) {
  const size_t equals = text.find('=');
  if (equals == std::string_view::npos || equals == 0) throw UsageError("--set takes Name=Value, not " + Quoted(text));
  const std::string_view name = text.substr(0, equals);
  const typelib::MemberInfo* put = Find(name, typelib::MemberKind::PropertyPut);
  if (!put) put = Find(name, typelib::MemberKind::PropertyPutRef);
  if (!put) RefuseMember("--set", name);
  return PanelAction{PanelAction::Kind::Set, put, ParseMemberValue(*put, text.substr(equals + 1), &pictures)};
}

PanelAction ParseCall(std::string_view name) {
  const typelib::MemberInfo* method = Find(name, typelib::MemberKind::Method);
  if (!method) RefuseMember("--call", name);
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
// The command line
// ---------------------------------------------------------------------------

constexpr std::string_view kDescription =
    "Loads the server and places one panel named Sheenframe1 on a form, new (InitProperties) or read from a form "
    "file (ReadProperties), and shows it. Then the actions run in command-line order, --props prints every "
    "property, --save writes the form file and -o pictures the panel as its container shows it.";

// What the command line gives as text, before it is read.
struct GivenOptions {
  std::optional<std::string> size, scaleMode, load;
  PictureOption output;
  FormOutputOptions saves;
  std::vector<std::string> contained;
};

void Declare(CommandLine& line, GivenOptions& g, PanelOptions& o) {
  line.Option("--size", "WxH", "the panel's Width and Height in pixels (a new panel is 82 x 34)", &g.size)
      .Flag("--design", "run in a designer: the ambient UserMode is False", &o.design)
      .Option("--container-scalemode", "N|none",
              "the form's ScaleMode, 0 to 7 (default 1, twips, or the loaded form's), or none for a container "
              "without one",
              &g.scaleMode)
      .Option("--load", "FILE", "read the panel from the first Sheenframe of the form file", &g.load)
      .Repeatable("--contain", "L,T,W,H[,hidden]",
                  "place a box inside the panel, in pixels from its top-left corner; hidden makes it invisible",
                  &g.contained)
      .Flag("--events", "print every PropertyChanged and every event as it happens", &o.events)
      .Flag("--props", "print every property, in interface order, after the actions", &o.props);
  AddFormOutputOptions(line, "write the form file after the actions", &g.saves);
  line.Flag("--force", "replace a --save or -o file that is read-only", &o.output.force);
  AddPictureOption(line, "the panel as its container shows it, as an RGBA picture, after the actions", &g.output);
  line.Section("actions, run in command-line order", "ACTION")
      .Repeatable("--set", "Name=Value", "put a property by name; the value is read by the property's type", nullptr)
      .Repeatable("--call", "Method", "call a method without arguments by name", nullptr)
      .Repeatable("--get", "Name", "print a property as Name = value", nullptr);
  for (const PanelInputOption& input : PanelInputOptions()) {
    if (input.valueName.empty())
      line.RepeatableFlag(input.name, input.help);
    else
      line.Repeatable(input.name, input.valueName, input.help, nullptr);
  }
}

std::vector<std::string_view> ActionNames() {
  std::vector<std::string_view> names = {"--set", "--call", "--get"};
  for (const PanelInputOption& input : PanelInputOptions()) names.push_back(input.name);
  return names;
}

// pictures: decodes the pictures of --set, each once, within a form's
// budget.
PanelAction ParseAction(const CommandLine::Occurrence& given, PictureStore& pictures) {
  if (given.option == "--set") return ParseSet(given.value, pictures);
  if (given.option == "--call") return ParseCall(given.value);
  if (given.option == "--get") return ParseGet(given.value);
  return PanelAction{PanelAction::Kind::Input, nullptr, Variant(), ParsePanelInputAction(given.option, given.value)};
}

}  // namespace

bool ParsePanelArguments(Arguments args, std::ostream& out, PanelOptions* o) {
  GivenOptions given;
  CommandLine line("panel", kDescription);
  Declare(line, given, *o);
  if (!line.Parse(args, out)) return false;
  if (given.size) {
    const PictureSize size = ParsePictureSize("--size", *given.size);
    o->width = size.width;
    o->height = size.height;
  }
  if (given.scaleMode) ParseScaleMode(*given.scaleMode, *o);
  o->loadPath = given.load.value_or("");
  for (const std::string& box : given.contained) ParseContained(box, *o);
  FormBudget budget("the command line");
  PictureStore pictures(budget);
  for (const CommandLine::Occurrence& action : line.Occurrences(ActionNames()))
    o->actions.push_back(ParseAction(action, pictures));
  const FormOutput save = FormOutputOf(given.saves);
  o->savePath = save.path;
  o->saveSpelling = save.spelling;
  o->picture = PicturePath(given.output, "");
  return true;
}

}  // namespace sf::app
