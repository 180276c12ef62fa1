#include "app/cli/panel_session.h"

#include <algorithm>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/cli/panel_values.h"
#include "app/cli/picture_output.h"
#include "app/forms/container_controls.h"
#include "app/forms/form_file.h"
#include "app/forms/form_limits.h"
#include "app/forms/message_text.h"
#include "host/server_library.h"
#include "panel/panel_properties.h"
#include "platform/base/scale_mode.h"
#include "platform/ole/connection_point.h"
#include "platform/ole/late_bound.h"
#include "platform/runtime/composition.h"
#include "platform/runtime/container_form.h"

namespace sf::app {

namespace {

constexpr std::string_view kPanelClass = "Sheenframe";
constexpr std::string_view kPanelName = "Sheenframe1";
// The size a new panel gives itself: 1230 x 510 twips.
constexpr int32_t kNewPanelWidth = 82;
constexpr int32_t kNewPanelHeight = 34;

constexpr std::string_view kCommand = "panel";

// The option that asks for each kind of action, for messages.
std::string_view OptionOf(PanelAction::Kind kind) {
  switch (kind) {
    case PanelAction::Kind::Set: return "--set";
    case PanelAction::Kind::Call: return "--call";
    case PanelAction::Kind::Get: return "--get";
    case PanelAction::Kind::Input: break;
  }
  return "";
}

// ---------------------------------------------------------------------------
// Events
// ---------------------------------------------------------------------------

// A sink advised on the panel's event connection point for the lifetime of
// the object.
class EventConnection {
 public:
  EventConnection(const Ref<DispatchObject>& panel, std::ostream& out) {
    auto* container = dynamic_cast<ConnectionPointContainer*>(panel.get());
    point_ = container ? container->FindConnectionPoint(typelib::SheenframeEvents().iid) : nullptr;
    if (!point_) throw std::runtime_error("the panel offers no connection point for its events");
    cookie_ = point_->Advise(
        MakeRef<FunctionSink>([&out](DISPID id, std::span<Variant> args) { out << DescribeEvent(id, args) << '\n'; }));
  }
  ~EventConnection() { point_->Unadvise(cookie_); }
  EventConnection(const EventConnection&) = delete;
  EventConnection& operator=(const EventConnection&) = delete;

 private:
  ConnectionPoint* point_ = nullptr;
  uint32_t cookie_ = 0;
};

// Prints the PropertyChanged notifications that reach the panel's site.
class ChangePrinter {
 public:
  ChangePrinter(runtime::UserControl& surface, std::ostream& out)
      : surface_(surface), cookie_(surface.AddPropertyChangedObserver([&out](std::string_view name) {
          out << "PropertyChanged " << name << '\n';
        })) {}
  ~ChangePrinter() { surface_.RemovePropertyChangedObserver(cookie_); }
  ChangePrinter(const ChangePrinter&) = delete;
  ChangePrinter& operator=(const ChangePrinter&) = delete;

 private:
  runtime::UserControl& surface_;
  uint32_t cookie_;
};

// ---------------------------------------------------------------------------
// The session
// ---------------------------------------------------------------------------

class PanelSession {
 public:
  PanelSession(const PanelOptions& options, std::ostream& out, std::ostream& err)
      : o_(options), out_(out), err_(err), loaded_(LoadFormFile()) {}
  ~PanelSession() {
    // The form terminates the panel while the observers are still there to
    // hear it; the server is unloaded last, when it agrees.
    if (form_) form_->Unload();
  }
  PanelSession(const PanelSession&) = delete;
  PanelSession& operator=(const PanelSession&) = delete;

  int Run() {
    CheckLimits();
    CreateForm();
    PlacePanel();
    PlaceContainedBoxes();
    if (o_.width) SetSize(*o_.width, *o_.height);
    if (!loaded_) FitFormToPanel();
    site_->DeliverShow();
    form_->Compose();
    ReportNotificationError();
    for (const PanelAction& action : o_.actions) Perform(action);
    if (o_.props) PrintProperties();
    if (!o_.savePath.empty()) Save();
    if (!o_.picture.path.empty()) WriteSurface();
    return status_;
  }

 private:
  std::optional<FormFile> LoadFormFile() const {
    if (o_.loadPath.empty()) return std::nullopt;
    FormFile form = LoadForm(o_.loadPath, err_, FormReading::Saving(!o_.savePath.empty()));
    if (!FindFirstControl(form, kPanelClass))
      throw std::runtime_error("the form '" + o_.loadPath + "' holds no " + std::string(kPanelClass) + " control");
    return form;
  }

