#include "app/about_dialog.h"

#include <utility>

#include "platform/ole/late_bound.h"

namespace sf::app {

namespace {

// The application's idle hook for the length of the call.
class ScopedIdleHook {
 public:
  explicit ScopedIdleHook(runtime::Form::IdleHook hook)
      : previous_(runtime::Form::SetApplicationIdleHook(std::move(hook))) {}
  ~ScopedIdleHook() { runtime::Form::SetApplicationIdleHook(std::move(previous_)); }
  ScopedIdleHook(const ScopedIdleHook&) = delete;
  ScopedIdleHook& operator=(const ScopedIdleHook&) = delete;

 private:
  runtime::Form::IdleHook previous_;
};

}  // namespace

bool CallAboutPressingOk(DispatchObject* panel, const AboutDialogReader& reader) {
  bool pressed = false;
  const ScopedIdleHook hook([&](runtime::Form& dialog) {
    if (std::exchange(pressed, true)) return;
    if (reader) reader(dialog);
    dialog.Input().Click("cmdOK");
  });
  CallMethod(panel, "About");
  return pressed;
}

}  // namespace sf::app
