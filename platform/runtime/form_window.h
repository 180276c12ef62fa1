// The platform's side of a form's window (internal to platform/runtime):
// how the window is made, shown, kept up to date and waited on, so that
// the forms run time itself (forms.cpp, form_input.cpp) is the same on
// every platform.
//
// On our own platform (form_window.cpp) a form's window is a window with a
// retained image and no frame, the frame being drawn on request
// (RenderWithFrame), and the only input a modal form ever gets is what its
// input queue holds: when the queue runs dry, nothing more can come.
//
// On the real platform (platform/win32/runtime/form_window.cpp) it is a
// top-level window with the system's frame for the form's BorderStyle,
// whose client area shows the form's retained image, owned by the window
// that a modal dialog shown now belongs to; its mouse, key, activation and
// close messages become the form's input actions.
#pragma once

#include "platform/base/geometry.h"
#include "platform/user/user.h"

namespace sf::runtime {

class Form;

namespace form_window {

// A new hidden window for the form, its client area of that size in
// pixels; null when it cannot be made.
HWND Create(Form& form, Size client);
// Gives the loaded form's window a client area of that size.
void Resize(Form& form, Size client);
// Shows the window (and activates it) or hides it.
void Show(Form& form, bool visible);
// Brings what the window shows up to date with the form: its title, its
// icon and its client area, just rendered into the retained image.
void Present(Form& form);
// The form's window is about to go: whatever it held of other windows (a
// disabled owner) is given back first, and from now on its messages are
// no longer the form's input.
void Release(Form& form);

// What a modal form's window did to other windows while it is shown: the
// owner that it disabled, which EndModal enables and activates again.
struct ModalState {
  HWND owner{};
  bool disabledOwner = false;
};
ModalState BeginModal(Form& form);
void EndModal(const ModalState& state);

// Waits until the shown modal form has input in its queue, or is no longer
// shown. False when nothing could ever come.
bool WaitForInput(Form& form);

}  // namespace form_window
}  // namespace sf::runtime
