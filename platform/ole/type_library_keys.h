// The registry entries of a registered type library, written by hand:
// TypeLib\{libid}\major.minor (its help string, its path for locale 0 and
// the platform, its flags and help folder) and, for each of its automation
// interfaces, Interface\{iid} (its name, automation's marshaler, the
// library). Our own platform registers type libraries so; the native build
// does so for a registration for the user alone.
#pragma once

#include <string_view>

#include "platform/ole/hresult.h"
#include "platform/ole/type_library_registration.h"

namespace sf {

// platform is the key the path is kept under: "win32" or "win64".
// SELFREG_E_TYPELIB when a value cannot be written.
HRESULT WriteTypeLibraryKeys(const TypeLibraryRegistration& library, std::string_view serverPath,
                             std::string_view platform);
// Removes what WriteTypeLibraryKeys wrote, the library's key too once no
// other version is left; entries already gone are no failure.
void DeleteTypeLibraryKeys(const TypeLibraryRegistration& library);

}  // namespace sf
