// The module paths of the sf:: API on the real platform.
#include "platform/base/module_path.h"

#include "platform/win32/windows_api.h"

namespace sf {

std::string ModulePathOf(const void* address) {
  const HMODULE module = win32::ModuleOf(address);
  if (!module) return {};
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  const int size = static_cast<int>(path.size());
  const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, path.data(), size, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(bytes), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, path.data(), size, utf8.data(), bytes, nullptr, nullptr);
  return utf8;
}

}  // namespace sf
