#include "server/server_module.h"

namespace sf::server {

namespace {

// Objects and class objects are made and released on the host's one user
// interface thread, so plain counters suffice.
struct ModuleCounts {
  int objects = 0;
  int locks = 0;
};

ModuleCounts& Counts() {
  static ModuleCounts counts;
  return counts;
}

}  // namespace

void ObjectCreated() { ++Counts().objects; }
void ObjectDestroyed() { --Counts().objects; }
void LockServer() { ++Counts().locks; }

void UnlockServer() {
  if (Counts().locks > 0) --Counts().locks;
}

bool CanUnload() { return Counts().objects == 0 && Counts().locks == 0; }

}  // namespace sf::server
