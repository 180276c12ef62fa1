#include "app/forms/form_render.h"

#include <filesystem>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <utility>

#include "app/forms/container_controls.h"
#include "app/forms/file_names.h"
#include "app/forms/form_limits.h"
#include "app/forms/message_text.h"
#include "typelib/type_library.h"

namespace sf::app {

namespace {

using runtime::ControlSite;

// ---------------------------------------------------------------------------
// Extents
// ---------------------------------------------------------------------------

std::string PathOf(const std::string& containerPath, const FormControl& control, size_t index) {
  return ControlPath(containerPath, control.name, index);
}

std::string Describe(const std::string& path) { return "control '" + Printable(path) + "'"; }

const typelib::CoClassInfo* FindLibraryControl(std::string_view name) {
  for (const typelib::CoClassInfo& c : typelib::Library().classes)
    if (c.control && c.name == name) return &c;
  return nullptr;
}

Rect BoundsOf(const FormControl& control) {
  return Rect{control.left, control.top, control.left + control.width, control.top + control.height};
}

std::string ErrorText(const AutomationError& e) {
  return "error " + std::to_string(e.Number()) + ": " + e.Description();
}

}  // namespace

void CheckRenderExtents(const FormFile& form, std::string_view sourceName) {
  // A picture of the form needs at least a pixel each way.
  if (form.width < 1 || form.height < 1)
    throw FormLimitError(Printable(sourceName) + ": the form is " + std::to_string(form.width) + " x " +
                         std::to_string(form.height) + " pixels; the host renders forms of 1 to " +
                         std::to_string(kMaxSide) + " pixels a side");
  CheckFormLimits(form, sourceName);
}

std::string DefaultPicturePath(const FormFile& form, std::string_view formPath) {
  std::string name = SafeFileName(form.name);
  if (name.empty()) name = SafeFileName(std::filesystem::path(formPath).stem().string());
  return (name.empty() ? std::string("form") : name) + ".png";
}

// ---------------------------------------------------------------------------
// The rendering
// ---------------------------------------------------------------------------

FormRendering::FormRendering(const FormFile& form, bool designMode, std::string_view sourceName, std::ostream& warnings,
                             const SiteHook& sited)
    : source_((CheckRenderExtents(form, sourceName), Printable(sourceName))), warnings_(warnings) {
  if (sited) sited_ = &sited;
  form_ = runtime::ContainerForm::Create(form.width, form.height);
  form_->SetUserMode(!designMode);
  // A value the form does not take leaves the form's own, with a warning.
  for (const FormProperty& p : FormProperties()) {
    try {
      p.apply(*form_, form);
    } catch (const AutomationError& e) {
      Warn("the form", std::string(p.columns.name) + ": " + ErrorText(e) + "; its default is used");
    }
  }
  {
    // The form composes once, with every control in place, rather than at
    // each control's repaint.
    const runtime::DeferredComposition deferred(*form_);
    PlaceAll(form.controls, nullptr, "");
    for (const Placed& p : userControls_) Start(*p.site, *p.control);
    for (const Placed& p : userControls_) p.site->DeliverShow();
  }
  ReportNotificationErrors();
  // The entries of the file are the caller's and may go now.
  userControls_.clear();
  sited_ = nullptr;
}

FormRendering::~FormRendering() {
  // The controls terminate while their server is still loaded, and the
  // form, which is going, composes no more.
  form_->DeferComposition();
  form_->Unload();
}

void FormRendering::Warn(const std::string& where, std::string_view what) {
  warnings_ << source_ << ": warning: " << where << ": " << Printable(what) << '\n';
  ++warningCount_;
}

// Sites every control, outermost first, each followed by the controls
// inside it, so that the z-order is the file's.
void FormRendering::PlaceAll(const std::vector<FormControl>& controls, ControlSite* container,
                             const std::string& containerPath) {
  for (size_t i = 0; i < controls.size(); ++i) {
    const FormControl& control = controls[i];
    // A control the reader kept unread was warned about there.
    if (!control.kept.empty()) continue;
    const std::string path = PathOf(containerPath, control, i);
    if (control.className == kLabelClass || control.className == kBoxClass)
      PlaceContainerControl(control, container, path);
    else
      PlaceUserControl(control, container, path);
  }
}

void FormRendering::PlaceUserControl(const FormControl& control, ControlSite* container, const std::string& path) {
  const std::string who = Describe(path);
  const typelib::CoClassInfo* info = FindLibraryControl(control.className);
  if (!info) {
    Warn(who, "unknown control class '" + control.className + "': left out, with any controls inside it");
    return;
  }
  ControlSite* site = nullptr;
  // A control the server cannot make stops the rendering: what is left
  // would not be the form.
  try {
    site = &form_->Site(server_.CreateInstance(*info), control.name, BoundsOf(control), container);
  } catch (const AutomationError& e) {
    throw FormFileError(source_ + ": " + who + ": " + ErrorText(e));
  } catch (const std::runtime_error& e) {
    throw FormFileError(source_ + ": " + who + ": " + e.what());
  }
  userControls_.push_back({site, &control, who});
  if (sited_) (*sited_)(*site, control);
  PlaceAll(control.controls, site, path);
}

void FormRendering::Start(ControlSite& site, const FormControl& control) {
  site.DeliverInitialize();
  // The control reads a copy: the form file stays as it was loaded.
  runtime::PropertyBag bag = control.properties;
  site.DeliverReadProperties(bag);
  site.DeliverExtent(control.width, control.height);
}

void FormRendering::PlaceContainerControl(const FormControl& control, ControlSite* container, const std::string& path) {
  const std::string who = Describe(path);
  try {
    ControlSite& site = control.className == kLabelClass
                            ? form_->AddLabel(control.name, runtime::LabelStyle{}, BoundsOf(control), container)
                            : form_->AddBox(control.name, OleColor(kBoxFillColor), BoundsOf(control), container);
    // Each property on its own: one of the wrong type keeps its default and
    // the others still apply.
    for (const runtime::PropertyBag::Entry& entry : control.properties.Entries()) {
      try {
        PutContainerControlProperty(site, entry.name, entry.value);
      } catch (const AutomationError& e) {
        Warn(who, "property '" + entry.name + "': " + ErrorText(e) + "; its default is used");
      }
    }
    PlaceAll(control.controls, &site, path);
  } catch (const AutomationError& e) {
    Warn(who, ErrorText(e) + ": left out, with any controls inside it");
  }
}

// A control's notifications cannot stop the form; the error the last one
// let out is reported with the control.
void FormRendering::ReportNotificationErrors() {
  for (const Placed& p : userControls_)
    if (const auto& error = p.site->LastError()) Warn(p.who, "the control raised " + ErrorText(*error));
}

}  // namespace sf::app
