#include "app/picture_output.h"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "platform/base/text_compare.h"
#include "platform/gdi/png_writer.h"

namespace sf::app {

namespace {

bool HasPngExtension(std::string_view path) {
  constexpr std::string_view kExtension = ".png";
  return path.size() > kExtension.size() && EndsWithNoCase(path, kExtension);
}

}  // namespace

std::string ParseOutputPath(Arguments args, std::string_view defaultPath) {
  std::optional<std::string> path;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg != "-o" && arg != "--output") throw UsageError("unexpected argument '" + std::string(arg) + "'");
    if (path) throw UsageError("the output file is given twice");
    if (i + 1 == args.size() || args[i + 1].empty()) throw UsageError(std::string(arg) + " needs a file name");
    path = std::string(args[++i]);
    if (!HasPngExtension(*path)) throw UsageError("the output file '" + *path + "' must end in .png");
  }
  return path.value_or(std::string(defaultPath));
}

void WritePicture(const std::string& path, HBITMAP bitmap) {
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  std::error_code error;
  if (!parent.empty()) std::filesystem::create_directories(parent, error);
  if (error) throw std::runtime_error("cannot create the folder '" + parent.string() + "': " + error.message());
  if (!WritePng(path, bitmap)) throw std::runtime_error("cannot write '" + path + "'");
}

}  // namespace sf::app
