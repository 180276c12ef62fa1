#include "app/forms/about_dialog.h"

#include <utility>

#include "platform/ole/late_bound.h"

namespace sf::app {

bool CallAboutPressingOk(DispatchObject* panel, const AboutDialogReader& reader) {
  bool pressed = false;
  const runtime::ScopedIdleHook hook([&](runtime::Form& dialog) {
    if (std::exchange(pressed, true)) return;
    if (reader) reader(dialog);
    dialog.Input().Click("cmdOK");
  });
  CallMethod(panel, "About");
  return pressed;
}

}  // namespace sf::app
