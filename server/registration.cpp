/*
 * Builds registry keys from the rows of ServerClasses() and the type library's description, and
 * deletes them again. Registration passes one Writer through the class, interface and library
 * steps; it remembers a failure while the remaining writes still run, so a failed registration can
 * leave entries behind. Removal keeps no record of what was written: it derives the key names anew
 * from the same sources, so an entry written outside the trees it deletes needs a deletion of its
 * own.
 */
#include "server/registration.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/ole/registry.h"
#include "server/server_classes.h"

namespace sf::server {

namespace {

// Automation's own proxy for dual and dispatch interfaces.
constexpr std::string_view kAutomationMarshaler = "{00020424-0000-0000-C000-000000000046}";
// The objects live on the thread that made them, as apartment objects do.
constexpr std::string_view kThreadingModel = "Apartment";

std::string Join(std::string_view a, std::string_view b) { return std::string(a) + "\\" + std::string(b); }

std::string LibraryVersion() {
  const typelib::LibraryInfo& lib = typelib::Library();
  return std::to_string(lib.majorVersion) + "." + std::to_string(lib.minorVersion);
}

// Every write must land: one failure fails the registration.
class Writer {
 public:
  void Set(std::string_view key, std::string_view name, std::string_view value) {
    // The write stands left of &&, so it runs even after an earlier failure; with ok_ first, the
    // short circuit would skip it.
    ok_ = RegSetString(key, name, value) == ERROR_SUCCESS && ok_;
  }
  void Key(std::string_view key) { ok_ = RegCreateKey(key) == ERROR_SUCCESS && ok_; }
  void Require(bool written) { ok_ = written && ok_; }
  bool ok() const { return ok_; }

 private:
  bool ok_ = true;
};

void WriteClass(Writer& w, const typelib::CoClassInfo& info, std::string_view serverPath) {
  const std::string key = Join("CLSID", info.clsid);
  const std::string progId = ProgIdOf(info);
  const std::string_view libid = typelib::Library().libid;
  w.Set(key, "", progId);
  w.Set(Join(key, "InprocServer32"), "", serverPath);
  w.Set(Join(key, "InprocServer32"), "ThreadingModel", kThreadingModel);
  w.Set(Join(key, "ProgID"), "", progId);
  w.Set(Join(key, "TypeLib"), "", libid);
  w.Set(Join(key, "VERSION"), "", LibraryVersion());
  w.Key(Join(key, "Programmable"));
  if (info.control) w.Key(Join(key, "Control"));
  // The ProgID is a key of its own outside CLSID and leads back to the class id, so
  // UnregisterServer has to delete it separately.
  w.Set(progId, "", info.help);
  w.Set(Join(progId, "CLSID"), "", info.clsid);
}

void WriteInterface(Writer& w, const typelib::InterfaceInfo& itf) {
  const std::string key = Join("Interface", itf.iid);
  w.Set(key, "", itf.name);
  w.Set(Join(key, "ProxyStubClsid32"), "", kAutomationMarshaler);
  w.Set(Join(key, "TypeLib"), "", typelib::Library().libid);
  w.Set(Join(key, "TypeLib"), "Version", LibraryVersion());
}

void WriteTypeLibrary(Writer& w, std::string_view serverPath) {
  const typelib::LibraryInfo& lib = typelib::Library();
  const std::string key = Join(Join("TypeLib", lib.libid), LibraryVersion());
  w.Set(key, "", lib.help);
  // The library carries its type description itself, as a type library
  // resource would: locale 0, the one platform.
  w.Set(Join(key, "0\\win32"), "", serverPath);
  w.Set(Join(key, "FLAGS"), "", "0");
  w.Set(Join(key, "HELPDIR"), "", std::filesystem::path(serverPath).parent_path().string());
}

// The interfaces of the served classes, each once.
std::vector<const typelib::InterfaceInfo*> ServedInterfaces() {
  std::vector<const typelib::InterfaceInfo*> list;
  // Compares addresses, not iids: two classes that point to the same InterfaceInfo give one entry,
  // and a null interface adds none.
  const auto add = [&](const typelib::InterfaceInfo* itf) {
    if (!itf) return;
    for (const typelib::InterfaceInfo* known : list)
      if (known == itf) return;
    list.push_back(itf);
  };
  for (const ServerClass& c : ServerClasses()) {
    add(c.info().defaultInterface);
    add(c.info().defaultSource);
  }
  return list;
}

}  // namespace

HRESULT RegisterServer(std::string_view serverPath) {
  Writer w;
  for (const ServerClass& c : ServerClasses()) {
    WriteClass(w, c.info(), serverPath);
    if (c.registerExtras) w.Require(c.registerExtras(Join("CLSID", c.info().clsid), serverPath));
  }
  for (const typelib::InterfaceInfo* itf : ServedInterfaces()) WriteInterface(w, *itf);
  WriteTypeLibrary(w, serverPath);
  return w.ok() ? S_OK : SELFREG_E_CLASS;
}

HRESULT UnregisterServer() {
  // A key that is not there is already unregistered.
  for (const ServerClass& c : ServerClasses()) {
    // Deleting the whole tree also takes what registerExtras wrote, since it was given this class
    // key to write under.
    RegDeleteTree(Join("CLSID", c.info().clsid));
    RegDeleteTree(ProgIdOf(c.info()));
  }
  for (const typelib::InterfaceInfo* itf : ServedInterfaces()) RegDeleteTree(Join("Interface", itf->iid));
  RegDeleteTree(Join(Join("TypeLib", typelib::Library().libid), LibraryVersion()));
  // The library's key goes once no other version is registered under it.
  const std::string libKey = Join("TypeLib", typelib::Library().libid);
  // Has to follow the deletion above, or the version just removed would still count as a subkey
  // and keep the library's key.
  if (RegSubKeys(libKey).empty()) RegDeleteTree(libKey);
  return S_OK;
}

std::string ServerPath() {
  Dl_info info{};
  // dladdr looks up the loaded object that contains this function's own address, so the result
  // names the library and not the host's executable. An empty result makes DllRegisterServer fail
  // before it writes anything.
  if (dladdr(reinterpret_cast<void*>(&ServerPath), &info) == 0 || !info.dli_fname) return {};
  // Given a null buffer, realpath allocates the result with malloc, hence the free deleter. When
  // it fails, the loader's name is returned as it stands.
  const std::unique_ptr<char, decltype(&std::free)> full(realpath(info.dli_fname, nullptr), &std::free);
  return full ? std::string(full.get()) : std::string(info.dli_fname);
}

}  // namespace sf::server
