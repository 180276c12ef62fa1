// The server's type library registered as the system registers type
// libraries: from the library the module carries (resource TYPELIB 1),
// which writes its own TypeLib and Interface entries. A registration for
// the user alone writes the same entries under the user's classes by hand:
// the system's registration writes interfaces for the whole machine.
#include "platform/ole/type_library_registration.h"

#include <string>

#include "platform/ole/registry.h"
#include "platform/ole/type_library_keys.h"
#include "platform/win32/com/module_type_library.h"
#include "platform/win32/com/wide_text.h"
#include "platform/win32/ole/registration_scope.h"

namespace sf {

namespace {

constexpr SYSKIND kThisPlatform = sizeof(void*) == 8 ? SYS_WIN64 : SYS_WIN32;
constexpr std::string_view kThisPlatformKey = sizeof(void*) == 8 ? "win64" : "win32";

bool UserScope() { return win32::CurrentRegistrationScope() == win32::RegistrationScope::User; }

}  // namespace

HRESULT RegisterTypeLibrary(const TypeLibraryRegistration& library, std::string_view serverPath) {
  // The sf:: registry writes under the user's classes for this scope.
  if (UserScope()) return WriteTypeLibraryKeys(library, serverPath, kThisPlatformKey);
  ITypeLib* loaded = nullptr;
  if (FAILED(win32::ModuleTypeLibrary(&loaded))) return SELFREG_E_TYPELIB;
  std::wstring path = win32::Widened(serverPath);
  const size_t slash = path.find_last_of(L"\\/");
  std::wstring folder = path.substr(0, slash == std::wstring::npos ? 0 : slash);
  const HRESULT hr = ::RegisterTypeLib(loaded, path.data(), folder.data());
  loaded->Release();
  return SUCCEEDED(hr) ? S_OK : SELFREG_E_TYPELIB;
}

HRESULT UnregisterTypeLibrary(const TypeLibraryRegistration& library) {
  if (UserScope()) {
    DeleteTypeLibraryKeys(library);
    return S_OK;
  }
  GUID libid{};
  if (!win32::ParseGuid(library.libid, &libid)) return SELFREG_E_TYPELIB;
  // A library that is not registered for this platform is unregistered
  // already.
  const std::string platformKey = "TypeLib\\" + std::string(library.libid) + "\\" +
                                  std::to_string(library.majorVersion) + "." + std::to_string(library.minorVersion) +
                                  "\\0\\" + std::string(kThisPlatformKey);
  if (!RegKeyExists(platformKey)) return S_OK;
  const HRESULT hr = ::UnRegisterTypeLib(libid, library.majorVersion, library.minorVersion, 0, kThisPlatform);
  return SUCCEEDED(hr) || hr == TYPE_E_REGISTRYACCESS || hr == TYPE_E_LIBNOTREGISTERED ? S_OK : SELFREG_E_TYPELIB;
}

}  // namespace sf
