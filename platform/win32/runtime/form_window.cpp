// The forms run time's windows on the real platform: each form is a
// top-level window of the system's, with the frame of its BorderStyle and
// its caption and icon in the title bar, around a client area that shows
// the form's retained image. Its messages become the form's input actions:
//
//   left button pressed      on a text box's scroll bar: scroll; on a text
//                            box elsewhere: focus; on a command button: the
//                            button is pressed, and released over it, clicked
//   mouse wheel              scrolls the text box under the pointer, else
//                            the focused one
//   Enter, Escape, Tab       (Shift+Tab too: the run time knows one order)
//   characters               typed into the focused control
//   activation               switching back to the form, and away
//   close (WM_CLOSE)         the close button, the system menu, Alt+F4
//   destroyed by the system  (its owner went): the form unloads
//
// A modal form takes them in its own modal loop, which waits for them here
// (WaitForInput) and so dispatches every message of the thread meanwhile;
// a modeless form takes each at once.
//
// A new form belongs to (is owned by) the active form, if one is shown;
// else to the top-level window of the container whose control is being
// called (the site's window), so that a control's dialog stays above its
// container; else to the desktop. It opens centred over its owner (the
// work area of the screen without one), within the work area. While it is
// shown modally its owner is disabled; the owner is enabled again before
// the form's window goes, so that the system activates it next, and
// activated when the modal loop ends.
#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/runtime/form_window.h"
#include "platform/runtime/forms.h"
#include "platform/win32/com/com_object.h"
#include "platform/win32/com/wide_text.h"
#include "platform/win32/user/retained_window.h"
#include "platform/win32/windows_api.h"

