// The server's exports on the platform: the class objects, the question
// whether the module may go, and self-registration for the machine
// (DllRegisterServer) or, through DllInstall with "user", for the user
// alone.
#include <new>

#include "platform/win32/com/class_factory.h"
#include "platform/win32/com/com_object.h"
#include "platform/win32/com/module_type_library.h"
#include "platform/win32/com/wide_text.h"
#include "platform/win32/ole/registration_scope.h"
#include "server/registration.h"
#include "server/server_module.h"

using sf::win32::RegistrationScope;

namespace {

HRESULT Register(RegistrationScope scope) {
  const sf::win32::ScopedRegistrationScope inScope(scope);
  try {
    const std::string path = sf::server::ServerPath();
    if (path.empty()) return SELFREG_E_CLASS;
    return sf::server::RegisterServer(path);
  } catch (...) {
    return SELFREG_E_CLASS;
  }
}

HRESULT Unregister(RegistrationScope scope) {
  const sf::win32::ScopedRegistrationScope inScope(scope);
  try {
    return sf::server::UnregisterServer();
  } catch (...) {
    return SELFREG_E_CLASS;
  }
}

}  // namespace

extern "C" {

STDAPI DllGetClassObject(REFCLSID clsid, REFIID riid, LPVOID* ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  const sf::server::ServerClass* served = sf::server::FindServerClass(sf::win32::GuidText(clsid));
  if (!served) return CLASS_E_CLASSNOTAVAILABLE;
  auto* factory = new (std::nothrow) sf::win32::ClassFactory(*served);
  if (!factory) return E_OUTOFMEMORY;
  const HRESULT hr = factory->QueryInterface(riid, ppv);
  factory->Release();
  return hr;
}

STDAPI DllCanUnloadNow() {
  if (!sf::server::CanUnload() || sf::win32::ComObject::LiveCount() > 0) return S_FALSE;
  sf::win32::ReleaseModuleTypeLibrary();
  return S_OK;
}

STDAPI DllRegisterServer() { return Register(RegistrationScope::Machine); }
STDAPI DllUnregisterServer() { return Unregister(RegistrationScope::Machine); }

// regsvr32 /i:user (with /n, alone) registers for the current user only;
// any other command line is the machine's registration.
STDAPI DllInstall(BOOL install, LPCWSTR commandLine) {
  const bool user = commandLine && ::_wcsicmp(commandLine, L"user") == 0;
  const RegistrationScope scope = user ? RegistrationScope::User : RegistrationScope::Machine;
  return install ? Register(scope) : Unregister(scope);
}

}  // extern "C"
