// The in-process server as a host loads it: libsheenframe.so opened at run
// time, its classes made through DllGetClassObject and their class objects,
// as a container makes the controls it places. This is the door of every
// host to the controls: the sheenframe program's, and other programs' that
// link the Sheenframe library.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ole/dispatch_object.h"
#include "server/server_api.h"
#include "typelib/type_library.h"

namespace sf {

// Where the server may be, in the order tried: $SHEENFRAME_SERVER alone
// when it is set; else next to the code that loads it (the shared library
// this is part of, or the program), and in the library folder that lies
// beside the program's folder as it is installed (PREFIX/bin beside
// PREFIX/lib) or built (build/bin beside build/lib). So a program or a
// library works from any folder, installed or copied with its libraries.
std::vector<std::string> ServerCandidates();

// The loaded server library. It is unloaded only when the server agrees
// (DllCanUnloadNow), so that no object of it can outlive its code.
class ServerLibrary {
 public:
  // Throws std::runtime_error, naming every place it looked and why each
  // failed, when no candidate loads or the library lacks its exports.
  ServerLibrary();
  ~ServerLibrary();
  ServerLibrary(const ServerLibrary&) = delete;
  ServerLibrary& operator=(const ServerLibrary&) = delete;

  bool CanUnloadNow() const { return canUnloadNow_() == S_OK; }

  // A new instance of the class, through its class object. Throws
  // std::runtime_error with the failing call and its result.
  Ref<DispatchObject> CreateInstance(const typelib::CoClassInfo& info) const;
  // The same for the library's class of that name ("Sheenframe",
  // "Gradient"); std::invalid_argument for a name it does not have.
  Ref<DispatchObject> CreateInstance(std::string_view className) const;

 private:
  void* handle_ = nullptr;
  DllGetClassObjectFn getClassObject_ = nullptr;
  DllCanUnloadNowFn canUnloadNow_ = nullptr;
};

}  // namespace sf
