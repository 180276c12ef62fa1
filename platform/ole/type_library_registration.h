// The registration of a server's type library, as the platform keeps it:
// TypeLib\{libid}\major.minor (its help string, its path for locale 0 and
// the platform, its flags and help folder) and, for each of its automation
// interfaces, Interface\{iid} (its name, automation's marshaler, the
// library). On our own platform these are written into the registry store;
// the native build registers the type library it carries with the system's
// RegisterTypeLib, which writes the same entries from the library itself.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ole/hresult.h"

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
HRESULT RegisterTypeLibrary(const TypeLibraryRegistration& library, std::string_view serverPath);
// Removes what RegisterTypeLibrary wrote (the library's key too once no
// other version is left); entries already gone are no failure.
HRESULT UnregisterTypeLibrary(const TypeLibraryRegistration& library);

}  // namespace sf