namespace sf::runtime::form_window {

using win32::FromNative;
using win32::Native;

namespace {

// What the layer keeps of a form's window, from its creation to its last
// message.
struct FormWindowState {
  Form* form = nullptr;
  ::HWND owner = nullptr;
  // BeginModal disabled the owner, and nobody has enabled it since.
  bool disabledOwner = false;
  // Release ran: the window's messages are the form's input no more.
  bool released = false;
  // What the title bar shows, and the picture whose icon it shows (kept
  // while the window shows it).
  std::wstring title;
  Ref<Picture> icon;
  // The button that the left button went down on, which a release over it
  // clicks.
  const FormControl* pressed = nullptr;
  // The first half of a character typed as a surrogate pair.
  wchar_t highSurrogate = 0;
};

std::unordered_map<::HWND, FormWindowState>& States() {
  static auto* states = new std::unordered_map<::HWND, FormWindowState>;
  return *states;
}

::HWND WindowOf(Form& form) { return form.IsLoaded() ? Native<::HWND>(form.hWnd()) : nullptr; }

FormWindowState* StateOf(Form& form) {
  const auto it = States().find(WindowOf(form));
  return it == States().end() ? nullptr : &it->second;
}

int16_t Low(LPARAM value) { return static_cast<int16_t>(LOWORD(static_cast<DWORD_PTR>(value))); }
int16_t High(LPARAM value) { return static_cast<int16_t>(HIWORD(static_cast<DWORD_PTR>(value))); }

// ---------------------------------------------------------------------------
// The frame and the place
// ---------------------------------------------------------------------------

struct FrameStyles {
  DWORD style;
  DWORD exStyle;
};

// The system's frame of a BorderStyle: none, fixed single, sizable, the
// fixed dialog frame, and the tool windows' fixed and sizable frames. The
// minimise and maximise buttons belong to the first two kinds of title bar.
FrameStyles StylesOf(const Form& form, bool owned) {
  FrameStyles s{WS_POPUP | WS_CLIPCHILDREN, 0};
  const int16_t border = form.get_BorderStyle();
  switch (border) {
    case vbBSNone: break;
    case vbFixedSingle: s.style |= WS_CAPTION; break;
    case vbSizable: s.style |= WS_CAPTION | WS_THICKFRAME; break;
    case vbFixedDouble:
      s.style |= WS_CAPTION;
      s.exStyle |= WS_EX_DLGMODALFRAME;
      break;
    case vbFixedToolWindow:
      s.style |= WS_CAPTION;
      s.exStyle |= WS_EX_TOOLWINDOW;
      break;
    default:
      s.style |= WS_CAPTION | WS_THICKFRAME;
      s.exStyle |= WS_EX_TOOLWINDOW;
      break;
  }
  if (border != vbBSNone && form.get_ControlBox()) {
    s.style |= WS_SYSMENU;
    if (border == vbFixedSingle || border == vbSizable) {
      if (form.get_MinButton()) s.style |= WS_MINIMIZEBOX;
      if (form.get_MaxButton()) s.style |= WS_MAXIMIZEBOX;
    }
  }
  // An owned window never shows in the task bar; an unowned one does
  // unless the form says otherwise.
  if (!owned && form.get_ShowInTaskbar()) s.exStyle |= WS_EX_APPWINDOW;
  return s;
}

// The window that a new form belongs to.
::HWND OwnerFor(const Form& form) {
  if (Form* active = Form::ActiveForm(); active && active != &form && active->IsVisible()) return WindowOf(*active);
  if (const ::HWND container = win32::CallingContainerWindow()) return ::GetAncestor(container, GA_ROOT);
  return nullptr;
}

// The work area of the screen that shows the owner (the main screen
// without one).
::RECT WorkArea(::HWND owner) {
  const HMONITOR monitor = owner ? ::MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST)
                                 : ::MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (monitor && ::GetMonitorInfoW(monitor, &info)) return info.rcWork;
  return ::RECT{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
}

// Where the client area goes, in screen pixels: the whole window centred
// over the owner (or the work area), moved into the work area where it
// would stick out, its top-left first.
::RECT ClientPlace(::HWND owner, const FrameStyles& styles, Size client) {
  ::RECT frame{0, 0, client.cx, client.cy};
  ::AdjustWindowRectEx(&frame, styles.style, FALSE, styles.exStyle);
  const ::LONG width = frame.right - frame.left;
  const ::LONG height = frame.bottom - frame.top;
  const ::RECT work = WorkArea(owner);
  ::RECT over = work;
  if (owner) ::GetWindowRect(owner, &over);
  ::LONG left = over.left + (over.right - over.left - width) / 2;
  ::LONG top = over.top + (over.bottom - over.top - height) / 2;
  left = std::max(std::min(left, work.right - width), work.left);
  top = std::max(std::min(top, work.bottom - height), work.top);
  return ::RECT{left - frame.left, top - frame.top, left - frame.left + client.cx, top - frame.top + client.cy};
}

// ---------------------------------------------------------------------------
// Messages as input
// ---------------------------------------------------------------------------

// The control at (x, y) of the client area that a click reaches: the
// topmost boxed one shown there (the windowed ones lie above the graphical
// ones, later ones above earlier ones).
FormControl* ControlAt(const Form& form, int32_t x, int32_t y) {
  FormControl* hit = nullptr;
  for (const bool graphical : {true, false})
    for (const auto& control : form.Controls())
      if (control->IsGraphical() == graphical && control->get_Visible())
        if (const auto* box = dynamic_cast<const BoxControl*>(control.get()); box && box->PixelRect().Contains(x, y))
          hit = control.get();
  return hit;
}

ClickAction ClickOn(const FormControl& control) { return {control.Name(), control.Index()}; }

std::optional<InputAction> PressAt(FormWindowState& state, ::HWND window, int32_t x, int32_t y) {
  FormControl* control = ControlAt(*state.form, x, y);
  if (!control) return SwitchBackAction{};  // a click on the form activates it
  if (const auto* box = dynamic_cast<const TextBox*>(control)) {
    if (const int32_t lines = box->ScrollBarPress(x, y); lines != 0)
      return ScrollAction{box->Name(), lines, box->Index()};
    return ClickOn(*box);
  }
  if (dynamic_cast<const CommandButton*>(control)) {
    state.pressed = control;
    ::SetCapture(window);
    return SwitchBackAction{};
  }
  return ClickOn(*control);
}

std::optional<InputAction> ReleaseAt(FormWindowState& state, ::HWND window, int32_t x, int32_t y) {
  const FormControl* pressed = std::exchange(state.pressed, nullptr);
  if (::GetCapture() == window) ::ReleaseCapture();
  if (!pressed || ControlAt(*state.form, x, y) != pressed) return std::nullopt;
  return ClickOn(*pressed);
}

// The wheel scrolls the text box under the pointer, else the focused one,
// by the system's lines per notch.
std::optional<InputAction> WheelAt(FormWindowState& state, ::HWND window, WPARAM wParam, LPARAM lParam) {
  ::POINT at{Low(lParam), High(lParam)};
  ::ScreenToClient(window, &at);
  const TextBox* box = dynamic_cast<const TextBox*>(ControlAt(*state.form, at.x, at.y));
  if (!box) box = dynamic_cast<const TextBox*>(state.form->ActiveControl());
  if (!box || !box->HasVerticalScrollBar()) return std::nullopt;
  UINT perNotch = 3;
  ::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &perNotch, 0);
  const int notches = -static_cast<int16_t>(HIWORD(wParam)) / WHEEL_DELTA;
  const int32_t lines = notches * static_cast<int32_t>(std::min<UINT>(perNotch, 1000));
  if (lines == 0) return std::nullopt;
  return ScrollAction{box->Name(), lines, box->Index()};
}

std::optional<InputAction> KeyDown(WPARAM key) {
  switch (key) {
    case VK_RETURN: return KeyAction{FormKey::Enter};
    case VK_ESCAPE: return KeyAction{FormKey::Escape};
    case VK_TAB: return KeyAction{FormKey::Tab};
    default: return std::nullopt;
  }
}

// A character as the text typed: a backspace as "\b"; the keys that
// KeyDown takes (Enter, Escape, Tab) and other control characters as
// nothing.
std::optional<InputAction> Character(FormWindowState& state, WPARAM code) {
  const auto unit = static_cast<wchar_t>(code);
  if (unit == L'\b') return TypeAction{"\b"};
  if (unit < 0x20 || unit == 0x7F) return std::nullopt;
  if (unit >= 0xD800 && unit < 0xDC00) {
    state.highSurrogate = unit;
    return std::nullopt;
  }
  std::wstring typed;
  if (unit >= 0xDC00 && unit < 0xE000) {
    if (!state.highSurrogate) return std::nullopt;
    typed += state.highSurrogate;
  }
  state.highSurrogate = 0;
  typed += unit;
  return TypeAction{win32::Narrowed(typed)};
}

// The input a message stands for; *handled says whether the window has
// done with the message.
std::optional<InputAction> InputOf(FormWindowState& state, ::HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                   bool* handled) {
  *handled = true;
  switch (message) {
    case WM_CLOSE: return CloseAction{};
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: return PressAt(state, window, Low(lParam), High(lParam));
    case WM_LBUTTONUP: return ReleaseAt(state, window, Low(lParam), High(lParam));
    case WM_MOUSEWHEEL: return WheelAt(state, window, wParam, lParam);
    case WM_KEYDOWN:
      if (auto key = KeyDown(wParam)) return key;
      break;
    case WM_CHAR: return Character(state, wParam);
    default: break;
  }
  *handled = false;
  switch (message) {
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) return SwitchAwayAction{};
      return SwitchBackAction{};
    case WM_CAPTURECHANGED: state.pressed = nullptr; break;
    // The system takes the window away (its owner went): the form goes.
    case WM_DESTROY: return CloseAction{};
    default: break;
  }
  return std::nullopt;
}

