// The input queue of a form: what a person would do to a dialog, written
// down in advance (or from an idle hook) so that a modal dialog can be
// driven and closed without one.
//
// A form takes its actions one at a time, in the order they were queued,
// while it is shown modally (Form::ShowModal), and processes the whole
// queue on Form::ProcessInput for a modeless form. Controls are named as
// the form knows them; a control array member by its name and index.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "platform/runtime/runtime_api.h"

namespace sf::runtime {

class Form;

// A mouse click on a control: a command button is pressed (and takes the
// focus), a text box takes the focus; other controls ignore it. Clicking
// an inactive form activates it first.
struct ClickAction {
  std::string control;
  int32_t index = -1;  // -1: not a member of a control array
};

enum class FormKey : uint8_t {
  Enter,   // presses the focused button, else the Default button
  Escape,  // presses the Cancel button
  Tab,     // moves the focus to the next control that takes it
};

struct KeyAction {
  FormKey key = FormKey::Enter;
};

// Characters typed into the focused control; "\b" is a backspace.
struct TypeAction {
  std::string text;
};

// The person switches to another window, and back.
struct SwitchAwayAction {};
struct SwitchBackAction {};

// The person closes the window itself (its close button, the system
// menu's Close, Alt+F4), or the system takes it away: the form unloads.
struct CloseAction {};

// A click on a text box's scroll arrows: lines > 0 scrolls down.
struct ScrollAction {
  std::string control;
  int32_t lines = 0;
  int32_t index = -1;
};

// Renders the client area now and hands the form to inspect, which may
// read its pixels, its state, or queue more input.
struct SnapshotAction {
  std::function<void(Form&)> inspect;
};

using InputAction = std::variant<ClickAction, KeyAction, TypeAction, SwitchAwayAction, SwitchBackAction, CloseAction,
                                 ScrollAction, SnapshotAction>;

class SF_RUNTIME_API InputQueue {
 public:
  void Click(std::string control, int32_t index = -1);
  void PressEnter() { Push(KeyAction{FormKey::Enter}); }
  void PressEscape() { Push(KeyAction{FormKey::Escape}); }
  void PressTab() { Push(KeyAction{FormKey::Tab}); }
  void Type(std::string text);
  void SwitchAway() { Push(SwitchAwayAction{}); }
  void SwitchBack() { Push(SwitchBackAction{}); }
  // Away and back again: the form is activated once more.
  void Reactivate();
  void Close() { Push(CloseAction{}); }
  void Scroll(std::string textBox, int32_t lines, int32_t index = -1);
  void Snapshot(std::function<void(Form&)> inspect);

  void Push(InputAction action) { actions_.push_back(std::move(action)); }
  // The oldest action, taken off the queue; nothing when it is empty.
  std::optional<InputAction> Pop();
  bool Empty() const { return actions_.empty(); }
  size_t Size() const { return actions_.size(); }
  void Clear() { actions_.clear(); }

 private:
  std::deque<InputAction> actions_;
};

}  // namespace sf::runtime
