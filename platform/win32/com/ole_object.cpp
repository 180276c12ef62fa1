// The control to its container: the client site and its ambient
// properties, the extent, the verbs and in-place activation in the
// container's window, IOleControl, and the mouse's messages of the
// control's window as the run time's notifications.
#include <cmath>

#include <utility>

#include "platform/base/automation_error.h"
#include "platform/base/scale_mode.h"
#include "platform/ole/late_bound.h"
#include "platform/ole/picture.h"
#include "platform/runtime/run_time_constants.h"
#include "platform/win32/com/control_host.h"

#include "platform/win32/com/contained_controls.h"
#include "platform/win32/com/foreign_object.h"
#include "platform/win32/com/variant_bridge.h"
#include "platform/win32/com/wide_text.h"

namespace sf::win32 {

namespace {

// HiMetric and pixels at the platform's 96 pixels per inch.
LONG PixelsToHiMetric(LONG pixels) { return ::MulDiv(pixels, 2540, 96); }
LONG HiMetricToPixels(LONG himetric) { return ::MulDiv(himetric, 96, 2540); }

template <class T>
void Replace(T*& slot, T* value) {
  if (value) value->AddRef();
  if (slot) slot->Release();
  slot = value;
}

// An ambient property of the site, by its standard id; Empty when the
// container has none.
Variant AmbientValue(IOleClientSite* site, DISPID id) {
  IDispatch* ambient = nullptr;
  if (!site || FAILED(site->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&ambient)))) return Variant();
  const Ref<ForeignObject> dispatch = MakeRef<ForeignObject>(ambient);
  ambient->Release();
  Variant value;
  ExcepInfo error;
  if (dispatch->Invoke(id, InvokeKind::PropertyGet, {}, &value, &error) != 0) return Variant();
  return value;
}

// A window's style with the bits set and taken away.
void SetWindowStyle(::HWND window, DWORD set, DWORD clear) {
  const auto style = static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_STYLE));
  ::SetWindowLongPtrW(window, GWL_STYLE, static_cast<LONG_PTR>((style & ~clear) | set));
}

int16_t ShiftState() {
  int16_t shift = 0;
  if (::GetKeyState(VK_SHIFT) < 0) shift |= 1;
  if (::GetKeyState(VK_CONTROL) < 0) shift |= 2;
  if (::GetKeyState(VK_MENU) < 0) shift |= 4;
  return shift;
}

int16_t ButtonsOf(WPARAM wParam) {
  int16_t buttons = 0;
  if (wParam & MK_LBUTTON) buttons |= 1;
  if (wParam & MK_RBUTTON) buttons |= 2;
  if (wParam & MK_MBUTTON) buttons |= 4;
  return buttons;
}

// The button a press or release names.
int16_t ButtonOf(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK: return 1;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK: return 2;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK: return 4;
    default: return 0;
  }
}

// The system's cursor of each standard mouse pointer, by its value.
const LPCWSTR kPointerCursors[] = {
    IDC_ARROW,        // vbDefault
    IDC_ARROW,        // vbArrow
    IDC_CROSS,        // vbCrosshair
    IDC_IBEAM,        // vbIbeam
    IDC_ICON,         // vbIconPointer
    IDC_SIZEALL,      // vbSizePointer
    IDC_SIZENESW,     // vbSizeNESW
    IDC_SIZENS,       // vbSizeNS
    IDC_SIZENWSE,     // vbSizeNWSE
    IDC_SIZEWE,       // vbSizeWE
    IDC_UPARROW,      // vbUpArrow
    IDC_WAIT,         // vbHourglass
    IDC_NO,           // vbNoDrop
    IDC_APPSTARTING,  // vbArrowHourglass
    IDC_HELP,         // vbArrowQuestion
    IDC_SIZEALL,      // vbSizeAll
};

}  // namespace

