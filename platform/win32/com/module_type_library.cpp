#include "platform/win32/com/module_type_library.h"

#include "platform/base/module_path.h"
#include "platform/win32/com/wide_text.h"

namespace sf::win32 {

namespace {

// Loaded once and kept while the module is: every face asks for it.
ITypeLib*& Loaded() {
  static ITypeLib* loaded = nullptr;
  return loaded;
}

}  // namespace

HRESULT ModuleTypeLibrary(ITypeLib** library) {
  if (!library) return E_POINTER;
  *library = nullptr;
  if (!Loaded()) {
    const std::wstring path = Widened(ModulePathOf(reinterpret_cast<const void*>(&ModuleTypeLibrary)));
    if (path.empty()) return E_UNEXPECTED;
    const HRESULT hr = ::LoadTypeLibEx(path.c_str(), REGKIND_NONE, &Loaded());
    if (FAILED(hr)) return hr;
  }
  Loaded()->AddRef();
  *library = Loaded();
  return S_OK;
}

void ReleaseModuleTypeLibrary() {
  if (ITypeLib* library = Loaded()) {
    Loaded() = nullptr;
    library->Release();
  }
}

HRESULT ModuleTypeInfo(REFGUID guid, ITypeInfo** info) {
  if (!info) return E_POINTER;
  *info = nullptr;
  ITypeLib* library = nullptr;
  HRESULT hr = ModuleTypeLibrary(&library);
  if (FAILED(hr)) return hr;
  hr = library->GetTypeInfoOfGuid(guid, info);
  library->Release();
  return hr;
}

}  // namespace sf::win32
