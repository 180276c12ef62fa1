/*
 * Loads the server's shared library at run time and creates its objects the COM way, from class id
 * to class factory to instance. The constructor takes the first candidate that loads and throws
 * unless both entry points are found, so a finished ServerLibrary can use them unchecked. Objects
 * should be released before it is destroyed, since the library is closed only when it agrees.
 */
#include "app/panel_server.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace sf::app {

namespace {

// The folder of the running executable.
std::filesystem::path ExecutableFolder() {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path(".") : exe.parent_path();
}

void Check(HRESULT hr, const typelib::CoClassInfo& info, std::string_view call) {
  if (SUCCEEDED(hr)) return;
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(hr));
  const std::string why = hr == CLASS_E_CLASSNOTAVAILABLE ? " (the server does not serve the class)" : "";
  throw std::runtime_error("cannot create a " + std::string(info.name) + ": " + std::string(call) + " failed with " +
                           text + why);
}

}  // namespace

std::vector<std::string> ServerCandidates() {
  // A non-empty variable replaces the default places, with no fallback to them.
  if (const char* path = std::getenv("SHEENFRAME_SERVER"); path && *path) return {path};
  const std::filesystem::path folder = ExecutableFolder();
  // For a program in /opt/bin this gives /opt/bin, then /opt/lib.
  return {(folder / "libsheenframe.so").string(), (folder.parent_path() / "lib" / "libsheenframe.so").string()};
}

ServerLibrary::ServerLibrary() {
  std::string failures;
  for (const std::string& path : ServerCandidates()) {
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_) break;
    // dlerror describes the latest failure only, so it is read before the next attempt.
    failures += "\n  " + std::string(dlerror());
  }
  if (!handle_) throw std::runtime_error("cannot load the server libsheenframe.so:" + failures);
  getClassObject_ = reinterpret_cast<DllGetClassObjectFn>(dlsym(handle_, "DllGetClassObject"));
  canUnloadNow_ = reinterpret_cast<DllCanUnloadNowFn>(dlsym(handle_, "DllCanUnloadNow"));
  if (!getClassObject_ || !canUnloadNow_) {
    // The destructor does not run when a constructor throws.
    dlclose(handle_);
    throw std::runtime_error("the server library lacks DllGetClassObject or DllCanUnloadNow");
  }
}

ServerLibrary::~ServerLibrary() {
  if (CanUnloadNow()) dlclose(handle_);
}

Ref<DispatchObject> ServerLibrary::CreateInstance(const typelib::CoClassInfo& info) const {
  void* factory = nullptr;
  Check(getClassObject_(std::string(info.clsid).c_str(), IID_IClassFactory, &factory), info, "DllGetClassObject");
  IClassFactory* classObject = static_cast<IClassFactory*>(factory);
  void* object = nullptr;
  const HRESULT hr = classObject->CreateInstance(nullptr, IID_IDispatch, &object);
  // Released before the check, which may throw and would leak the factory.
  classObject->Release();
  Check(hr, info, "CreateInstance");
  // Takes over the reference that CreateInstance returned, without adding another.
  return AdoptRef(static_cast<DispatchObject*>(object));
}

}  // namespace sf::app