// The cursor the control's MousePointer asks for; vbCustom shows its
// MouseIcon, and a MouseIcon that is no icon shows the arrow.
HCURSOR ControlHost::PointerCursor() const {
  const int16_t pointer = control_.get_MousePointer();
  if (pointer >= 0 && static_cast<size_t>(pointer) < std::size(kPointerCursors))
    return ::LoadCursorW(nullptr, kPointerCursors[pointer]);
  if (const Ref<Picture> icon = control_.get_MouseIcon(); pointer == runtime::vbCustom && icon && icon->Icon())
    return static_cast<HCURSOR>(Widen(icon->Icon().value));
  return ::LoadCursorW(nullptr, IDC_ARROW);
}

// ---------------------------------------------------------------------------
// The site and its ambient properties
// ---------------------------------------------------------------------------

STDMETHODIMP ControlHost::SetClientSite(IOleClientSite* site) {
  Replace(site_, site);
  ISimpleFrameSite* simpleFrame = nullptr;
  if (site) site->QueryInterface(IID_ISimpleFrameSite, reinterpret_cast<void**>(&simpleFrame));
  Replace(simpleFrame_, simpleFrame);
  if (simpleFrame) simpleFrame->Release();
  ReadAmbient();
  return S_OK;
}

STDMETHODIMP ControlHost::GetClientSite(IOleClientSite** site) {
  if (!site) return E_POINTER;
  *site = site_;
  if (site_) site_->AddRef();
  return S_OK;
}

void ControlHost::ReadAmbient() {
  const Variant name = AmbientValue(site_, DISPID_AMBIENT_DISPLAYNAME);
  if (name.ValueType() == VarType::String) ambient_->SetDisplayName(name.ToString());
  const Variant userMode = AmbientValue(site_, DISPID_AMBIENT_USERMODE);
  if (!userMode.IsEmpty()) Guarded([&] { ambient_->SetUserMode(userMode.ToBool()); });
  const Variant font = AmbientValue(site_, DISPID_AMBIENT_FONT);
  if (font.IsObject()) ambient_->SetFont(RefCast<FontObject>(font.ToObject()));
  const Variant back = AmbientValue(site_, DISPID_AMBIENT_BACKCOLOR);
  if (!back.IsEmpty()) Guarded([&] { ambient_->SetBackColor(back.ToOleColor()); });
  const Variant fore = AmbientValue(site_, DISPID_AMBIENT_FORECOLOR);
  if (!fore.IsEmpty()) Guarded([&] { ambient_->SetForeColor(fore.ToOleColor()); });
}

std::vector<Ref<DispatchObject>> ControlHost::ContainedControls() {
  return ContainedControlsOf(site_, outer_, SurfaceWindow());
}

// The container's own object, as the control's Parent: the extended
// control's Parent, where the container has extended controls.
Ref<DispatchObject> ControlHost::Parent() {
  IOleControlSite* controlSite = nullptr;
  if (!site_ || FAILED(site_->QueryInterface(IID_IOleControlSite, reinterpret_cast<void**>(&controlSite))))
    return nullptr;
  IDispatch* extended = nullptr;
  const HRESULT hr = controlSite->GetExtendedControl(&extended);
  controlSite->Release();
  if (FAILED(hr) || !extended) return nullptr;
  const Ref<ForeignObject> extender = MakeRef<ForeignObject>(extended);
  extended->Release();
  Ref<DispatchObject> parent;
  Guarded([&] { parent = GetProperty(extender.get(), "Parent").ToObject(); });
  return parent;
}

STDMETHODIMP ControlHost::OnAmbientPropertyChange(DISPID /*id*/) {
  ReadAmbient();
  return S_OK;
}

STDMETHODIMP ControlHost::GetControlInfo(CONTROLINFO* info) {
  if (!info) return E_POINTER;
  info->cb = sizeof *info;
  info->hAccel = nullptr;
  info->cAccel = 0;
  info->dwFlags = 0;
  return S_OK;
}

STDMETHODIMP ControlHost::FreezeEvents(BOOL freeze) {
  if (freeze) {
    ++frozen_;
  } else if (frozen_ > 0) {
    --frozen_;
  }
  return S_OK;
}

// ---------------------------------------------------------------------------
// The object
// ---------------------------------------------------------------------------

