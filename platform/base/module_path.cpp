#include "platform/base/module_path.h"

#include <dlfcn.h>

#include <cstdlib>
#include <memory>

namespace sf {

std::string ModulePathOf(const void* address) {
  Dl_info info{};
  if (dladdr(address, &info) == 0 || !info.dli_fname) return {};
  const std::unique_ptr<char, decltype(&std::free)> full(realpath(info.dli_fname, nullptr), &std::free);
  return full ? std::string(full.get()) : std::string(info.dli_fname);
}

}  // namespace sf
