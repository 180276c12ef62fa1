/*
 * Turns each simulated user step into an InputAction at the back of a first-in, first-out queue,
 * from which Pop takes the oldest.
 */
#include "platform/runtime/input_queue.h"

#include <utility>

namespace sf::runtime {

void InputQueue::Click(std::string control, int32_t index) { Push(ClickAction{std::move(control), index}); }

void InputQueue::Type(std::string text) { Push(TypeAction{std::move(text)}); }

void InputQueue::Reactivate() {
  SwitchAway();
  SwitchBack();
}

void InputQueue::Scroll(std::string textBox, int32_t lines, int32_t index) {
  Push(ScrollAction{std::move(textBox), lines, index});
}

void InputQueue::Snapshot(std::function<void(Form&)> inspect) { Push(SnapshotAction{std::move(inspect)}); }

std::optional<InputAction> InputQueue::Pop() {
  if (actions_.empty()) return std::nullopt;
  // Moved out before the slot is removed, so the caller owns the action and later pushes cannot
  // affect it.
  InputAction action = std::move(actions_.front());
  actions_.pop_front();
  return action;
}

}  // namespace sf::runtime