STDMETHODIMP ControlHost::Close(DWORD saveOption) {
  if (saveOption == OLECLOSE_SAVEIFDIRTY && dirty_ && site_) site_->SaveObject();
  LeaveContainer();
  if (adviseHolder_) adviseHolder_->SendOnClose();
  return S_OK;
}

void ControlHost::LeaveContainer() {
  if (inPlaceActive_) InPlaceDeactivate();
  Replace<IAdviseSink>(viewSink_, nullptr);
  Replace<IOleClientSite>(site_, nullptr);
  Replace<ISimpleFrameSite>(simpleFrame_, nullptr);
  if (adviseHolder_) {
    adviseHolder_->Release();
    adviseHolder_ = nullptr;
  }
}

STDMETHODIMP ControlHost::GetMoniker(DWORD, DWORD, IMoniker** moniker) {
  if (!moniker) return E_POINTER;
  *moniker = nullptr;
  return E_NOTIMPL;
}

STDMETHODIMP ControlHost::GetClipboardData(DWORD, IDataObject** data) {
  if (!data) return E_POINTER;
  *data = nullptr;
  return E_NOTIMPL;
}

STDMETHODIMP ControlHost::DoVerb(LONG verb, LPMSG /*message*/, IOleClientSite* site, LONG /*index*/, HWND /*parent*/,
                                 LPCRECT /*position*/) {
  switch (verb) {
    case OLEIVERB_PRIMARY:
    case OLEIVERB_SHOW:
    case OLEIVERB_INPLACEACTIVATE: return InPlaceActivate(site ? site : site_, false);
    case OLEIVERB_UIACTIVATE: return InPlaceActivate(site ? site : site_, true);
    case OLEIVERB_HIDE: Show(false); return S_OK;
    // The panel has no property pages: a container shows its own browser.
    case OLEIVERB_PROPERTIES: return E_NOTIMPL;
    default: return OLEOBJ_S_INVALIDVERB;
  }
}

STDMETHODIMP ControlHost::EnumVerbs(IEnumOLEVERB** verbs) {
  if (!verbs) return E_POINTER;
  *verbs = nullptr;
  CLSID clsid{};
  if (!ParseGuid(served_.clsid, &clsid)) return E_UNEXPECTED;
  return ::OleRegEnumVerbs(clsid, verbs);
}

STDMETHODIMP ControlHost::GetUserClassID(CLSID* clsid) {
  if (!clsid) return E_POINTER;
  return ParseGuid(served_.clsid, clsid) ? S_OK : E_UNEXPECTED;
}

STDMETHODIMP ControlHost::GetUserType(DWORD form, LPOLESTR* name) {
  if (!name) return E_POINTER;
  CLSID clsid{};
  if (!ParseGuid(served_.clsid, &clsid)) return E_UNEXPECTED;
  return ::OleRegGetUserType(clsid, form, name);
}

// The container sets the control's size in HiMetric; the surface takes it
// in whole pixels and hears Resize.
STDMETHODIMP ControlHost::SetExtent(DWORD aspect, SIZEL* size) {
  if (!size) return E_POINTER;
  if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
  if (size->cx < 0 || size->cy < 0) return E_INVALIDARG;
  return Deliver(
      [&](runtime::UserControlEvents&) { control_.SetExtent(HiMetricToPixels(size->cx), HiMetricToPixels(size->cy)); });
}

STDMETHODIMP ControlHost::GetExtent(DWORD aspect, SIZEL* size) {
  if (!size) return E_POINTER;
  if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
  size->cx = PixelsToHiMetric(control_.PixelWidth());
  size->cy = PixelsToHiMetric(control_.PixelHeight());
  return S_OK;
}

STDMETHODIMP ControlHost::Advise(IAdviseSink* sink, DWORD* cookie) {
  if (!cookie) return E_POINTER;
  *cookie = 0;
  if (!sink) return E_INVALIDARG;
  if (!adviseHolder_ && FAILED(::CreateOleAdviseHolder(&adviseHolder_))) return E_OUTOFMEMORY;
  return adviseHolder_->Advise(sink, cookie);
}

