// The classes the server serves, one row each in server_classes.cpp: the
// type library's description of the class and the function that makes an
// instance. A new class joins the server with one row.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/ole/dispatch_object.h"
#include "server/server_module.h"
#include "typelib/type_library.h"

namespace sf::server {

struct ServerClass {
  const typelib::CoClassInfo& (*info)();
  // A new instance, not yet referenced. Throws where the class cannot be
  // made (its dispatch table disagrees with the type library, memory).
  DispatchObject* (*create)();
  // The entries a control class adds under its class key (CLSID\{...}) at
  // registration, beyond the common ones; false when one cannot be
  // written. Null for a class that adds none.
  bool (*registerExtras)(std::string_view classKey, std::string_view serverPath) = nullptr;
};

// Checks the class's dispatch binding against the type library (the first
// call builds the table and throws std::logic_error on a mismatch), then
// makes a counted instance.
template <class T>
DispatchObject* CreateServerObject() {
  T::DispatchMembers();
  return new ServerObject<T>();
}

std::span<const ServerClass> ServerClasses();

// The served class with that class id, or nullptr.
const ServerClass* FindServerClass(std::string_view clsid);

// "Sheenframe.Gradient": the library's name and the class's.
std::string ProgIdOf(const typelib::CoClassInfo& info);
// "Sheenframe.Gradient.1": the same with the library's major version.
std::string VersionedProgIdOf(const typelib::CoClassInfo& info);

}  // namespace sf::server
