// Forms as pictures. The host loads the server, places every control of a
// form file on a container form (the library's controls through their
// class objects, the container's own labels and boxes directly), takes each
// through the lifecycle that a loaded form gives its controls, and composes
// what they show, see-through parts included, into the form's image.
//
// The lifecycle follows a form designer's run time loading a form: every
// control is sited first, so that a panel's contained controls are there
// when it first paints; then, outermost first, each user control hears
// Initialize, ReadProperties (its saved bag) and Resize (its saved size);
// then Show; then the form composes.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "app/forms/form_file.h"
#include "host/server_library.h"
#include "platform/gdi/gdi.h"
#include "platform/runtime/container_form.h"

namespace sf::app {

// Throws FormLimitError, naming the form or the control (by its name and
// those of its containers), for a form side of 0 and for anything beyond
// the host's limits (form_limits.h).
void CheckRenderExtents(const FormFile& form, std::string_view sourceName);

// One form, rendered. Warnings (a control the server cannot make, a label
// property of the wrong type, an error a control let out of one of its
// notifications) go to warnings, one line each, and the rest renders.
class FormRendering {
 public:
  // Hears every user control once it is sited and before it hears its first
  // notification, with the entry of the file it comes from: a host that
  // listens to a control's events from its Initialize on connects here.
  using SiteHook = std::function<void(runtime::ControlSite& site, const FormControl& control)>;

  // Throws FormFileError for extents that CheckRenderExtents refuses and
  // std::runtime_error when the server does not load.
  FormRendering(const FormFile& form, bool designMode, std::string_view sourceName, std::ostream& warnings,
                const SiteHook& sited = {});
  ~FormRendering();
  FormRendering(const FormRendering&) = delete;
  FormRendering& operator=(const FormRendering&) = delete;

  // The composed form, owned by the form's window.
  HBITMAP Image() const { return form_->Image(); }
  runtime::ContainerForm& Form() const { return *form_; }
  // How many warnings the rendering gave (render --strict fails on any).
  int WarningCount() const { return warningCount_; }
  // The server the controls came from, for a host that places more.
  const ServerLibrary& Server() const { return server_; }

 private:
  // path names the control (or, for PlaceAll, the container) in warnings.
  void PlaceAll(const std::vector<FormControl>& controls, runtime::ControlSite* container, const std::string& path);
  void PlaceUserControl(const FormControl& control, runtime::ControlSite* container, const std::string& path);
  const SiteHook* sited_ = nullptr;  // during the constructor only
  // A label or a box, with the properties of its bag.
  void PlaceContainerControl(const FormControl& control, runtime::ControlSite* container, const std::string& path);
  void Start(runtime::ControlSite& site, const FormControl& control);
  void Warn(const std::string& where, std::string_view what);
  void ReportNotificationErrors();

  std::string source_;
  std::ostream& warnings_;
  int warningCount_ = 0;
  // Declared before every object it makes, so that it goes last.
  ServerLibrary server_;
  Ref<runtime::ContainerForm> form_;
  struct Placed {
    runtime::ControlSite* site;
    const FormControl* control;
    std::string who;
  };
  std::vector<Placed> userControls_;
};

// The path a rendering writes to when no -o is given: the form's name,
// reduced to a safe file name (file_names.h), with ".png" in the current
// folder, or, for a name of which nothing is left, the form file's own
// name, or "form".
std::string DefaultPicturePath(const FormFile& form, std::string_view formPath);

}  // namespace sf::app
