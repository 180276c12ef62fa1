// The type library that the server's module carries as its resource
// TYPELIB 1.
#pragma once

#include <string>

#include "platform/win32/windows_api.h"

namespace sf::win32 {

// The type description of the type (interface or class) guid in the
// module's type library, with a reference for the caller.
HRESULT ModuleTypeInfo(REFGUID guid, ITypeInfo** info);
// The module's type library, with a reference for the caller (loaded once,
// not registered).
HRESULT ModuleTypeLibrary(ITypeLib** library);
// Lets the loaded library go, when the module is about to be unloaded.
void ReleaseModuleTypeLibrary();

}  // namespace sf::win32
