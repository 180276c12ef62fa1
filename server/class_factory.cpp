#include "server/class_factory.h"

#include <new>

#include "platform/base/text_compare.h"

namespace sf::server {

namespace {

// Every interface of a served object is its dispatch interface: the dual
// default interface and IDispatch share the one object, and IUnknown is its
// identity.
bool IsObjectInterface(const ServerClass& served, const char* iid) {
  return SameGuid(iid, IID_IUnknown) || SameGuid(iid, IID_IDispatch) ||
         SameGuid(iid, served.info().defaultInterface->iid);
}

}  // namespace

ClassFactory* ClassFactory::Create(const ServerClass& served) { return new ClassFactory(served); }

ClassFactory::ClassFactory(const ServerClass& served) : served_(served) { ObjectCreated(); }

ClassFactory::~ClassFactory() { ObjectDestroyed(); }

uint32_t ClassFactory::Release() {
  const uint32_t left = --refs_;
  if (left == 0) delete this;
  return left;
}

HRESULT ClassFactory::QueryInterface(const char* iid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (!iid) return E_INVALIDARG;
  if (!SameGuid(iid, IID_IUnknown) && !SameGuid(iid, IID_IClassFactory)) return E_NOINTERFACE;
  AddRef();
  *ppv = static_cast<IClassFactory*>(this);
  return S_OK;
}

HRESULT ClassFactory::CreateInstance(void* outer, const char* iid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (outer) return CLASS_E_NOAGGREGATION;
  if (!iid) return E_INVALIDARG;
  if (!IsObjectInterface(served_, iid)) return E_NOINTERFACE;
  try {
    Ref<DispatchObject> object(served_.create());
    *ppv = object.Detach();
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_UNEXPECTED;  // the class's binding failed its check
  }
}

HRESULT ClassFactory::LockServer(int32_t lock) {
  if (lock)
    server::LockServer();
  else
    UnlockServer();
  return S_OK;
}

}  // namespace sf::server
