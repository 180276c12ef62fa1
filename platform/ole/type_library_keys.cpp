#include "platform/ole/type_library_keys.h"

#include <filesystem>
#include <string>

#include "platform/ole/registry.h"

namespace sf {

namespace {

// Automation's own proxy for dual and dispatch interfaces.
constexpr std::string_view kAutomationMarshaler = "{00020424-0000-0000-C000-000000000046}";

std::string Join(std::string_view a, std::string_view b) { return std::string(a) + "\\" + std::string(b); }

std::string VersionOf(const TypeLibraryRegistration& library) {
  return std::to_string(library.majorVersion) + "." + std::to_string(library.minorVersion);
}

std::string LibraryKey(const TypeLibraryRegistration& library) { return Join("TypeLib", library.libid); }

}  // namespace

HRESULT WriteTypeLibraryKeys(const TypeLibraryRegistration& library, std::string_view serverPath,
                             std::string_view platform) {
  bool ok = true;
  const auto set = [&](const std::string& key, std::string_view name, std::string_view value) {
    ok = RegSetString(key, name, value) == ERROR_SUCCESS && ok;
  };
  const std::string version = VersionOf(library);
  const std::string key = Join(LibraryKey(library), version);
  set(key, "", library.help);
  // The library carries its type description itself, as a type library
  // resource would: locale 0, the one platform.
  set(Join(key, Join("0", platform)), "", serverPath);
  set(Join(key, "FLAGS"), "", "0");
  set(Join(key, "HELPDIR"), "", std::filesystem::path(serverPath).parent_path().string());
  for (const TypeLibraryInterface& itf : library.interfaces) {
    const std::string itfKey = Join("Interface", itf.iid);
    set(itfKey, "", itf.name);
    set(Join(itfKey, "ProxyStubClsid32"), "", kAutomationMarshaler);
    set(Join(itfKey, "TypeLib"), "", library.libid);
    set(Join(itfKey, "TypeLib"), "Version", version);
  }
  return ok ? S_OK : SELFREG_E_TYPELIB;
}

void DeleteTypeLibraryKeys(const TypeLibraryRegistration& library) {
  for (const TypeLibraryInterface& itf : library.interfaces) RegDeleteTree(Join("Interface", itf.iid));
  RegDeleteTree(Join(LibraryKey(library), VersionOf(library)));
  // The library's key goes once no other version is registered under it.
  if (RegSubKeys(LibraryKey(library)).empty()) RegDeleteTree(LibraryKey(library));
}

}  // namespace sf
