// What the About tests share: hooks for the application's idle hook
// (runtime::ScopedIdleHook), so that a test can drive the dialog that About
// shows by itself, as a host does.
#pragma once

#include <functional>
#include <utility>

#include "platform/runtime/forms.h"

namespace sf::test {

// A hook that, the first time a dialog waits for input, runs inspect on it
// and then queues what close queues; later calls add nothing, so that a
// dialog the queued input did not close ends in the forms run time's error.
inline runtime::Form::IdleHook InspectThen(const std::function<void(runtime::Form&)>& inspect,
                                           const std::function<void(runtime::InputQueue&)>& close) {
  auto done = std::make_shared<bool>(false);
  return [=](runtime::Form& form) {
    if (std::exchange(*done, true)) return;
    if (inspect) inspect(form);
    close(form.Input());
  };
}

inline void PressOK(runtime::InputQueue& input) { input.Click("cmdOK"); }

}  // namespace sf::test
