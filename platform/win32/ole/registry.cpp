// The sf:: registry API over the system's registry: key paths are under
// the classes root of the registration scope, HKEY_CLASSES_ROOT for the
// machine or HKEY_CURRENT_USER\Software\Classes for the user alone.
#include "platform/ole/registry.h"

#include "platform/win32/com/wide_text.h"
#include "platform/win32/ole/registration_scope.h"

namespace sf {

using win32::Narrowed;
using win32::Widened;

namespace {

// The classes root of the scope, open for the caller to close (a
// predefined key needs no closing; the user's is opened).
class ClassesRoot {
 public:
  ClassesRoot() {
    if (win32::CurrentRegistrationScope() == win32::RegistrationScope::Machine) {
      key_ = HKEY_CLASSES_ROOT;
      return;
    }
    opened_ = ::RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Classes", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_,
                                nullptr) == ERROR_SUCCESS;
    if (!opened_) key_ = nullptr;
  }
  ~ClassesRoot() {
    if (opened_) ::RegCloseKey(key_);
  }
  ClassesRoot(const ClassesRoot&) = delete;
  ClassesRoot& operator=(const ClassesRoot&) = delete;
  HKEY get() const { return key_; }

 private:
  HKEY key_ = nullptr;
  bool opened_ = false;
};

// A key of the root, open while the object lives.
class OpenKey {
 public:
  OpenKey(std::string_view path, REGSAM access, bool create) {
    const ClassesRoot root;
    if (!root.get()) {
      status_ = ERROR_ACCESS_DENIED;
      return;
    }
    const std::wstring wide = Widened(path);
    status_ = create ? ::RegCreateKeyExW(root.get(), wide.c_str(), 0, nullptr, 0, access, nullptr, &key_, nullptr)
                     : ::RegOpenKeyExW(root.get(), wide.c_str(), 0, access, &key_);
    if (status_ != ERROR_SUCCESS) key_ = nullptr;
  }
  ~OpenKey() {
    if (key_) ::RegCloseKey(key_);
  }
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;
  HKEY get() const { return key_; }
  LSTATUS status() const { return static_cast<LSTATUS>(status_); }

 private:
  HKEY key_ = nullptr;
  LONG status_ = ERROR_SUCCESS;
};

bool ValidPath(std::string_view key) { return !key.empty() && key.front() != '\\' && key.back() != '\\'; }

std::vector<std::string> Enumerate(std::string_view key, bool subKeys) {
  std::vector<std::string> names;
  const OpenKey open(key, KEY_READ, false);
  if (!open.get()) return names;
  for (::DWORD i = 0;; ++i) {
    wchar_t name[256] = {};
    ::DWORD length = 256;
    const LONG status = subKeys ? ::RegEnumKeyExW(open.get(), i, name, &length, nullptr, nullptr, nullptr, nullptr)
                                : ::RegEnumValueW(open.get(), i, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (status != ERROR_SUCCESS) break;
    names.push_back(Narrowed(name, length));
  }
  return names;
}

}  // namespace

LSTATUS RegCreateKey(std::string_view key) {
  if (!ValidPath(key)) return ERROR_BAD_PATHNAME;
  return OpenKey(key, KEY_WRITE, true).status();
}

LSTATUS RegSetString(std::string_view key, std::string_view name, std::string_view value) {
  if (!ValidPath(key)) return ERROR_BAD_PATHNAME;
  const OpenKey open(key, KEY_WRITE, true);
  if (!open.get()) return open.status();
  const std::wstring wideName = Widened(name);
  const std::wstring wideValue = Widened(value);
  const auto bytes = static_cast<::DWORD>((wideValue.size() + 1) * sizeof(wchar_t));
  return static_cast<LSTATUS>(::RegSetValueExW(open.get(), name.empty() ? nullptr : wideName.c_str(), 0, REG_SZ,
                                               reinterpret_cast<const BYTE*>(wideValue.c_str()), bytes));
}

LSTATUS RegQueryString(std::string_view key, std::string_view name, std::string* value) {
  if (!ValidPath(key)) return ERROR_BAD_PATHNAME;
  const OpenKey open(key, KEY_READ, false);
  if (!open.get()) return open.status();
  const std::wstring wideName = Widened(name);
  ::DWORD type = 0;
  ::DWORD bytes = 0;
  const wchar_t* valueName = name.empty() ? nullptr : wideName.c_str();
  LONG status = ::RegQueryValueExW(open.get(), valueName, nullptr, &type, nullptr, &bytes);
  if (status != ERROR_SUCCESS) return static_cast<LSTATUS>(status);
  std::wstring text(bytes / sizeof(wchar_t) + 1, L'\0');
  status = ::RegQueryValueExW(open.get(), valueName, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &bytes);
  if (status != ERROR_SUCCESS) return static_cast<LSTATUS>(status);
  if (value) *value = Narrowed(text.c_str());
  return ERROR_SUCCESS;
}

bool RegKeyExists(std::string_view key) { return ValidPath(key) && OpenKey(key, KEY_READ, false).get() != nullptr; }

LSTATUS RegDeleteValue(std::string_view key, std::string_view name) {
  if (!ValidPath(key)) return ERROR_BAD_PATHNAME;
  const OpenKey open(key, KEY_WRITE, false);
  if (!open.get()) return open.status();
  const std::wstring wideName = Widened(name);
  return static_cast<LSTATUS>(::RegDeleteValueW(open.get(), name.empty() ? nullptr : wideName.c_str()));
}

LSTATUS RegDeleteTree(std::string_view key) {
  if (!ValidPath(key)) return ERROR_BAD_PATHNAME;
  const ClassesRoot root;
  if (!root.get()) return ERROR_ACCESS_DENIED;
  // The key goes with everything below it.
  const std::wstring wide = Widened(key);
  return static_cast<LSTATUS>(::RegDeleteTreeW(root.get(), wide.c_str()));
}

std::vector<std::string> RegSubKeys(std::string_view key) { return Enumerate(key, true); }
std::vector<std::string> RegValueNames(std::string_view key) { return Enumerate(key, false); }

}  // namespace sf
