// PNG output: the gallery's picture (960 x 916) encoded by the writer
// against the same pixels through libpng's default settings, as files were
// written before (a packed 24-bit copy of the frame and libpng's filter
// search at zlib level 6), each with the file's size as the counter
// "bytes"; and the whole `sheenframe render` of the gallery in process,
// against the same command with --png-compression default.
#include <png.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli/command.h"
#include "bench/comparison.h"
#include "platform/gdi/gdi_owners.h"
#include "platform/gdi/png_writer.h"

namespace sf::bench {

namespace {

namespace fs = std::filesystem;

const fs::path kGallery = fs::path(SHEEN_EXAMPLES_DIR) / "gallery.json";

fs::path Scratch() {
  fs::path folder = fs::temp_directory_path() / ("sheen-bench-png-" + std::to_string(getpid()));
  fs::create_directories(folder);
  return folder;
}

// The gallery's pixels in GDI's memory layout (0x00RRGGBB), rendered
// once by the render command and read back.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
};

Picture GalleryPicture() {
  const fs::path folder = Scratch();
  const std::string path = (folder / "gallery.png").string();
  std::ostringstream out, err;
  const std::vector<std::string_view> args{"render", kGallery.c_str(), "-o", path};
  Picture p;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (app::RunHost(args, out, err) == app::kExitOk && png_image_begin_read_from_file(&image, path.c_str())) {
    image.format = PNG_FORMAT_BGRA;
    p.width = static_cast<int>(image.width), p.height = static_cast<int>(image.height);
    p.pixels.resize(static_cast<size_t>(p.width) * static_cast<size_t>(p.height));
    if (!png_image_finish_read(&image, nullptr, p.pixels.data(), 0, nullptr)) p = {};
    for (uint32_t& word : p.pixels) word &= 0xFFFFFF;
  }
  fs::remove_all(folder);
  return p;
}

const Picture& Gallery() {
  static const Picture picture = GalleryPicture();
  return picture;
}

void EncodeWithWriter(benchmark::State& state) {
  const Picture& p = Gallery();
  const OwnedBitmap bitmap(CreateBitmap(p.width, p.height, 1, 32, p.pixels.data()));
  if (!bitmap) {
    state.SkipWithError("the gallery did not render");
    return;
  }
  size_t bytes = 0;
  for (auto _ : state) bytes = EncodePng(bitmap.get()).size();
  state.counters["bytes"] = static_cast<double>(bytes);
}

// The writer as it was: the frame packed into RGB bytes, then libpng's
// simplified interface with its default settings.
void EncodeWithLibpngDefaults(benchmark::State& state) {
  const Picture& p = Gallery();
  if (p.pixels.empty()) {
    state.SkipWithError("the gallery did not render");
    return;
  }
  size_t bytes = 0;
  for (auto _ : state) {
    std::vector<uint8_t> rgb(p.pixels.size() * 3);
    for (size_t i = 0; i < p.pixels.size(); ++i) {
      rgb[3 * i] = static_cast<uint8_t>(p.pixels[i] >> 16);
      rgb[3 * i + 1] = static_cast<uint8_t>(p.pixels[i] >> 8);
      rgb[3 * i + 2] = static_cast<uint8_t>(p.pixels[i]);
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(p.width);
    image.height = static_cast<png_uint_32>(p.height);
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    std::vector<uint8_t> png(size);
    png_image_write_to_memory(&image, png.data(), &size, 0, rgb.data(), 0, nullptr);
    bytes = size;
    benchmark::DoNotOptimize(png.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void RenderGallery(benchmark::State& state, std::string_view compression) {
  const fs::path folder = Scratch();
  const std::string picture = (folder / "gallery.png").string();
  const std::vector<std::string_view> args{"render", kGallery.c_str(), "-o", picture, "--png-compression", compression};
  for (auto _ : state) {
    std::ostringstream out, err;
    if (app::RunHost(args, out, err) != app::kExitOk) {
      state.SkipWithError(err.str().c_str());
      break;
    }
  }
  fs::remove_all(folder);
}

}  // namespace

void RegisterPngBenchmarks() {
  RegisterComparison("png_encode_gallery", kSheenframe, EncodeWithWriter);
  RegisterComparison("png_encode_gallery", kLibpngDefault, EncodeWithLibpngDefaults);
  RegisterComparison("render_command", kSheenframe, [](benchmark::State& s) { RenderGallery(s, "fast"); });
  RegisterComparison("render_command", kLibpngDefault, [](benchmark::State& s) { RenderGallery(s, "default"); });
}

}  // namespace sf::bench
