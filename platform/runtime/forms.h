// Forms: top-level windows for dialogs, with their controls, their load,
// show (modeless or modal), hide and unload, and their pictures.
//
// A form is designed in code: set its properties, Add its controls and set
// theirs, install its event handlers. Load creates its window (a window of
// the form's inner size, the client area; its retained image holds what
// the form shows). Show makes it visible and active. ShowModal does the
// same and then runs a message loop that takes the actions of the form's
// InputQueue in order until the form is unloaded (or hidden); when the
// queue runs dry the loop calls the idle hook, and when that adds nothing
// either, it waits for the platform's input (form_window.h). On the real
// platform the window is a top-level window of the system's, whose mouse,
// key, activation and close messages become the form's input actions, and
// the window that owns it is disabled while it is shown modally. On our
// own platform nothing but the queue gives a form input: nobody could ever
// close the dialog, so ShowModal unloads it and raises error 5 with a
// description that says so, instead of waiting.
//
// Activation. One form at a time is the active form. A form becomes active
// when it is shown and when the person switches back to it (or clicks it
// after switching away); each time its Activate handler runs. Switching
// away, or activating another form, runs Deactivate. Keys and typing reach
// only the active form: while the person is away they go elsewhere and the
// form drops them. When a modal form closes, the form that was active
// before it becomes active again.
//
// Focus goes to the first control (in the order added) that takes it, when
// the form is first activated; clicks and Tab move it. Enter presses the
// focused button, else the Default button, else gives a multi-line text
// box a new line; Escape presses the Cancel button.
//
// Errors raised by an event handler inside the modal loop unload the form
// and reach the caller of ShowModal. A click or scroll naming a control the
// form does not have is such an error (5), so that a script with a typo
// fails instead of leaving the dialog open.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/automation_error.h"
#include "platform/base/color.h"
#include "platform/base/scale_mode.h"
#include "platform/gdi/gdi.h"
#include "platform/ole/picture.h"
#include "platform/runtime/form_controls.h"
#include "platform/runtime/input_queue.h"
#include "platform/runtime/runtime_api.h"
#include "platform/user/user_owners.h"

namespace sf::runtime {

// BorderStyle of a form (0 and 1 are the controls' vbBSNone, vbFixedSingle).
inline constexpr int16_t vbSizable = 2;
inline constexpr int16_t vbFixedDouble = 3;  // the fixed dialog frame
inline constexpr int16_t vbFixedToolWindow = 4;
inline constexpr int16_t vbSizableToolWindow = 5;

// "Form already displayed; can't show modally".
inline constexpr int32_t kErrFormAlreadyDisplayed = 400;

class SF_RUNTIME_API Form {
 public:
  explicit Form(std::string name);
  // Destroys the window of a loaded form without running its handlers.
  ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const std::string& Name() const { return name_; }

  // ---- Design -------------------------------------------------------------

  // A new control, painted above the controls of its layer added before it.
  // Names compare without regard to case; a name may be taken either by
  // one control (index -1) or by the members of a control array, each index
  // once. Raises 5 for a name that is taken.
  template <class Control>
  Control& Add(std::string name, int32_t index = -1) {
    CheckNameFree(name, index);
    auto control = std::make_unique<Control>(std::move(name), index);
    Control& added = *control;
    controls_.push_back(std::move(control));
    return added;
  }
  // The control of that name and index, or null.
  FormControl* Find(std::string_view name, int32_t index = -1) const;
  // The same as a Control; raises 5 when there is none of that kind.
  template <class Control>
  Control& Get(std::string_view name, int32_t index = -1) const {
    auto* control = dynamic_cast<Control*>(Find(name, index));
    if (!control) throw MissingControl(name, index);
    return *control;
  }
  const std::vector<std::unique_ptr<FormControl>>& Controls() const { return controls_; }

  // ---- Properties -----------------------------------------------------------

  // The title-bar text; a loaded form's window shows it at once, as it
  // does the icon.
  const std::string& get_Caption() const { return caption_; }
  void put_Caption(std::string caption);
  // The window icon, shown in the title bar: an icon picture, or Nothing
  // or the empty picture for none; another picture raises 380.
  Ref<Picture> get_Icon() const { return icon_; }
  void putref_Icon(Ref<Picture> icon);
  // 0 to 5; 3 is the fixed dialog frame.
  int16_t get_BorderStyle() const { return borderStyle_; }
  void put_BorderStyle(int16_t borderStyle);
  OleColor get_BackColor() const { return backColor_; }
  void put_BackColor(OleColor color);
  // The inner (client) size in twips; a loaded form's window follows.
  float get_ClientWidth() const { return clientWidth_; }
  void put_ClientWidth(float twips);
  float get_ClientHeight() const { return clientHeight_; }
  void put_ClientHeight(float twips);
  // The inner size in the form's scale, twips, as whole pixels.
  float get_ScaleWidth() const { return PixelsToTwips(ClientPixels().cx); }
  float get_ScaleHeight() const { return PixelsToTwips(ClientPixels().cy); }
  // The title bar's close button and icon.
  bool get_ControlBox() const { return controlBox_; }
  void put_ControlBox(bool controlBox) { controlBox_ = controlBox; }
  // Kept for the designer; this run time draws neither button and has no
  // task bar.
  bool get_MinButton() const { return minButton_; }
  void put_MinButton(bool minButton) { minButton_ = minButton; }
  bool get_MaxButton() const { return maxButton_; }
  void put_MaxButton(bool maxButton) { maxButton_ = maxButton; }
  bool get_ShowInTaskbar() const { return showInTaskbar_; }
  void put_ShowInTaskbar(bool show) { showInTaskbar_ = show; }

