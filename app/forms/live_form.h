// A form kept live: every control of a form file placed on a container form
// by the run time, as `render` places them (in design mode, the ambient
// UserMode false, or in run mode), which the designer and the hosts' C++ API
// then change control by control and save back as a form file.
//
// Controls are found by name, without regard to case, at any depth. A
// change runs with the form's composition deferred, so that the form
// composes once when it is done, however many of its controls repaint.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/forms/form_file.h"
#include "app/forms/form_render.h"
#include "platform/runtime/container_form.h"

namespace sf::app {

class LiveForm {
 public:
  // Throws FormFileError for a form that `render` refuses and
  // std::runtime_error when the server does not load.
  // sourceName names the form in warnings.
  LiveForm(const FormFile& file, bool designMode, std::string_view sourceName, std::ostream& warnings,
           const FormRendering::SiteHook& sited = {});

  runtime::ContainerForm& Form() const { return rendering_.Form(); }
  // How many warnings placing the form gave.
  int WarningCount() const { return rendering_.WarningCount(); }
  const ServerLibrary& Server() const { return rendering_.Server(); }
  bool DesignMode() const { return !Form().UserMode(); }

  runtime::ControlSite* Find(std::string_view name) const;
  // "Sheenframe", "Label" or "Box".
  std::string_view ClassOf(const runtime::ControlSite& site) const;
  // The site's container's name, or empty on the form.
  static std::string ContainerName(const runtime::ControlSite& site);

  // The controls as a form file holds them: positions, bags (the user
  // controls' WriteProperties) and the controls inside them.
  FormControl Save(runtime::ControlSite& site);
  // Brings the file's entry of the site up to date with what the site
  // saves, keeping what the file's reader kept unread: the properties it
  // could not make, and among the controls inside, those of unknown classes
  // (which have no site), in their places.
  void Resync(FormControl& entry, runtime::ControlSite& site);
  // The same for the form's controls.
  void ResyncAll(std::vector<FormControl>& entries);

  // Places a new control of the class as a designer does: a library
  // control hears Initialize, InitProperties, Resize and Show; a label or
  // a box starts as the container's new ones do. A side of 0 takes the
  // control's own (the library control's choice, the designer's default
  // for labels and boxes). Throws std::runtime_error when the server
  // cannot make it.
  runtime::ControlSite& Add(std::string_view className, std::string name, Rect bounds, runtime::ControlSite* container);
  // Hide and Terminate for it and everything inside it.
  void Remove(runtime::ControlSite& site);

  // The composed form as a PNG file, the bytes `render` writes.
  std::vector<uint8_t> Png() const;

 private:
  void Forget(const runtime::ControlSite& site);

  // Before the rendering, whose placing of the controls fills it.
  std::unordered_map<const runtime::ControlSite*, std::string> classes_;
  FormRendering rendering_;
};

// Where the entry of the control of that name (any case) is in a form
// file's tree: its list and its index there; a null list when there is
// none.
std::pair<std::vector<FormControl>*, size_t> LocateEntry(std::vector<FormControl>& list, std::string_view name);

}  // namespace sf::app