bool HandleMessage(::HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto it = States().find(window);
  if (it == States().end()) return false;
  if (message == WM_NCDESTROY) {
    States().erase(it);
    return false;
  }
  FormWindowState& state = it->second;
  if (state.released) return false;
  Form& form = *state.form;
  bool handled = false;
  std::optional<InputAction> action = InputOf(state, window, message, wParam, lParam, &handled);
  *result = 0;
  if (!action || !form.IsVisible()) return handled;
  form.Input().Push(std::move(*action));
  // A modal form takes its input in its modal loop; a modeless one now,
  // except while the system destroys its window, and an error of one of
  // its handlers unloads it, as it would a modal one (it cannot cross the
  // system's code to reach anyone).
  if (form.IsModal() || message == WM_DESTROY) return handled;
  try {
    form.ProcessInput();
  } catch (...) {
    try {
      form.Unload();
    } catch (...) {
    }
  }
  return true;
}

// The owner is enabled again before the form's window hides or goes, so
// that the system gives it the activation.
void GiveBackOwner(FormWindowState& state) {
  if (!std::exchange(state.disabledOwner, false)) return;
  if (::IsWindow(state.owner)) ::EnableWindow(state.owner, TRUE);
}

}  // namespace

// ---------------------------------------------------------------------------
// The seam's calls
// ---------------------------------------------------------------------------

