// The server's own state: how many objects it has made that are still
// alive, and how many LockServer locks are held. The library may be
// unloaded only when both are 0.
#pragma once

#include "platform/ole/dispatch_object.h"

namespace sf::server {

void ObjectCreated();
void ObjectDestroyed();
void LockServer();
// Undoes one LockServer; an unlock without a lock changes nothing.
void UnlockServer();
bool CanUnload();

// An object of class T made by the server: counted from its construction to
// its destruction, so that DllCanUnloadNow sees it.
template <class T>
class ServerObject final : public T {
 public:
  ServerObject() { ObjectCreated(); }
  ~ServerObject() override { ObjectDestroyed(); }
};

}  // namespace sf::server
