// Forms: design, properties, life cycle, activation, focus and the client
// area's picture.
#include "platform/runtime/forms.h"

#include <algorithm>

#include "platform/base/scale_mode.h"
#include "platform/base/text_compare.h"
#include "platform/runtime/form_classic_paint.h"
#include "platform/runtime/form_window.h"
#include "platform/runtime/resolve_color.h"
#include "platform/user/user.h"

namespace sf::runtime {

namespace {

// The one active form, and every loaded form (so that a modal form can
// hand the activation back to the form before it only if that one is
// still there).
Form* g_activeForm = nullptr;

// Never destroyed, so that a form that outlives main can still leave it.
std::vector<Form*>& LoadedForms() {
  static auto* forms = new std::vector<Form*>;
  return *forms;
}

// Compares addresses only and never dereferences form, so a pointer to a form that has since been
// destroyed may be passed.
bool IsLoadedForm(const Form* form) {
  const std::vector<Form*>& forms = LoadedForms();
  return std::find(forms.begin(), forms.end(), form) != forms.end();
}

// Handlers run from a copy, so that a handler that replaces itself does
// not destroy the function that is running.
void Fire(const std::function<void()>& handler) {
  if (!handler) return;
  const std::function<void()> copy = handler;
  copy();
}

// Index 2 of "Opt" reads "Opt(2)"; a negative index leaves the bare name.
std::string DescribeControl(std::string_view name, int32_t index) {
  std::string s(name);
  if (index >= 0) s += "(" + std::to_string(index) + ")";
  return s;
}

}  // namespace

Form::Form(std::string name) : name_(std::move(name)), icon_(LoadPicture()) {}

// Also takes the form out of g_activeForm and LoadedForms, which would otherwise keep a dangling
// pointer.
Form::~Form() { DestroyWindowState(); }

// ---------------------------------------------------------------------------
// Design
// ---------------------------------------------------------------------------

FormControl* Form::Find(std::string_view name, int32_t index) const {
  // Both parts must match, so the default index -1 finds a single control but no member of an
  // array.
  for (const auto& control : controls_)
    if (control->Index() == index && SameNoCase(control->Name(), name)) return control.get();
  return nullptr;
}

// Called by Add before the control is made, so a refused name leaves controls_ unchanged. With
// "Opt" index 0 present, index 1 passes, while index 0 and index -1 both raise.
void Form::CheckNameFree(std::string_view name, int32_t index) const {
  for (const auto& control : controls_) {
    if (!SameNoCase(control->Name(), name)) continue;
    // An array member never shares its name with a single control.
    if (control->Index() == index || control->Index() < 0 || index < 0)
      throw AutomationError(kErrInvalidProcedureCall,
                            "The form " + name_ + " already has a control named " + DescribeControl(name, index));
  }
}

AutomationError Form::MissingControl(std::string_view name, int32_t index) const {
  return AutomationError(kErrInvalidProcedureCall,
                         "The form " + name_ + " has no such control " + DescribeControl(name, index));
}

// ---------------------------------------------------------------------------
// Properties
// ---------------------------------------------------------------------------

void Form::put_Caption(std::string caption) {
  caption_ = std::move(caption);
  if (IsLoaded()) form_window::Present(*this);
}

void Form::putref_Icon(Ref<Picture> icon) {
  if (!icon) icon = LoadPicture();
  if (icon->Type() != PICTYPE_ICON && icon->Type() != PICTYPE_NONE) throw AutomationError(kErrInvalidPropertyValue);
  icon_ = std::move(icon);
  if (IsLoaded()) form_window::Present(*this);
}

void Form::put_BorderStyle(int16_t borderStyle) {
  if (borderStyle < vbBSNone || borderStyle > vbSizableToolWindow) throw AutomationError(kErrInvalidPropertyValue);
  borderStyle_ = borderStyle;
}

void Form::put_BackColor(OleColor color) {
  // Called only for its check: a colour that does not resolve raises here, before the old one is
  // overwritten. The window shows the new colour at the next RenderClientArea.
  ResolveColor(color);
  backColor_ = color;
}

void Form::put_ClientWidth(float twips) {
  if (!(twips >= 0)) throw AutomationError(kErrInvalidPropertyValue);
  const int32_t pixels = TwipsToPixels(twips);
  clientWidth_ = twips;
  if (IsLoaded()) form_window::Resize(*this, {pixels, ClientPixels().cy});
}

void Form::put_ClientHeight(float twips) {
  if (!(twips >= 0)) throw AutomationError(kErrInvalidPropertyValue);
  const int32_t pixels = TwipsToPixels(twips);
  clientHeight_ = twips;
  if (IsLoaded()) form_window::Resize(*this, {ClientPixels().cx, pixels});
}

Size Form::ClientPixels() const { return {TwipsToPixels(clientWidth_), TwipsToPixels(clientHeight_)}; }

// ---------------------------------------------------------------------------
// Life cycle
// ---------------------------------------------------------------------------

void Form::Load() {
  if (IsLoaded()) return;
  const Size client = ClientPixels();
  window_ = OwnedWindow(form_window::Create(*this, client));
  if (!window_) throw AutomationError(kErrOutOfMemory, "The window of the form " + name_ + " could not be created");
  LoadedForms().push_back(this);
  Fire(OnLoad);
}

void Form::Show() {
  Load();
  if (!visible_) {
    visible_ = true;
    form_window::Show(*this, true);
  }
  Activate();
  if (IsLoaded()) RenderClientArea();
}

void Form::ShowModal() {
  if (modal_ || IsVisible())
    throw AutomationError(kErrFormAlreadyDisplayed, "Form already displayed; can't show modally");
  Form* const previous = g_activeForm;
  modal_ = true;
  form_window::ModalState state;
  try {
    Load();
    state = form_window::BeginModal(*this);
    Show();
    RunModalLoop();
  } catch (...) {
    // The dialog could never be closed now; it goes, and the error reaches
    // the caller. A second error from its Unload handler is dropped.
    modal_ = false;
    try {
      Unload();
    } catch (...) {
      DestroyWindowState();
    }
    form_window::EndModal(state);
    throw;
  }
  modal_ = false;
  form_window::EndModal(state);
  if (previous && previous != this && IsLoadedForm(previous) && previous->IsVisible()) previous->Activate();
}

void Form::Hide() {
  if (!IsLoaded()) return;
  visible_ = false;
  form_window::Show(*this, false);
  if (g_activeForm == this) g_activeForm = nullptr;
}

void Form::Unload() {
  // unloading_ turns a call to Unload from inside the OnUnload handler into a no-op instead of a
  // recursion.
  if (!IsLoaded() || unloading_) return;
  unloading_ = true;
  // The window goes even when the handler fails.
  struct Teardown {
    Form& form;
    ~Teardown() {
      form.unloading_ = false;
      form.DestroyWindowState();
    }
  } teardown{*this};
  // The window still exists while the handler runs; teardown destroys it when this function is
  // left, by return or by exception.
  Fire(OnUnload);
}

void Form::DestroyWindowState() {
  if (!IsLoaded()) return;
  if (g_activeForm == this) g_activeForm = nullptr;
  std::vector<Form*>& forms = LoadedForms();
  forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
  frameImage_ = OwnedBitmap();
  form_window::Release(*this);
  window_ = OwnedWindow();
  visible_ = false;
  // A form loaded again starts with the focus on its first control.
  focus_ = nullptr;
}

// ---------------------------------------------------------------------------
// Activation and focus
// ---------------------------------------------------------------------------

bool Form::IsActive() const { return g_activeForm == this; }

Form* Form::ActiveForm() { return g_activeForm; }

void Form::Activate() {
  if (g_activeForm == this || !IsVisible()) return;
  // The active form is cleared first, so the old form's handler already sees IsActive() false, and
  // if it throws no form is left active.
  if (Form* previous = std::exchange(g_activeForm, nullptr)) Fire(previous->OnDeactivate);
  g_activeForm = this;
  // A focus that is still usable survives switching away and back; otherwise the first control
  // that takes it is chosen. This precedes OnActivate so that the handler can read or move the
  // focus.
  if (!focus_ || !focus_->IsLive() || !focus_->TakesFocus()) focus_ = NextFocus(nullptr);
  Fire(OnActivate);
}

void Form::Deactivate() {
  if (g_activeForm != this) return;
  g_activeForm = nullptr;
  Fire(OnDeactivate);
}

void Form::SetFocus(FormControl& control) {
  // Comparing the address with what Find returns refuses a control of another form, even one with
  // the same name and index.
  if (!control.TakesFocus() || !control.IsLive() || Find(control.Name(), control.Index()) != &control)
    throw AutomationError(kErrInvalidProcedureCall,
                          "The control " + DescribeControl(control.Name(), control.Index()) + " cannot take the focus");
  focus_ = &control;
}

// Searches once round the list, starting behind after. With three controls and after at position
// 1, the order is 2, 0, 1, so after itself is the last candidate. A null after matches nothing and
// the search starts at 0.
FormControl* Form::NextFocus(const FormControl* after) const {
  const auto current =
      std::find_if(controls_.begin(), controls_.end(), [&](const auto& control) { return control.get() == after; });
  const size_t start = current == controls_.end() ? 0 : static_cast<size_t>(current - controls_.begin()) + 1;
  for (size_t k = 0; k < controls_.size(); ++k) {
    FormControl* candidate = controls_[(start + k) % controls_.size()].get();
    if (candidate->TakesFocus() && candidate->IsLive()) return candidate;
  }
  return nullptr;
}

CommandButton* Form::EnterButton() const {
  // A focused button wins over the Default one. The cast gives null for no focus or another kind
  // of control, and the search below then takes the first live Default button in the order added.
  if (auto* focused = dynamic_cast<CommandButton*>(focus_); focused && focused->IsLive()) return focused;
  for (const auto& control : controls_)
    if (auto* button = dynamic_cast<CommandButton*>(control.get()); button && button->get_Default() && button->IsLive())
      return button;
  return nullptr;
}

CommandButton* Form::CancelButton() const {
  for (const auto& control : controls_)
    if (auto* button = dynamic_cast<CommandButton*>(control.get()); button && button->get_Cancel() && button->IsLive())
      return button;
  return nullptr;
}

// ---------------------------------------------------------------------------
// The client area
// ---------------------------------------------------------------------------

HWND Form::hWnd() {
  // Reading the handle, the DC or the image of an unloaded form therefore creates its window and
  // runs OnLoad.
  Load();
  return window_.get();
}

HDC Form::hDC() { return GetDC(hWnd()); }

HBITMAP Form::Image() { return GetWindowImage(hWnd()); }

ControlPaintState Form::PaintState() const { return {focus_, EnterButton(), IsActive()}; }

void Form::RenderClientArea() {
  const HDC dc = hDC();
  RECT client;
  if (!GetClientRect(window_.get(), &client)) return;
  FillSolid(dc, client, ResolveColor(backColor_));
  const ControlPaintState state = PaintState();
  // Graphical controls live on the form's own surface, beneath the windowed
  // ones.
  for (const bool graphical : {true, false})
    for (const auto& control : controls_)
      if (control->IsGraphical() == graphical && control->get_Visible()) control->Paint(dc, state);
  form_window::Present(*this);
}

}  // namespace sf::runtime
