// Whom a registration is for: the machine (HKEY_CLASSES_ROOT, which needs
// an administrator) or the user alone (HKEY_CURRENT_USER\Software\Classes,
// as `regsvr32 /n /i:user` asks through DllInstall).
#pragma once

namespace sf::win32 {

enum class RegistrationScope { Machine, User };

RegistrationScope CurrentRegistrationScope();

// Sets the scope for the registration calls of its lifetime.
class ScopedRegistrationScope {
 public:
  explicit ScopedRegistrationScope(RegistrationScope scope);
  ~ScopedRegistrationScope();
  ScopedRegistrationScope(const ScopedRegistrationScope&) = delete;
  ScopedRegistrationScope& operator=(const ScopedRegistrationScope&) = delete;

 private:
  RegistrationScope previous_;
};

}  // namespace sf::win32