STDMETHODIMP ControlHost::Unadvise(DWORD cookie) {
  return adviseHolder_ ? adviseHolder_->Unadvise(cookie) : OLE_E_NOCONNECTION;
}

STDMETHODIMP ControlHost::EnumAdvise(IEnumSTATDATA** advises) {
  if (!advises) return E_POINTER;
  *advises = nullptr;
  return adviseHolder_ ? adviseHolder_->EnumAdvise(advises) : E_FAIL;
}

// What the registration says of the class (the registry is the one place
// of a class's status bits).
STDMETHODIMP ControlHost::GetMiscStatus(DWORD aspect, DWORD* status) {
  if (!status) return E_POINTER;
  CLSID clsid{};
  if (!ParseGuid(served_.clsid, &clsid)) return E_UNEXPECTED;
  return ::OleRegGetMiscStatus(clsid, aspect, status);
}

// ---------------------------------------------------------------------------
// In-place activation
// ---------------------------------------------------------------------------

// The surface becomes a child of the container's window, at the place and
// size the container gives, and shows.
HRESULT ControlHost::InPlaceActivate(IOleClientSite* site, bool uiActivate) {
  if (!site) return E_UNEXPECTED;
  if (!inPlaceActive_) {
    IOleInPlaceSite* inPlace = nullptr;
    if (FAILED(site->QueryInterface(IID_IOleInPlaceSite, reinterpret_cast<void**>(&inPlace)))) return E_NOINTERFACE;
    if (inPlace->CanInPlaceActivate() != S_OK) {
      inPlace->Release();
      return E_FAIL;
    }
    inPlace->OnInPlaceActivate();
    HWND parent = nullptr;
    inPlace->GetWindow(&parent);
    IOleInPlaceFrame* frame = nullptr;
    IOleInPlaceUIWindow* document = nullptr;
    RECT position{};
    RECT clip{};
    OLEINPLACEFRAMEINFO frameInfo{};
    frameInfo.cb = sizeof frameInfo;
    inPlace->GetWindowContext(&frame, &document, &position, &clip, &frameInfo);
    if (frame) frame->Release();
    if (document) document->Release();
    Replace(inPlaceSite_, inPlace);
    inPlace->Release();
    const ::HWND window = SurfaceWindow();
    SetWindowStyle(window, WS_CHILD, WS_POPUP);
    ::SetParent(window, parent);
    surfaceProc_ = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ControlHost::InputWindowProc)));
    ::SetPropW(window, L"SheenframeControlHost", this);
    inPlaceActive_ = true;
    UpdateDropTarget();
    SetObjectRects(&position, &clip);
  }
  Show(true);
  if (uiActivate && !uiActive_ && inPlaceSite_) {
    uiActive_ = true;
    inPlaceSite_->OnUIActivate();
    ::SetFocus(SurfaceWindow());
  }
  return S_OK;
}

void ControlHost::Show(bool visible) {
  ::ShowWindow(SurfaceWindow(), visible ? SW_SHOWNA : SW_HIDE);
  if (visible == shown_) return;
  shown_ = visible;
  Deliver([&](runtime::UserControlEvents& e) {
    if (visible) {
      e.Show();
    } else {
      e.Hide();
    }
  });
}

STDMETHODIMP ControlHost::GetWindow(HWND* window) {
  if (!window) return E_POINTER;
  *window = inPlaceActive_ ? SurfaceWindow() : nullptr;
  return inPlaceActive_ ? S_OK : E_FAIL;
}

STDMETHODIMP ControlHost::InPlaceDeactivate() {
  if (!inPlaceActive_) return S_OK;
  UIDeactivate();
  Show(false);
  const ::HWND window = SurfaceWindow();
  ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(surfaceProc_));
  ::RemovePropW(window, L"SheenframeControlHost");
  ::SetParent(window, nullptr);
  SetWindowStyle(window, WS_POPUP, WS_CHILD);
  inPlaceActive_ = false;
  if (inPlaceSite_) inPlaceSite_->OnInPlaceDeactivate();
  Replace<IOleInPlaceSite>(inPlaceSite_, nullptr);
  return S_OK;
}

