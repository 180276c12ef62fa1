// The server's type library registered as the system registers type
// libraries: from the library the module carries (resource TYPELIB 1),
// which writes its own TypeLib and Interface entries.
#include "platform/ole/type_library_registration.h"

#include "platform/win32/com/module_type_library.h"
#include "platform/win32/com/wide_text.h"
#include "platform/win32/ole/registration_scope.h"

// Part of oleaut32 since Windows Vista; the mingw-w64 headers do not
// declare them.
extern "C" {
HRESULT WINAPI RegisterTypeLibForUser(ITypeLib* library, OLECHAR* fullPath, OLECHAR* helpDir);
HRESULT WINAPI UnRegisterTypeLibForUser(REFGUID libid, WORD majorVersion, WORD minorVersion, LCID lcid,
                                        SYSKIND syskind);
}

namespace sf {

namespace {

constexpr SYSKIND kThisPlatform = sizeof(void*) == 8 ? SYS_WIN64 : SYS_WIN32;

bool UserScope() { return win32::CurrentRegistrationScope() == win32::RegistrationScope::User; }

}  // namespace

HRESULT RegisterTypeLibrary(const TypeLibraryRegistration& /*library*/, std::string_view serverPath) {
  ITypeLib* loaded = nullptr;
  if (FAILED(win32::ModuleTypeLibrary(&loaded))) return SELFREG_E_TYPELIB;
  std::wstring path = win32::Widened(serverPath);
  std::wstring folder = path.substr(0, path.find_last_of(L"\\/") == std::wstring::npos ? 0 : path.find_last_of(L"\\/"));
  const HRESULT hr = UserScope() ? ::RegisterTypeLibForUser(loaded, path.data(), folder.data())
                                 : ::RegisterTypeLib(loaded, path.data(), folder.data());
  loaded->Release();
  return SUCCEEDED(hr) ? S_OK : SELFREG_E_TYPELIB;
}

HRESULT UnregisterTypeLibrary(const TypeLibraryRegistration& library) {
  GUID libid{};
  if (!win32::ParseGuid(library.libid, &libid)) return SELFREG_E_TYPELIB;
  const HRESULT hr =
      UserScope() ? ::UnRegisterTypeLibForUser(libid, library.majorVersion, library.minorVersion, 0, kThisPlatform)
                  : ::UnRegisterTypeLib(libid, library.majorVersion, library.minorVersion, 0, kThisPlatform);
  // A library that is not registered is unregistered already.
  return SUCCEEDED(hr) || hr == TYPE_E_REGISTRYACCESS || hr == TYPE_E_LIBNOTREGISTERED ? S_OK : SELFREG_E_TYPELIB;
}

}  // namespace sf
