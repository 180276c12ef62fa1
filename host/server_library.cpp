/*
 * Finds the server library, loads it and creates objects from its classes. The constructor tries
 * the candidate paths in order, collects the reason for each failure and keeps the first library
 * that loads, then looks up the two exports that the other methods call. Creation asks the library
 * for a class object, has that make the instance and hands back the one reference received; a
 * failed result on the way becomes an exception.
 */
#include "host/server_library.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace sf {

namespace {

constexpr std::string_view kServerFile = "libsheenframe.so";

// The folder of the running executable.
std::filesystem::path ExecutableFolder() {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path(".") : exe.parent_path();
}

// The folder of the file that holds this code: a shared library, or the
// program itself when the code is linked into it.
std::filesystem::path CodeFolder() {
  // The address of a function in this file makes dladdr name the module this code was linked into.
  // An empty path reports failure, and ServerCandidates skips it.
  Dl_info info{};
  if (!dladdr(reinterpret_cast<const void*>(&ExecutableFolder), &info) || !info.dli_fname) return {};
  std::error_code error;
  const std::filesystem::path file = std::filesystem::canonical(info.dli_fname, error);
  return error ? std::filesystem::path() : file.parent_path();
}

// Why a candidate did not load: a file that is not there says so plainly,
// one that is there gives the loader's reason.
std::string WhyNotLoaded(const std::string& path, const char* loaderError) {
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return path + " (not there)";
  return path + " (" + (loaderError ? loaderError : "cannot be loaded") + ")";
}

void Check(HRESULT hr, const typelib::CoClassInfo& info, std::string_view call) {
  if (SUCCEEDED(hr)) return;
  char text[16];
  // Ten characters and the terminating null fit in 16 bytes: CLASS_E_CLASSNOTAVAILABLE prints as
  // 0x80040111.
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(hr));
  const std::string why = hr == CLASS_E_CLASSNOTAVAILABLE ? " (the server does not serve the class)" : "";
  throw std::runtime_error("cannot create a " + std::string(info.name) + ": " + std::string(call) + " failed with " +
                           text + why);
}

}  // namespace

std::vector<std::string> ServerCandidates() {
  // A variable that is set but empty counts as unset.
  if (const char* path = std::getenv("SHEENFRAME_SERVER"); path && *path) return {path};
  const std::filesystem::path program = ExecutableFolder();
  // The installed layout, then the build's (its bin/ and lib/ folders).
  const std::filesystem::path folders[] = {CodeFolder(), program, program / SHEENFRAME_BIN_TO_LIB, program / "../lib"};
  std::vector<std::string> candidates;
  for (const std::filesystem::path& folder : folders) {
    if (folder.empty()) continue;
    // Normalising lets the comparison below see equal paths: for a program in /opt/x/bin, "../lib"
    // becomes /opt/x/lib/libsheenframe.so. When this code is linked into the program, the first
    // two folders give one candidate.
    const std::string path = (folder / kServerFile).lexically_normal().string();
    if (std::find(candidates.begin(), candidates.end(), path) == candidates.end()) candidates.push_back(path);
  }
  return candidates;
}

ServerLibrary::ServerLibrary() {
  std::string failures;
  for (const std::string& path : ServerCandidates()) {
    // RTLD_NOW resolves every symbol here, so a library with a missing dependency fails now and
    // the next candidate gets its turn.
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_) break;
    failures += "\n  " + WhyNotLoaded(path, dlerror());
  }
  if (!handle_)
    throw std::runtime_error("cannot load the server " + std::string(kServerFile) + "; looked for it at:" + failures +
                             "\nSet SHEENFRAME_SERVER to the path of " + std::string(kServerFile) + " to choose it.");
  getClassObject_ = reinterpret_cast<DllGetClassObjectFn>(dlsym(handle_, "DllGetClassObject"));
  canUnloadNow_ = reinterpret_cast<DllCanUnloadNowFn>(dlsym(handle_, "DllCanUnloadNow"));
  if (!getClassObject_ || !canUnloadNow_) {
    // A constructor that throws never reaches the destructor, so the handle is closed here.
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
  // Released before the result is checked, because Check may throw and the class object would then
  // leak.
  classObject->Release();
  Check(hr, info, "CreateInstance");
  // AdoptRef takes over the reference that CreateInstance returned.
  return AdoptRef(static_cast<DispatchObject*>(object));
}

Ref<DispatchObject> ServerLibrary::CreateInstance(std::string_view className) const {
  for (const typelib::CoClassInfo& c : typelib::Library().classes)
    if (c.name == className) return CreateInstance(c);
  throw std::invalid_argument("the library has no class '" + std::string(className) + "'");
}

}  // namespace sf
