// The server as the tests load it: dlopen'ed from the build, its four
// exports looked up by name, as a host finds them.
#pragma once

#include <string>

#include "platform/ole/dispatch_object.h"
#include "platform/ole/ref.h"
#include "server/server_api.h"
#include "typelib/type_library.h"

namespace sf::test {

class ServerLibrary {
 public:
  // Loads the library once for the whole test run; it stays loaded, so that
  // nothing a failed test left behind can outlive its code.
  static ServerLibrary& Get();

  DllGetClassObjectFn DllGetClassObject = nullptr;
  DllCanUnloadNowFn DllCanUnloadNow = nullptr;
  DllRegisterServerFn DllRegisterServer = nullptr;
  DllUnregisterServerFn DllUnregisterServer = nullptr;

  // The class object of a class, or null (the test fails).
  IClassFactory* ClassObject(const typelib::CoClassInfo& info) const;
  // A new instance through the class object, released when the Ref goes.
  Ref<DispatchObject> Create(const typelib::CoClassInfo& info) const;

  static std::string Path() { return SHEEN_SERVER_PATH; }

 private:
  ServerLibrary();
  void* handle_ = nullptr;
};

}  // namespace sf::test