HWND Create(Form& form, Size client) {
  const ::HWND owner = OwnerFor(form);
  const FrameStyles styles = StylesOf(form, owner != nullptr);
  const std::wstring title = win32::Widened(form.get_Caption());
  win32::FramedWindowSpec spec;
  spec.style = styles.style;
  spec.exStyle = styles.exStyle;
  spec.owner = owner;
  spec.title = title.c_str();
  spec.client = ClientPlace(owner, styles, client);
  const ::HWND window = win32::CreateFramedWindow(spec, &HandleMessage);
  if (!window) return HWND{};
  FormWindowState& state = States()[window];
  state.form = &form;
  state.owner = owner;
  state.title = title;
  return FromNative<HWND>(window);
}

void Resize(Form& form, Size client) {
  const ::HWND window = WindowOf(form);
  ::RECT frame{0, 0, client.cx, client.cy};
  ::AdjustWindowRectEx(&frame, static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_EXSTYLE)));
  ::SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Show(Form& form, bool visible) {
  const ::HWND window = WindowOf(form);
  if (!visible) {
    if (FormWindowState* state = StateOf(form)) GiveBackOwner(*state);
    ::ShowWindow(window, SW_HIDE);
    return;
  }
  ::ShowWindow(window, SW_SHOW);
  ::SetForegroundWindow(window);
}

void Present(Form& form) {
  FormWindowState* state = StateOf(form);
  if (!state || state->released) return;
  const ::HWND window = WindowOf(form);
  if (std::wstring title = win32::Widened(form.get_Caption()); title != state->title) {
    ::SetWindowTextW(window, title.c_str());
    state->title = std::move(title);
  }
  if (Ref<Picture> icon = form.get_Icon(); icon != state->icon) {
    const auto handle = icon && icon->Type() == PICTYPE_ICON ? Native<::HICON>(icon->Icon()) : nullptr;
    ::SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(handle));
    ::SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(handle));
    state->icon = std::move(icon);
  }
  ::InvalidateRect(window, nullptr, FALSE);
}

void Release(Form& form) {
  FormWindowState* state = StateOf(form);
  if (!state) return;
  GiveBackOwner(*state);
  state->released = true;
}

ModalState BeginModal(Form& form) {
  FormWindowState* state = StateOf(form);
  if (!state || !state->owner) return {};
  ModalState modal{FromNative<HWND>(state->owner), false};
  if (::IsWindowEnabled(state->owner)) {
    ::EnableWindow(state->owner, FALSE);
    state->disabledOwner = modal.disabledOwner = true;
  }
  return modal;
}

void EndModal(const ModalState& state) {
  const auto owner = Native<::HWND>(state.owner);
  if (!owner || !::IsWindow(owner)) return;
  if (state.disabledOwner && !::IsWindowEnabled(owner)) ::EnableWindow(owner, TRUE);
  if (::IsWindowVisible(owner) && ::IsWindowEnabled(owner)) ::SetActiveWindow(owner);
}

bool WaitForInput(Form& form) {
  while (form.IsVisible() && form.Input().Empty()) {
    MSG message;
    const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
    if (got == -1) return false;
    if (got == 0) {
      // The thread is asked to quit: the dialog closes, and the request
      // stays for the message loop that waits outside it.
      ::PostQuitMessage(static_cast<int>(message.wParam));
      form.Unload();
      return true;
    }
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  return true;
}

}  // namespace sf::runtime::form_window
