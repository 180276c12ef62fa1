#include "platform/win32/com/ole_drag_drop.h"

#include <new>

#include "platform/base/automation_error.h"
#include "platform/win32/com/control_host.h"

namespace sf::win32 {

namespace {

int16_t ButtonOfKeys(DWORD keys) {
  int16_t button = 0;
  if (keys & MK_LBUTTON) button |= 1;
  if (keys & MK_RBUTTON) button |= 2;
  if (keys & MK_MBUTTON) button |= 4;
  return button;
}

int16_t ShiftOfKeys(DWORD keys) {
  int16_t shift = 0;
  if (keys & MK_SHIFT) shift |= 1;
  if (keys & MK_CONTROL) shift |= 2;
  if (keys & MK_ALT) shift |= 4;
  return shift;
}

// The key state now, as the platform gives it to a drop target.
DWORD KeysNow() {
  DWORD keys = 0;
  for (const auto& [key, bit] :
       {std::pair{VK_LBUTTON, MK_LBUTTON}, std::pair{VK_RBUTTON, MK_RBUTTON}, std::pair{VK_MBUTTON, MK_MBUTTON},
        std::pair{VK_SHIFT, MK_SHIFT}, std::pair{VK_CONTROL, MK_CONTROL}, std::pair{VK_MENU, MK_ALT}})
    if (::GetKeyState(key) < 0) keys |= static_cast<DWORD>(bit);
  return keys;
}

constexpr DWORD kButtons = MK_LBUTTON | MK_RBUTTON | MK_MBUTTON;

}  // namespace

// ---------------------------------------------------------------------------
// The drop target
// ---------------------------------------------------------------------------

STDMETHODIMP DropTarget::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IDropTarget)) return E_NOINTERFACE;
  *ppv = static_cast<IDropTarget*>(this);
  AddRef();
  return S_OK;
}

STDMETHODIMP_(ULONG) DropTarget::Release() {
  const LONG left = --refs_;
  if (left == 0) delete this;
  return static_cast<ULONG>(left);
}

void DropTarget::Detach() {
  host_ = nullptr;
  // The session may be inside a call of its own: it is told to end now and
  // goes when that call returns.
  if (session_) session_->Abandon();
  if (busy_ == 0) Forget();
}

void DropTarget::Forget() {
  if (session_) session_->Abandon();
  session_.reset();
  incoming_.reset();
}

template <class Step>
HRESULT DropTarget::Run(Step step) {
  // The control and this object stay while the step runs, whatever the
  // handlers do with them.
  IUnknown* control = host_->Outer();
  control->AddRef();
  AddRef();
  ++busy_;
  HRESULT hr = S_OK;
  try {
    step();
  } catch (const std::bad_alloc&) {
    hr = E_OUTOFMEMORY;
  } catch (...) {
    hr = E_UNEXPECTED;
  }
  --busy_;
  if (FAILED(hr) || !host_) Forget();
  control->Release();
  Release();
  return hr;
}

DWORD DropTarget::Over(DWORD keys, POINTL at) {
  POINT point{at.x, at.y};
  ::ScreenToClient(host_->SurfaceWindow(), &point);
  return static_cast<DWORD>(
      session_->DragOver(host_->Control(), ButtonOfKeys(keys), ShiftOfKeys(keys), point.x, point.y));
}

STDMETHODIMP DropTarget::DragEnter(IDataObject* data, DWORD keys, POINTL at, DWORD* effect) {
  if (!effect) return E_INVALIDARG;
  const DWORD allowed = *effect;
  *effect = DROPEFFECT_NONE;
  if (!data) return E_INVALIDARG;
  if (!host_) return S_OK;
  // A drag that never left (no DragLeave came) ends unheard.
  Forget();
  return Run([&] {
    incoming_ = std::make_unique<IncomingData>(data);
    session_ = std::make_unique<runtime::DragSession>(incoming_->Data(), static_cast<int32_t>(allowed));
    *effect = Over(keys, at);
  });
}

STDMETHODIMP DropTarget::DragOver(DWORD keys, POINTL at, DWORD* effect) {
  if (!effect) return E_INVALIDARG;
  *effect = DROPEFFECT_NONE;
  if (!host_ || !session_) return S_OK;
  return Run([&] { *effect = Over(keys, at); });
}

STDMETHODIMP DropTarget::DragLeave() {
  if (!host_ || !session_) return S_OK;
  return Run([&] {
    const DWORD keys = KeysNow();
    session_->DragOverNothing(ButtonOfKeys(keys), ShiftOfKeys(keys));
    Forget();
  });
}

STDMETHODIMP DropTarget::Drop(IDataObject* data, DWORD keys, POINTL at, DWORD* effect) {
  if (!effect) return E_INVALIDARG;
  const DWORD allowed = *effect;
  *effect = DROPEFFECT_NONE;
  if (!data) return E_INVALIDARG;
  if (!host_) return S_OK;
  return Run([&] {
    // A drop that no DragEnter announced arrives over the control first.
    if (!session_) {
      incoming_ = std::make_unique<IncomingData>(data);
      session_ = std::make_unique<runtime::DragSession>(incoming_->Data(), static_cast<int32_t>(allowed));
    }
    POINT point{at.x, at.y};
    ::ScreenToClient(host_->SurfaceWindow(), &point);
    *effect =
        static_cast<DWORD>(session_->Drop(host_->Control(), ButtonOfKeys(keys), ShiftOfKeys(keys), point.x, point.y));
    Forget();
  });
}

// ---------------------------------------------------------------------------
// The drag from the control
// ---------------------------------------------------------------------------

STDMETHODIMP DropSource::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IDropSource)) return E_NOINTERFACE;
  *ppv = static_cast<IDropSource*>(this);
  AddRef();
  return S_OK;
}

STDMETHODIMP_(ULONG) DropSource::Release() {
  const LONG left = --refs_;
  if (left == 0) delete this;
  return static_cast<ULONG>(left);
}

STDMETHODIMP DropSource::QueryContinueDrag(BOOL escape, DWORD keys) {
  if (escape || !session_) return DRAGDROP_S_CANCEL;
  if (!started_) {
    started_ = true;
    buttons_ = keys & kButtons;
  }
  return (keys & buttons_) == 0 ? DRAGDROP_S_DROP : S_OK;
}

STDMETHODIMP DropSource::GiveFeedback(DWORD effect) {
  if (!session_) return DRAGDROP_S_USEDEFAULTCURSORS;
  try {
    return session_->GiveFeedback(static_cast<int32_t>(effect)) ? DRAGDROP_S_USEDEFAULTCURSORS : S_OK;
  } catch (...) {
    // A handler's error leaves the cursors to the platform.
    return DRAGDROP_S_USEDEFAULTCURSORS;
  }
}

HRESULT RunPlatformDrag(runtime::DragSession& session) {
  IDataObject* data = NewTransferData(session.Data());
  auto* source = new (std::nothrow) DropSource(session);
  HRESULT hr = E_OUTOFMEMORY;
  DWORD effect = DROPEFFECT_NONE;
  if (data && source) hr = ::DoDragDrop(data, source, static_cast<DWORD>(session.AllowedEffects()), &effect);
  if (source) {
    source->Detach();
    source->Release();
  }
  if (data) data->Release();
  session.Finish(hr == DRAGDROP_S_DROP ? static_cast<int32_t>(effect) : runtime::vbDropEffectNone);
  return hr;
}

}  // namespace sf::win32
