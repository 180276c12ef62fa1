#include "platform/win32/com/class_factory.h"

#include <new>

#include "platform/runtime/user_control.h"
#include "platform/win32/com/com_object.h"
#include "platform/win32/com/control_host.h"
#include "server/server_module.h"

namespace sf::win32 {

// A class object counts as one of the server's live objects, as on our own
// platform: its code is in the module.
ClassFactory::ClassFactory(const server::ServerClass& served) : served_(served) { server::ObjectCreated(); }

ClassFactory::~ClassFactory() { server::ObjectDestroyed(); }

STDMETHODIMP ClassFactory::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IClassFactory)) return E_NOINTERFACE;
  AddRef();
  *ppv = static_cast<IClassFactory*>(this);
  return S_OK;
}

STDMETHODIMP_(ULONG) ClassFactory::AddRef() { return static_cast<ULONG>(++refs_); }

STDMETHODIMP_(ULONG) ClassFactory::Release() {
  const LONG left = --refs_;
  if (left == 0) delete this;
  return static_cast<ULONG>(left);
}

STDMETHODIMP ClassFactory::CreateInstance(IUnknown* outer, REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (outer) return CLASS_E_NOAGGREGATION;
  try {
    Ref<DispatchObject> object(served_.create());
    // A control built on the run time gets its side of the run time, which
    // delivers its Initialize now.
    std::unique_ptr<ControlPersistence> control;
    if (auto* hosted = dynamic_cast<runtime::HostedControl*>(object.get()))
      control = std::make_unique<ControlHost>(*hosted, *object, served_.info());
    ComObject* face = ComObject::Create(std::move(object), served_.info(), std::move(control));
    const HRESULT hr = face->QueryInterface(riid, ppv);
    face->Release();
    return hr;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_UNEXPECTED;  // the class's binding failed its check
  }
}

STDMETHODIMP ClassFactory::LockServer(BOOL lock) {
  if (lock)
    server::LockServer();
  else
    server::UnlockServer();
  return S_OK;
}

}  // namespace sf::win32
