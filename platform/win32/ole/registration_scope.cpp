#include "platform/win32/ole/registration_scope.h"

namespace sf::win32 {

namespace {

RegistrationScope& Scope() {
  static RegistrationScope scope = RegistrationScope::Machine;
  return scope;
}

}  // namespace

RegistrationScope CurrentRegistrationScope() { return Scope(); }

ScopedRegistrationScope::ScopedRegistrationScope(RegistrationScope scope) : previous_(Scope()) { Scope() = scope; }

ScopedRegistrationScope::~ScopedRegistrationScope() { Scope() = previous_; }

}  // namespace sf::win32