  // ---- Events ---------------------------------------------------------------

  std::function<void()> OnLoad;
  std::function<void()> OnActivate;
  std::function<void()> OnDeactivate;
  std::function<void()> OnUnload;
  // Called by the modal loop when the input queue is empty and the form is
  // still shown; it may queue input, close the form, or do nothing.
  std::function<void(Form&)> OnIdle;

  // The application's idle hook, for the modal forms without an OnIdle of
  // their own: a host installs it to drive the dialogs that a control shows
  // by itself and that the host has no other way to reach (an About box).
  // Returns the hook it replaces; an empty one removes it.
  using IdleHook = std::function<void(Form&)>;
  static IdleHook SetApplicationIdleHook(IdleHook hook);

  // ---- Life cycle -----------------------------------------------------------

  // Creates the window (hidden) and runs Load; nothing for a loaded form.
  void Load();
  // Loads, makes visible, activates and renders.
  void Show();
  // Shows and waits in the modal loop until the form is unloaded or
  // hidden. Raises 400 when the form is already visible or modal, and 5
  // when it runs out of input (see above).
  void ShowModal();
  void Hide();
  // Runs Unload and destroys the window. The form keeps its properties and
  // controls and can be loaded again.
  void Unload();

  bool IsLoaded() const { return static_cast<bool>(window_); }
  bool IsVisible() const { return IsLoaded() && visible_; }
  bool IsModal() const { return modal_; }
  bool IsActive() const;
  static Form* ActiveForm();

  InputQueue& Input() { return input_; }
  // Processes the queued actions of a modeless form now, in order.
  void ProcessInput();

  // ---- Focus ----------------------------------------------------------------

  FormControl* ActiveControl() const { return focus_; }
  // Gives the focus to a live control that takes it; raises 5 otherwise.
  void SetFocus(FormControl& control);

  // ---- Pictures -------------------------------------------------------------

  // The window (loading the form first), its DC and its retained image.
  HWND hWnd();
  HDC hDC();
  HBITMAP Image();
  // Paints the back colour and the controls into the window's image.
  void RenderClientArea();
  // The size of the form with its frame and title bar, in pixels.
  Size FrameSize() const;
  // Renders the client area and draws the whole window, frame, title bar
  // and client area, with its top-left at (x, y) of hdc.
  void RenderWithFrame(HDC hdc, int32_t x, int32_t y);
  // The same into a bitmap of FrameSize that the form owns, kept until the
  // next call or until the form is unloaded; select it out of any DC
  // before either.
  HBITMAP RenderWithFrame();

 private:
  Size ClientPixels() const;
  void CheckNameFree(std::string_view name, int32_t index) const;
  AutomationError MissingControl(std::string_view name, int32_t index) const;
  void Activate();
  void Deactivate();
  void DestroyWindowState();
  ControlPaintState PaintState() const;
  CommandButton* EnterButton() const;
  CommandButton* CancelButton() const;
  FormControl* NextFocus(const FormControl* after) const;
  void DrawTitleBar(HDC hdc, const Rect& bar);

  // The modal loop and the actions it processes (form_input.cpp).
  void RunModalLoop();
  void Dispatch(InputAction& action);
  void Handle(const ClickAction& click);
  void Handle(const KeyAction& key);
  void Handle(const TypeAction& type);
  void Handle(const SwitchAwayAction&);
  void Handle(const SwitchBackAction&);
  void Handle(const CloseAction&);
  void Handle(const ScrollAction& scroll);
  void Handle(const SnapshotAction& snapshot);

  std::string name_;
  std::vector<std::unique_ptr<FormControl>> controls_;
  std::string caption_;
  Ref<Picture> icon_;
  int16_t borderStyle_ = vbSizable;
  OleColor backColor_ = kButtonFace;
  // The designer's default inner size.
  float clientWidth_ = 4680;
  float clientHeight_ = 3195;
  bool controlBox_ = true;
  bool minButton_ = true;
  bool maxButton_ = true;
  bool showInTaskbar_ = true;

  OwnedWindow window_;
  OwnedBitmap frameImage_;
  bool visible_ = false;
  bool modal_ = false;
  bool unloading_ = false;
  FormControl* focus_ = nullptr;
  InputQueue input_;
};

// The application's idle hook for the life of the object; the one it replaced
// comes back afterwards.
class SF_RUNTIME_API ScopedIdleHook {
 public:
  explicit ScopedIdleHook(Form::IdleHook hook) : previous_(Form::SetApplicationIdleHook(std::move(hook))) {}
  ~ScopedIdleHook() { Form::SetApplicationIdleHook(std::move(previous_)); }
  ScopedIdleHook(const ScopedIdleHook&) = delete;
  ScopedIdleHook& operator=(const ScopedIdleHook&) = delete;

 private:
  Form::IdleHook previous_;
};

}  // namespace sf::runtime
