// About as a host calls it: the method shows a modal dialog that waits for
// a person, and the host plays that person. Once the dialog is shown and
// waits for input, the application's idle hook hands it to the host's
// reader (to picture it, to read its captions) and then presses OK, which
// closes the dialog and lets About return.
#pragma once

#include <functional>

#include "platform/ole/dispatch_object.h"
#include "platform/runtime/forms.h"

namespace sf::app {

using AboutDialogReader = std::function<void(runtime::Form& dialog)>;

// Calls About on the panel by name. The reader runs once, the first time
// the dialog waits; later waits add nothing, so that a dialog which OK does
// not close ends in the forms run time's error rather than a hang. False
// when About returned without showing a dialog. An error of About raises
// AutomationError.
bool CallAboutPressingOk(DispatchObject* panel, const AboutDialogReader& reader);

}  // namespace sf::app
