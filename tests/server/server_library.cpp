/*
 * Loads the server library at run time and turns its exports into function pointers for the tests.
 * Get builds the one shared instance on first use; ClassObject then asks the server for a factory,
 * and Create uses that factory to make an object. Failures are reported to the running test.
 */
#include "tests/server/server_library.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace sf::test {

namespace {

// A missing export gives a null pointer without a failure here, so fixtures check the pointer they
// need.
template <class Fn>
Fn Export(void* handle, const char* name) {
  return reinterpret_cast<Fn>(dlsym(handle, name));
}

}  // namespace

ServerLibrary::ServerLibrary() : handle_(dlopen(SHEEN_SERVER_PATH, RTLD_NOW | RTLD_LOCAL)) {
  if (!handle_) {
    ADD_FAILURE() << "cannot load " << SHEEN_SERVER_PATH << ": " << dlerror();
    return;
  }
  DllGetClassObject = Export<DllGetClassObjectFn>(handle_, "DllGetClassObject");
  DllCanUnloadNow = Export<DllCanUnloadNowFn>(handle_, "DllCanUnloadNow");
  DllRegisterServer = Export<DllRegisterServerFn>(handle_, "DllRegisterServer");
  DllUnregisterServer = Export<DllUnregisterServerFn>(handle_, "DllUnregisterServer");
}

ServerLibrary& ServerLibrary::Get() {
  static ServerLibrary library;
  return library;
}

IClassFactory* ServerLibrary::ClassObject(const typelib::CoClassInfo& info) const {
  void* factory = nullptr;
  const HRESULT hr = DllGetClassObject(std::string(info.clsid).c_str(), IID_IClassFactory, &factory);
  EXPECT_EQ(hr, S_OK) << "DllGetClassObject of " << info.name;
  return static_cast<IClassFactory*>(factory);
}

Ref<DispatchObject> ServerLibrary::Create(const typelib::CoClassInfo& info) const {
  IClassFactory* factory = ClassObject(info);
  if (!factory) return nullptr;
  void* object = nullptr;
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_IDispatch, &object), S_OK) << "CreateInstance of " << info.name;
  // The new object does not need the factory, and AdoptRef takes over the reference that
  // CreateInstance handed out without adding another.
  factory->Release();
  return AdoptRef(static_cast<DispatchObject*>(object));
}

}  // namespace sf::test
