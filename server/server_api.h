// What a host needs to use the in-process server: the four exports of
// libsheenframe.so with C linkage, the class-object interface that
// DllGetClassObject hands out, and the identifiers of the interfaces a host
// asks for. Classes, their interfaces and the type library are named by the
// string identifiers of typelib/ ("{5E3F1A30-...}"), matched without regard
// to case and with or without their braces.
//
// Objects follow automation's counting rule: whatever a call returns
// through a void** out-parameter carries one reference that the caller
// releases. A host keeps the library loaded until DllCanUnloadNow says S_OK.
#pragma once

#include <cstdint>

#include "platform/ole/dispatch_object.h"
#include "platform/ole/hresult.h"
#include "platform/ole/ref.h"

// The exports carry default visibility in a library built with
// -fvisibility=hidden.
#define SHEENFRAME_EXPORT extern "C" __attribute__((visibility("default")))

namespace sf {

inline constexpr const char* IID_IUnknown = "{00000000-0000-0000-C000-000000000046}";
inline constexpr const char* IID_IClassFactory = "{00000001-0000-0000-C000-000000000046}";
inline constexpr const char* IID_IDispatch = "{00020400-0000-0000-C000-000000000046}";

// A class object: makes instances of one class. CreateInstance returns the
// new object as a DispatchObject* for IUnknown, IDispatch or the class's
// default interface. LockServer(TRUE) keeps the server loaded without any
// object alive; every lock is undone by a LockServer(FALSE).
class IClassFactory {
 public:
  virtual HRESULT QueryInterface(const char* iid, void** ppv) = 0;
  virtual uint32_t AddRef() = 0;
  virtual uint32_t Release() = 0;
  virtual HRESULT CreateInstance(void* outer, const char* iid, void** ppv) = 0;
  virtual HRESULT LockServer(int32_t lock) = 0;

 protected:
  // Released, never deleted, by its users.
  ~IClassFactory() = default;
};

// Takes over the reference that an out-parameter carried.
template <class T>
Ref<T> AdoptRef(T* object) {
  Ref<T> ref(object);
  if (object) object->Release();
  return ref;
}

// The signatures of the exports, for dlsym.
using DllGetClassObjectFn = HRESULT (*)(const char* clsid, const char* iid, void** ppv);
using DllCanUnloadNowFn = HRESULT (*)();
using DllRegisterServerFn = HRESULT (*)();
using DllUnregisterServerFn = HRESULT (*)();

}  // namespace sf

// The class object of the class clsid, for IUnknown or IClassFactory:
// CLASS_E_CLASSNOTAVAILABLE for a class the server does not serve,
// E_NOINTERFACE for another interface, E_POINTER for a null ppv.
SHEENFRAME_EXPORT sf::HRESULT DllGetClassObject(const char* clsid, const char* iid, void** ppv);
// S_OK while no object made by the server and no LockServer lock is alive,
// else S_FALSE.
SHEENFRAME_EXPORT sf::HRESULT DllCanUnloadNow();
// Writes (or removes) the registration of every class the server serves:
// its class id, ProgID, in-process server path and threading model, its
// interfaces and the type library.
SHEENFRAME_EXPORT sf::HRESULT DllRegisterServer();
SHEENFRAME_EXPORT sf::HRESULT DllUnregisterServer();
