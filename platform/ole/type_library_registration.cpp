// Our own platform registers a type library by writing its entries.
#include "platform/ole/type_library_registration.h"

#include "platform/ole/type_library_keys.h"

namespace sf {

HRESULT RegisterTypeLibrary(const TypeLibraryRegistration& library, std::string_view serverPath) {
  return WriteTypeLibraryKeys(library, serverPath, "win32");
}

HRESULT UnregisterTypeLibrary(const TypeLibraryRegistration& library) {
  DeleteTypeLibraryKeys(library);
  return S_OK;
}

}  // namespace sf
