// Our own platform's form windows: windows with a retained image and no
// frame, and no input but the form's queue.
#include "platform/runtime/form_window.h"

#include "platform/runtime/forms.h"

namespace sf::runtime::form_window {

HWND Create(Form& /*form*/, Size client) { return CreateWindowEx(HWND{}, 0, 0, client.cx, client.cy); }

void Resize(Form& form, Size client) { MoveWindow(form.hWnd(), 0, 0, client.cx, client.cy, 0); }

void Show(Form& form, bool visible) { ShowWindow(form.hWnd(), visible ? 1 : 0); }

// The retained image is what the window shows; nothing more to do.
void Present(Form& /*form*/) {}

void Release(Form& /*form*/) {}

ModalState BeginModal(Form& /*form*/) { return {}; }

void EndModal(const ModalState& /*state*/) {}

// Nobody but the queue gives a form input here.
bool WaitForInput(Form& /*form*/) { return false; }

}  // namespace sf::runtime::form_window
