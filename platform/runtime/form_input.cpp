// The modal loop of a form and the input actions it processes.
#include <utility>
#include <variant>

#include "platform/runtime/form_window.h"
#include "platform/runtime/forms.h"

namespace sf::runtime {

namespace {

// Allocated once on first use and never deleted, so the hook outlives static destruction at exit.
Form::IdleHook& ApplicationIdleHook() {
  static auto* hook = new Form::IdleHook;
  return *hook;
}

}  // namespace

// Hands back the hook it replaces, so a caller can put it back later.
Form::IdleHook Form::SetApplicationIdleHook(IdleHook hook) {
  return std::exchange(ApplicationIdleHook(), std::move(hook));
}

void Form::RunModalLoop() {
  while (IsVisible()) {
    if (input_.Empty()) {
      // A copy, so that a hook that replaces itself keeps running.
      const IdleHook idle = OnIdle ? OnIdle : ApplicationIdleHook();
      if (idle) idle(*this);
      if (!IsVisible()) return;
      // Then the platform's input, where there is any to wait for.
      if (input_.Empty() && form_window::WaitForInput(*this) && !IsVisible()) return;
    }
    std::optional<InputAction> action = input_.Pop();
    if (!action)
      throw AutomationError(kErrInvalidProcedureCall,
                            "The modal form " + Name() +
                                " is waiting for input, but its input queue is empty and its idle hook added none: "
                                "nobody could ever close it");
    Dispatch(*action);
    if (IsLoaded()) RenderClientArea();
  }
}

// Unlike the modal loop, this calls no idle hook and simply returns once the queue is empty.
void Form::ProcessInput() {
  while (IsVisible()) {
    std::optional<InputAction> action = input_.Pop();
    if (!action) return;
    Dispatch(*action);
    if (IsLoaded()) RenderClientArea();
  }
}

// The type held by the action selects the Handle overload, so a new kind of action needs one to
// compile.
void Form::Dispatch(InputAction& action) {
  std::visit([this](const auto& a) { Handle(a); }, action);
}

void Form::Handle(const ClickAction& click) {
  FormControl& control = Get<FormControl>(click.control, click.index);
  // A click on an inactive window activates it first.
  Activate();
  // Activation can hide the form or end the control's life, so both are checked before the
  // reference is used further.
  if (!IsVisible() || !control.IsLive()) return;
  // The focus moves before Click, so code run by the click already finds it here.
  if (control.TakesFocus()) focus_ = &control;
  if (auto* button = dynamic_cast<CommandButton*>(&control)) button->Click();
}

void Form::Handle(const KeyAction& key) {
  if (!IsActive()) return;
  switch (key.key) {
    case FormKey::Enter:
      if (CommandButton* button = EnterButton()) {
        button->Click();
      } else if (auto* box = dynamic_cast<TextBox*>(focus_); box && box->IsLive() && box->get_MultiLine()) {
        // TypeText stores the lone CR as CR LF: "ab" becomes "ab\r\n", unless the box is locked.
        box->TypeText("\r");
      }
      return;
    case FormKey::Escape:
      if (CommandButton* button = CancelButton()) button->Click();
      return;
    case FormKey::Tab:
      if (FormControl* next = NextFocus(focus_)) focus_ = next;
      return;
  }
}

void Form::Handle(const TypeAction& type) {
  if (!IsActive()) return;
  // A null focus_ also fails the cast, so the text is dropped.
  if (auto* box = dynamic_cast<TextBox*>(focus_); box && box->IsLive()) box->TypeText(type.text);
}

void Form::Handle(const SwitchAwayAction&) { Deactivate(); }

void Form::Handle(const SwitchBackAction&) { Activate(); }

void Form::Handle(const CloseAction&) { Unload(); }

void Form::Handle(const ScrollAction& scroll) {
  TextBox& box = Get<TextBox>(scroll.control, scroll.index);
  Activate();
  if (IsVisible() && box.IsLive()) box.ScrollBy(scroll.lines);
}

void Form::Handle(const SnapshotAction& snapshot) {
  RenderClientArea();
  if (!snapshot.inspect) return;
  const std::function<void(Form&)> inspect = snapshot.inspect;
  inspect(*this);
}

}  // namespace sf::runtime
