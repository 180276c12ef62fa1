// The command line of `sheenframe panel`, checked against the type library
// before anything runs: an unknown member, a malformed value or size, or a
// picture file that does not load is a usage error, so that a refused
// command line leaves no file written.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/cli/command.h"
#include "app/cli/panel_input_actions.h"
#include "app/cli/picture_output.h"
#include "app/forms/form_file.h"
#include "app/forms/host_files.h"
#include "platform/base/geometry.h"
#include "platform/ole/variant.h"
#include "typelib/type_library.h"

namespace sf::app {

// One --set, --call or --get, or one input action (panel_input_actions.h),
// in command-line order.
struct PanelAction {
  enum class Kind : uint8_t { Set, Call, Get, Input };
  Kind kind = Kind::Get;
  // The put (or put by reference), the method or the get in _Sheenframe;
  // null for an input action.
  const typelib::MemberInfo* member = nullptr;
  // What a --set puts, made already (a picture loaded, a font created).
  Variant value;
  // What an input action delivers.
  PanelInputAction input{};
};

// A simple control (a box) that --contain places inside the panel, in
// pixels of the panel's inner area.
struct ContainedBox {
  Rect bounds;
  bool visible = true;
};

struct PanelOptions {
  // The panel's size in pixels; none keeps the size it takes by itself.
  std::optional<int32_t> width;
  std::optional<int32_t> height;
  bool design = false;  // the panel runs in a designer: UserMode False
  // Whether the container has a ScaleMode, and which: unset, it is twips
  // (or what the loaded form says).
  bool scaleModeGiven = false;
  std::optional<int16_t> scaleMode = int16_t{1};
  std::string loadPath;
  std::vector<ContainedBox> contained;
  bool events = false;
  std::vector<PanelAction> actions;
  bool props = false;
  std::string savePath;
  FormSpelling saveSpelling = FormSpelling::Readable;
  PictureTarget picture;  // a PNG of the panel's surface
  OutputOptions output;   // --force
};

// Reads the command line into o. Throws UsageError for anything it cannot
// take. False when it asks for help, which is then printed on out.
bool ParsePanelArguments(Arguments args, std::ostream& out, PanelOptions* o);

}  // namespace sf::app
