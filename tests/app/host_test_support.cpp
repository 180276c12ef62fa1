#include "tests/app/host_test_support.h"

#include <png.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "app/cli/command.h"

namespace sf::app {

HostResult RunHostCommand(std::vector<std::string> args) {
  // The server the build made, whatever the folder the test runs from.
  setenv("SHEENFRAME_SERVER", SHEEN_SERVER_PATH, 1);
  // The views point into args, which therefore has to stay alive and unchanged until RunHost
  // returns.
  const std::vector<std::string_view> line(args.begin(), args.end());
  std::ostringstream out, err;
  const int status = RunHost(line, out, err);
  return {status, out.str(), err.str()};
}

std::filesystem::path TestOutputRoot() {
  const char* root = std::getenv("SHEEN_TEST_OUTPUT");
  // A variable that is set but empty counts as unset, so the system's temporary folder takes its
  // place.
  return std::filesystem::path(root && *root ? root : std::filesystem::temp_directory_path().string()) / "app";
}

std::filesystem::path TestFolder(std::string_view area, std::string_view name) {
  std::filesystem::path folder = TestOutputRoot() / area / name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // A final newline adds no empty line: "a\nb\n" gives two lines, as does "a\nb".
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> WithoutHandles(const std::string& text) {
  std::vector<std::string> lines;
  for (const std::string& line : Lines(text))
    if (line.rfind("hDc = ", 0) != 0 && line.rfind("hWnd = ", 0) != 0) lines.push_back(line);
  return lines;
}

namespace {

std::optional<PngPixels> FinishReading(png_image& image) {
  // PNG_IMAGE_SIZE counts by the format, so this comes first: a 20 x 12 picture then needs 20 * 12
  // * 4 = 960 bytes.
  image.format = PNG_FORMAT_RGBA;
  PngPixels pixels{image.width, image.height, std::vector<uint8_t>(PNG_IMAGE_SIZE(image))};
  if (!png_image_finish_read(&image, nullptr, pixels.rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  return pixels;
}

}  // namespace

std::optional<PngPixels> ReadPng(const std::filesystem::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
  return FinishReading(image);
}

std::optional<PngPixels> DecodePng(const std::vector<uint8_t>& png) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return std::nullopt;
  return FinishReading(image);
}

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace sf::app