  const FormControl* LoadedPanel() const { return loaded_ ? FindFirstControl(*loaded_, kPanelClass) : nullptr; }

  // What the session will make, the loaded form or a form of the panel's
  // size, with the size of --size and the pictures of --set, measured
  // against the host's limits before the server is loaded.
  void CheckLimits() const {
    FormFile plan = loaded_ ? *loaded_ : FormFile{};
    if (!loaded_) {
      plan.width = o_.width.value_or(kNewPanelWidth);
      plan.height = o_.height.value_or(kNewPanelHeight);
      plan.controls.push_back(FormControl{
          std::string(kPanelClass), std::string(kPanelName), 0, 0, plan.width, plan.height, {}, {}, {}, {}});
    }
    FormControl& panel = *FindFirstControl(plan, kPanelClass);
    if (o_.width) {
      panel.width = *o_.width;
      panel.height = *o_.height;
    }
    for (size_t i = 0; i < o_.actions.size(); ++i)
      if (o_.actions[i].kind == PanelAction::Kind::Set && o_.actions[i].value.Type() == VarType::Object)
        panel.properties.Store("--set " + std::to_string(i), o_.actions[i].value);
    CheckFormLimits(plan, loaded_ ? o_.loadPath : std::string("the panel"));
  }

  void CreateForm() {
    form_ = loaded_ ? runtime::ContainerForm::Create(std::max(loaded_->width, 1), std::max(loaded_->height, 1))
                    : runtime::ContainerForm::Create(o_.width.value_or(1), o_.height.value_or(1));
    form_->SetUserMode(!o_.design);
    // A loaded form's colour and scale mode may be ones the form does not
    // take; they are warned about, as render warns about them. The command
    // line's scale mode goes before the loaded one.
    FormFile given = loaded_ ? *loaded_ : FormFile{};
    if (o_.scaleModeGiven || !loaded_) given.scaleMode = o_.scaleMode;
    for (const FormProperty& p : FormProperties()) Tolerate(p.columns.name, [&] { p.apply(*form_, given); });
  }

  template <class Apply>
  void Tolerate(std::string_view property, Apply apply) {
    try {
      apply();
    } catch (const AutomationError& e) {
      err_ << Printable(o_.loadPath) << ": warning: the form: " << property << ": error " << e.Number() << ": "
           << e.Description() << "; its default is used\n";
    }
  }

  // Initialize, then InitProperties or ReadProperties, then the extent: the
  // size a new panel gave itself, or the loaded one's.
  void PlacePanel() {
    panel_ = server_.CreateInstance(typelib::SheenframeClass());
    const FormControl* loaded = LoadedPanel();
    const Rect bounds =
        loaded ? Rect{loaded->left, loaded->top, loaded->left + loaded->width, loaded->top + loaded->height} : Rect{};
    site_ = &form_->Site(panel_, loaded ? loaded->name : std::string(kPanelName), bounds);
    if (o_.events) {
      changes_.emplace(*site_->Surface(), out_);
      events_.emplace(panel_, out_);
    }
    site_->DeliverInitialize();
    if (loaded) {
      runtime::PropertyBag bag = loaded->properties;
      site_->DeliverReadProperties(bag);
      site_->DeliverExtent(loaded->width, loaded->height);
    } else {
      site_->DeliverInitProperties();
      site_->DeliverExtent(site_->Surface()->PixelWidth(), site_->Surface()->PixelHeight());
    }
  }

  // The boxes of --contain, children of the panel's site as the controls a
  // designer drops onto a panel are; the panel sees them among its
  // ContainedControls from its next repaint on (Show's, at the latest).
  void PlaceContainedBoxes() {
    // Button shadow grey: a box that shows on the panel's default face.
    constexpr OleColor kBoxColor{0x80000010};
    for (size_t i = 0; i < o_.contained.size(); ++i) {
      runtime::ControlSite& box =
          form_->AddBox("Box" + std::to_string(i + 1), kBoxColor, o_.contained[i].bounds, site_);
      box.SetVisible(o_.contained[i].visible);
    }
  }

  // Width and Height through the site's extender, as a script sets them, in
  // the container's scale.
  void SetSize(int32_t width, int32_t height) {
    const int scale = site_->ContainerScaleMode();
    const auto length = [&](int32_t pixels, bool horizontal) {
      return static_cast<float>(ScaleConvert(PixelsToTwips(pixels), vbTwips, scale, horizontal));
    };
    try {
      PutProperty(site_->Extender().get(), "Width", length(width, true));
      PutProperty(site_->Extender().get(), "Height", length(height, false));
    } catch (const AutomationError& e) {
      Fail("--size", e);
    }
  }

