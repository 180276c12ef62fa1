#include "server/registration.h"

#include <functional>
#include <string>
#include <vector>

#include "platform/base/module_path.h"
#include "platform/ole/registry.h"
#include "platform/ole/type_library_registration.h"
#include "server/server_classes.h"

namespace sf::server {

namespace {

// The objects live on the thread that made them, as apartment objects do.
constexpr std::string_view kThreadingModel = "Apartment";
// The component category of controls, under which containers list what
// they can insert.
constexpr std::string_view kControlCategory = "{40FC6ED4-2438-11CF-A3DB-080036F12502}";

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

// A ProgID and the class it names; the version-independent one also names
// its current version.
void WriteProgId(Writer& w, const std::string& progId, const typelib::CoClassInfo& info, std::string_view curVer) {
  w.Set(progId, "", info.help);
  w.Set(Join(progId, "CLSID"), "", info.clsid);
  if (!curVer.empty()) w.Set(Join(progId, "CurVer"), "", curVer);
}

void WriteClass(Writer& w, const typelib::CoClassInfo& info, std::string_view serverPath) {
  const std::string key = Join("CLSID", info.clsid);
  const std::string progId = ProgIdOf(info);
  const std::string versionedProgId = VersionedProgIdOf(info);
  w.Set(key, "", info.help);
  w.Set(Join(key, "InprocServer32"), "", serverPath);
  w.Set(Join(key, "InprocServer32"), "ThreadingModel", kThreadingModel);
  w.Set(Join(key, "ProgID"), "", versionedProgId);
  w.Set(Join(key, "VersionIndependentProgID"), "", progId);
  w.Set(Join(key, "TypeLib"), "", typelib::Library().libid);
  w.Set(Join(key, "Version"), "", LibraryVersion());
  w.Key(Join(key, "Programmable"));
  if (info.control) {
    w.Key(Join(key, "Control"));
    w.Key(Join(key, Join("Implemented Categories", kControlCategory)));
  }
  WriteProgId(w, progId, info, versionedProgId);
  WriteProgId(w, versionedProgId, info, {});
}

// The interfaces of the served classes, each once.
std::vector<TypeLibraryInterface> ServedInterfaces() {
  std::vector<TypeLibraryInterface> list;
  const auto add = [&](const typelib::InterfaceInfo* itf) {
    if (!itf) return;
    for (const TypeLibraryInterface& known : list)
      if (known.iid == itf->iid) return;
    list.push_back({itf->iid, itf->name});
  };
  for (const ServerClass& c : ServerClasses()) {
    add(c.info().defaultInterface);
    add(c.info().defaultSource);
  }
  return list;
}

HRESULT WithTypeLibrary(const std::function<HRESULT(const TypeLibraryRegistration&)>& step) {
  const typelib::LibraryInfo& lib = typelib::Library();
  const std::vector<TypeLibraryInterface> interfaces = ServedInterfaces();
  return step(TypeLibraryRegistration{lib.libid, lib.majorVersion, lib.minorVersion, lib.help, interfaces});
}

}  // namespace

HRESULT RegisterServer(std::string_view serverPath) {
  Writer w;
  for (const ServerClass& c : ServerClasses()) {
    WriteClass(w, c.info(), serverPath);
    if (c.registerExtras) w.Require(c.registerExtras(Join("CLSID", c.info().clsid), serverPath));
  }
  if (!w.ok()) return SELFREG_E_CLASS;
  return WithTypeLibrary(
      [&](const TypeLibraryRegistration& library) { return RegisterTypeLibrary(library, serverPath); });
}

HRESULT UnregisterServer() {
  // A key that is not there is already unregistered.
  for (const ServerClass& c : ServerClasses()) {
    RegDeleteTree(Join("CLSID", c.info().clsid));
    RegDeleteTree(ProgIdOf(c.info()));
    RegDeleteTree(VersionedProgIdOf(c.info()));
  }
  return WithTypeLibrary(&UnregisterTypeLibrary);
}

std::string ServerPath() { return ModulePathOf(reinterpret_cast<const void*>(&ServerPath)); }

}  // namespace sf::server