STDMETHODIMP ControlHost::UIDeactivate() {
  if (!uiActive_) return S_OK;
  uiActive_ = false;
  if (inPlaceSite_) inPlaceSite_->OnUIDeactivate(FALSE);
  return S_OK;
}

// The window goes where the container puts it; a new size reaches the
// surface as the container's extent, with its Resize.
STDMETHODIMP ControlHost::SetObjectRects(LPCRECT position, LPCRECT /*clip*/) {
  if (!position) return E_POINTER;
  const LONG width = position->right - position->left;
  const LONG height = position->bottom - position->top;
  if (width < 0 || height < 0) return E_INVALIDARG;
  ::SetWindowPos(SurfaceWindow(), nullptr, position->left, position->top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (width == control_.PixelWidth() && height == control_.PixelHeight()) return S_OK;
  return Deliver([&](runtime::UserControlEvents&) { control_.SetExtent(width, height); });
}

// ---------------------------------------------------------------------------
// Input
// ---------------------------------------------------------------------------

LRESULT CALLBACK ControlHost::InputWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* host = static_cast<ControlHost*>(::GetPropW(window, L"SheenframeControlHost"));
  if (!host) return ::DefWindowProcW(window, message, wParam, lParam);
  const WNDPROC next = host->surfaceProc_;
  // The control may be released by what its events do: its face is held
  // until the message is handled.
  host->AddRef();
  // A simple frame's site sees each message first, and may keep it.
  ISimpleFrameSite* frame = host->simpleFrame_;
  if (frame) frame->AddRef();
  LRESULT result = 0;
  DWORD cookie = 0;
  if (!frame || frame->PreMessageFilter(window, message, wParam, lParam, &result, &cookie) == S_OK) {
    result = host->TakeInput(message, wParam, lParam) ? 0 : ::CallWindowProcW(next, window, message, wParam, lParam);
    if (frame) frame->PostMessageFilter(window, message, wParam, lParam, &result, cookie);
  }
  if (frame) frame->Release();
  host->Release();
  return result;
}

// The mouse's messages as MouseDown, MouseMove, MouseUp, Click and
// DblClick, in the surface's twips, while the control is enabled.
bool ControlHost::TakeInput(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SETCURSOR && LOWORD(lParam) == HTCLIENT) {
    ::SetCursor(PointerCursor());
    return true;
  }
  if (message < WM_MOUSEFIRST || message > WM_MBUTTONDBLCLK || message == WM_MOUSEWHEEL) return false;
  if (!control_.get_Enabled()) return true;
  float x = PixelsToTwips(static_cast<int16_t>(LOWORD(lParam)));
  float y = PixelsToTwips(static_cast<int16_t>(HIWORD(lParam)));
  int16_t shift = ShiftState();
  const int16_t pressed = ButtonOf(message);
  Deliver([&](runtime::UserControlEvents& e) {
    int16_t button = pressed;
    switch (message) {
      case WM_MOUSEMOVE:
        button = ButtonsOf(wParam);
        e.MouseMove(button, shift, x, y);
        return;
      case WM_LBUTTONDOWN:
      case WM_RBUTTONDOWN:
      case WM_MBUTTONDOWN:
        ::SetCapture(SurfaceWindow());
        leftDown_ = leftDown_ || message == WM_LBUTTONDOWN;
        e.MouseDown(button, shift, x, y);
        return;
      case WM_LBUTTONUP:
      case WM_RBUTTONUP:
      case WM_MBUTTONUP:
        ::ReleaseCapture();
        e.MouseUp(button, shift, x, y);
        if (message == WM_LBUTTONUP && std::exchange(leftDown_, false)) e.Click();
        return;
      // The second press of a double click is DblClick alone; its release
      // is a MouseUp without a Click.
      case WM_LBUTTONDBLCLK:
        ::SetCapture(SurfaceWindow());
        e.DblClick();
        return;
      default: return;
    }
  });
  return true;
}

}  // namespace sf::win32
