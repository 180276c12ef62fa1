// PNG output through libpng's simplified writing interface.
#include "platform/gdi/png_writer.h"

#include <png.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>

#include "platform/gdi/objects.h"

namespace sf {

namespace {

// The bitmap's pixels as 8-bit RGB, or RGBA with the given alpha bytes, rows
// top-down.
std::vector<uint8_t> PackedBytes(const gdi::Bitmap& bitmap, const uint8_t* alpha) {
  const size_t channels = alpha ? 4 : 3;
  std::vector<uint8_t> bytes(static_cast<size_t>(bitmap.width) * static_cast<size_t>(bitmap.height) * channels);
  uint8_t* out = bytes.data();
  for (int32_t y = 0; y < bitmap.height; ++y) {
    for (int32_t x = 0; x < bitmap.width; ++x, out += channels) {
      // Memory words are 0x00RRGGBB; a monochrome 1 is white.
      const uint32_t word = bitmap.IsMono() ? (bitmap.MonoBit(x, y) ? 0xFFFFFFu : 0u) : bitmap.Row(y)[x];
      out[0] = static_cast<uint8_t>(word >> 16);
      out[1] = static_cast<uint8_t>(word >> 8);
      out[2] = static_cast<uint8_t>(word);
      if (alpha) out[3] = *alpha++;
    }
  }
  return bytes;
}

png_image DescribeImage(int width, int height, bool hasAlpha) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = hasAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  return image;
}

// A name beside the final file that no other writer in this or another
// process uses at the same time.
std::string TemporaryPath(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  return path + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
}

// The PNG file of the pixels (channels bytes each, rows top-down), or
// nothing when libpng refuses them. Files and in-memory pictures both come
// from here, so that a picture written to disk and one sent elsewhere are
// the same bytes.
std::vector<uint8_t> EncodePacked(int width, int height, bool hasAlpha, const uint8_t* pixels) {
  png_image image = DescribeImage(width, height, hasAlpha);
  // The bound libpng guarantees for any compression outcome, so that one
  // pass suffices.
  png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
  std::vector<uint8_t> png(size);
  if (!png_image_write_to_memory(&image, png.data(), &size, 0, pixels, 0, nullptr)) return {};
  png.resize(size);
  return png;
}

std::vector<uint8_t> EncodeBitmap(const gdi::Bitmap& bitmap, const uint8_t* alpha) {
  const std::vector<uint8_t> bytes = PackedBytes(bitmap, alpha);
  return EncodePacked(bitmap.width, bitmap.height, alpha != nullptr, bytes.data());
}

bool WriteBitmapPng(const std::string& path, const gdi::Bitmap& bitmap, const uint8_t* alpha) {
  const std::vector<uint8_t> png = EncodeBitmap(bitmap, alpha);
  if (png.empty()) return false;
  const std::string temporary = TemporaryPath(path);
  // "x": never write through a file that already exists under that name.
  std::FILE* file = std::fopen(temporary.c_str(), "wbx");
  if (!file) return false;
  bool ok = std::fwrite(png.data(), 1, png.size(), file) == png.size();
  ok = std::fclose(file) == 0 && ok;
  ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) std::remove(temporary.c_str());
  return ok;
}

}  // namespace

bool WritePng(const std::string& path, HBITMAP bitmap, const uint8_t* alpha) {
  const gdi::Bitmap* b = gdi::FindBitmap(bitmap);
  return b && WriteBitmapPng(path, *b, alpha);
}

bool WritePngToFile(std::FILE* file, HBITMAP bitmap, const uint8_t* alpha) {
  const gdi::Bitmap* b = gdi::FindBitmap(bitmap);
  if (!b || !file) return false;
  const std::vector<uint8_t> bytes = PackedBytes(*b, alpha);
  png_image image = DescribeImage(b->width, b->height, alpha != nullptr);
  return png_image_write_to_stdio(&image, file, 0, bytes.data(), 0, nullptr) != 0;
}

bool WriteDcPng(const std::string& path, HDC hdc) {
  const gdi::DeviceContext* dc = gdi::FindDC(hdc);
  const gdi::Bitmap* b = dc ? gdi::SurfaceOf(*dc) : nullptr;
  return b && WriteBitmapPng(path, *b, nullptr);
}

std::vector<uint8_t> EncodePng(HBITMAP bitmap, const uint8_t* alpha) {
  const gdi::Bitmap* b = gdi::FindBitmap(bitmap);
  return b ? EncodeBitmap(*b, alpha) : std::vector<uint8_t>{};
}

std::vector<uint8_t> EncodePngRgba(int width, int height, const uint8_t* rgba) {
  if (width < 1 || height < 1 || !rgba) return {};
  return EncodePacked(width, height, true, rgba);
}

}  // namespace sf
