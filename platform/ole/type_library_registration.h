// The registration of a server's type library, as the platform keeps it
// (type_library_keys.h lists the entries). On our own platform these are
// written into the registry store; the native build registers the type
// library it carries with the system's RegisterTypeLib, which writes the
// same entries from the library itself, and writes them by hand for a
// registration for the user alone.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ole/hresult.h"
#include "platform/ole/ole_api.h"

namespace sf {

struct TypeLibraryInterface {
  std::string_view iid;
  std::string_view name;
};

struct TypeLibraryRegistration {
  std::string_view libid;
  uint16_t majorVersion;
  uint16_t minorVersion;
  std::string_view help;
  std::span<const TypeLibraryInterface> interfaces;
};

// SELFREG_E_TYPELIB when it cannot be registered.
SF_OLE_API HRESULT RegisterTypeLibrary(const TypeLibraryRegistration& library, std::string_view serverPath);
// Removes what RegisterTypeLibrary wrote (the library's key too once no
// other version is left); entries already gone are no failure.
SF_OLE_API HRESULT UnregisterTypeLibrary(const TypeLibraryRegistration& library);

}  // namespace sf