  // A form made for the panel alone is the panel's size.
  void FitFormToPanel() {
    const runtime::UserControl& surface = *site_->Surface();
    MoveWindow(form_->hWnd(), 0, 0, std::max(surface.PixelWidth(), 1), std::max(surface.PixelHeight(), 1),
               /*repaint=*/1);
  }

  // The site keeps the error of a notification that the panel let out.
  void ReportNotificationError() {
    if (site_->LastError()) Fail("placing the panel", *site_->LastError());
  }

  void Fail(std::string_view context, const AutomationError& e) {
    ReportAutomationError(err_, kCommand, context, e);
    status_ = kExitFailure;
  }

  void Perform(const PanelAction& action) {
    if (action.kind == PanelAction::Kind::Input) {
      if (!RunPanelInputAction(action.input, *site_, err_)) status_ = kExitFailure;
      return;
    }
    DispatchObject* panel = panel_.get();
    const std::string_view name = action.member->name;
    try {
      switch (action.kind) {
        case PanelAction::Kind::Set:
          if (action.member->kind == typelib::MemberKind::PropertyPutRef)
            PutPropertyRef(panel, name, action.value);
          else
            PutProperty(panel, name, action.value);
          break;
        case PanelAction::Kind::Call: CallMethod(panel, name); break;
        case PanelAction::Kind::Get: PrintProperty(*action.member); break;
        case PanelAction::Kind::Input: break;  // delivered above
      }
    } catch (const AutomationError& e) {
      Fail(std::string(OptionOf(action.kind)) + ' ' + std::string(name), e);
    }
  }

  void PrintProperty(const typelib::MemberInfo& get) {
    const Variant value = GetProperty(panel_.get(), get.name);
    out_ << get.name << " = " << FormatMemberValue(get.type, value) << '\n';
  }

  // Every property of the panel's table, in the interface's order.
  void PrintProperties() {
    for (const panel::Property& property : panel::Properties()) {
      try {
        PrintProperty(property.Member());
      } catch (const AutomationError& e) {
        Fail("--props " + std::string(property.Member().name), e);
      }
    }
  }

  void Save();
  void WriteSurface();

  const PanelOptions& o_;
  std::ostream& out_;
  std::ostream& err_;
  std::optional<FormFile> loaded_;
  // Declared before every object it makes, so that it goes last.
  ServerLibrary server_;
  Ref<DispatchObject> panel_;
  Ref<runtime::ContainerForm> form_;
  runtime::ControlSite* site_ = nullptr;
  std::optional<ChangePrinter> changes_;
  std::optional<EventConnection> events_;
  int status_ = kExitOk;
};

// WriteProperties into a bag, then the form file: the loaded form with the
// panel's new state, or a form made for the panel alone.
void PanelSession::Save() {
  FormFile file = loaded_ ? *loaded_ : FormFile{};
  if (!loaded_) {
    file.width = form_->PixelWidth();
    file.height = form_->PixelHeight();
    file.controls.emplace_back();
  }
  // The form as it ran, which the command line may have changed.
  file.scaleMode = form_->HasScaleModeMember() ? std::optional<int16_t>(form_->get_ScaleMode()) : std::nullopt;
  file.backColor = form_->get_BackColor();
  FormControl& entry = *FindFirstControl(file, kPanelClass);
  const Rect bounds = site_->Bounds();
  entry.name = site_->Name();
  entry.left = bounds.left;
  entry.top = bounds.top;
  entry.width = static_cast<int32_t>(bounds.Width());
  entry.height = static_cast<int32_t>(bounds.Height());
  entry.properties.Clear();
  form_->Save(*site_, entry.properties);
  try {
    SaveForm(o_.savePath, file, o_.output, &out_, o_.saveSpelling);
  } catch (const FormFileError& e) {
    ErrorMessage(err_, kCommand) << Printable(e.what()) << '\n';
    status_ = kExitFailure;
  }
}

// The panel as its container shows it, with the controls inside it, as
// RGBA: transparent where the panel is see-through and nothing inside it
// covers it.
void PanelSession::WriteSurface() {
  const runtime::AlphaPicture picture = form_->ComposeWithAlpha(*site_);
  try {
    WritePicture(o_.picture, picture.bitmap.get(), out_, o_.output, picture.alpha.data());
  } catch (const std::runtime_error& e) {
    ErrorMessage(err_, kCommand) << e.what() << '\n';
    status_ = kExitFailure;
  }
}

}  // namespace

int RunPanelSession(const PanelOptions& options, std::ostream& out, std::ostream& err) {
  PanelSession session(options, out, err);
  return session.Run();
}

}  // namespace sf::app
