// The four exports of the in-process server.
#include "server/class_factory.h"
#include "server/registration.h"
#include "server/server_api.h"
#include "server/server_classes.h"

using sf::HRESULT;

SHEENFRAME_EXPORT HRESULT DllGetClassObject(const char* clsid, const char* iid, void** ppv) {
  if (!ppv) return sf::E_POINTER;
  *ppv = nullptr;
  if (!clsid || !iid) return sf::E_INVALIDARG;
  const sf::server::ServerClass* served = sf::server::FindServerClass(clsid);
  if (!served) return sf::CLASS_E_CLASSNOTAVAILABLE;
  try {
    sf::server::ClassFactory* factory = sf::server::ClassFactory::Create(*served);
    const HRESULT hr = factory->QueryInterface(iid, ppv);
    factory->Release();
    return hr;
  } catch (...) {
    return sf::E_OUTOFMEMORY;
  }
}

SHEENFRAME_EXPORT HRESULT DllCanUnloadNow() { return sf::server::CanUnload() ? sf::S_OK : sf::S_FALSE; }

// No exception may leave an export: the registry calls can only run out of
// memory, which fails the registration.
SHEENFRAME_EXPORT HRESULT DllRegisterServer() {
  try {
    const std::string path = sf::server::ServerPath();
    if (path.empty()) return sf::SELFREG_E_CLASS;
    return sf::server::RegisterServer(path);
  } catch (...) {
    return sf::SELFREG_E_CLASS;
  }
}

SHEENFRAME_EXPORT HRESULT DllUnregisterServer() {
  try {
    return sf::server::UnregisterServer();
  } catch (...) {
    return sf::SELFREG_E_CLASS;
  }
}
