// PNG output: the pictures' rows, libpng's encoder, and the files.
#include "platform/gdi/png_writer.h"

#include <png.h>
#include <unistd.h>

#include <atomic>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

#include "platform/gdi/objects.h"
#include "platform/gdi/png_encode.h"

namespace sf {

namespace gdi {

namespace {

// ---------------------------------------------------------------------------
// The rows of the pictures
// ---------------------------------------------------------------------------

// A colour bitmap's rows are its memory; with alpha they are copied a row
// at a time to take the alpha bytes into their top bytes.
class BitmapRows final : public PngRows {
 public:
  BitmapRows(const Bitmap& bitmap, const uint8_t* alpha)
      : PngRows(bitmap.width, bitmap.height, alpha != nullptr), bitmap_(bitmap), alpha_(alpha) {}

  const uint32_t* Row(int32_t y, uint32_t* scratch) const override {
    const auto width = static_cast<size_t>(Width());
    if (bitmap_.IsMono()) {
      // A monochrome 1 is white.
      for (int32_t x = 0; x < Width(); ++x) scratch[x] = bitmap_.MonoBit(x, y) ? 0xFFFFFFu : 0u;
    } else if (!alpha_) {
      return bitmap_.Row(y);
    } else {
      std::memcpy(scratch, bitmap_.Row(y), width * sizeof(uint32_t));
    }
    if (alpha_) {
      const uint8_t* a = alpha_ + static_cast<size_t>(y) * width;
      for (size_t x = 0; x < width; ++x) scratch[x] = (scratch[x] & 0xFFFFFFu) | (uint32_t{a[x]} << 24);
    }
    return scratch;
  }

 private:
  const Bitmap& bitmap_;
  const uint8_t* alpha_;
};

// Bytes R, G, B, A per pixel.
class RgbaRows final : public PngRows {
 public:
  RgbaRows(int32_t width, int32_t height, const uint8_t* rgba) : PngRows(width, height, true), rgba_(rgba) {}

  const uint32_t* Row(int32_t y, uint32_t* scratch) const override {
    const uint8_t* p = rgba_ + static_cast<size_t>(y) * static_cast<size_t>(Width()) * 4;
    for (int32_t x = 0; x < Width(); ++x, p += 4)
      scratch[x] = (uint32_t{p[3]} << 24) | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    return scratch;
  }

 private:
  const uint8_t* rgba_;
};

// ---------------------------------------------------------------------------
// libpng
// ---------------------------------------------------------------------------

// What each choice asks of libpng: zlib's level and the filters it may try.
struct LibpngSettings {
  PngCompression compression;
  int level;
  int filters;
};
constexpr LibpngSettings kLibpngSettings[] = {
    {PngCompression::Default, 6, PNG_ALL_FILTERS},
    {PngCompression::Small, 9, PNG_ALL_FILTERS},
};

const LibpngSettings& SettingsOf(PngCompression compression) {
  for (const LibpngSettings& s : kLibpngSettings)
    if (s.compression == compression) return s;
  return kLibpngSettings[0];
}

// No exception may cross libpng's C frames: a failed allocation becomes
// libpng's own error.
void Append(png_structp png, png_bytep data, size_t size) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  try {
    out->insert(out->end(), data, data + size);
  } catch (const std::bad_alloc&) {
    png_error(png, "out of memory");
  }
}

void NoFlush(png_structp) {}

// The rows through libpng, which reads 32-bit words as B, G, R and a fourth
// byte that it drops (RGB) or takes as alpha (RGBA). libpng reports errors
// by a long jump back here, so nothing with a destructor lives in this
// frame; false when it did.
bool WriteThroughLibpng(png_structp png, png_infop info, const PngRows& rows, uint32_t* scratch,
                        const LibpngSettings& settings) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, static_cast<png_uint_32>(rows.Width()), static_cast<png_uint_32>(rows.Height()), 8,
               rows.HasAlpha() ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, settings.level);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, settings.filters);
  png_write_info(png, info);
  png_set_bgr(png);
  if (!rows.HasAlpha()) png_set_filler(png, 0, PNG_FILLER_AFTER);
  for (int32_t y = 0; y < rows.Height(); ++y)
    png_write_row(png, reinterpret_cast<png_const_bytep>(rows.Row(y, scratch)));
  png_write_end(png, info);
  return true;
}

}  // namespace

std::vector<uint8_t> EncodeLibpng(const PngRows& rows, PngCompression compression) {
  std::vector<uint8_t> out;
  std::vector<uint32_t> scratch(static_cast<size_t>(rows.Width()));
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = false;
  if (info) {
    png_set_write_fn(png, &out, Append, NoFlush);
    ok = WriteThroughLibpng(png, info, rows, scratch.data(), SettingsOf(compression));
  }
  png_destroy_write_struct(&png, &info);
  if (!ok) out.clear();
  return out;
}

namespace {

std::vector<uint8_t> Encode(const PngRows& rows, PngCompression compression) {
  if (compression == PngCompression::Fast) return EncodeFastPng(rows);
  return EncodeLibpng(rows, compression);
}

std::vector<uint8_t> EncodeBitmap(const Bitmap& bitmap, const uint8_t* alpha, PngCompression compression) {
  return Encode(BitmapRows(bitmap, alpha), compression);
}

// ---------------------------------------------------------------------------
// Files
// ---------------------------------------------------------------------------

// A name beside the final file that no other writer in this or another
// process uses at the same time.
std::string TemporaryPath(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  return path + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
}

bool WriteAll(std::FILE* file, const std::vector<uint8_t>& bytes) {
  return !bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

// Files and in-memory pictures both come from EncodeBitmap, so that a
// picture written to disk and one sent elsewhere are the same bytes.
bool WriteBitmapPng(const std::string& path, const Bitmap& bitmap, const uint8_t* alpha, PngCompression compression) {
  const std::vector<uint8_t> png = EncodeBitmap(bitmap, alpha, compression);
  if (png.empty()) return false;
  const std::string temporary = TemporaryPath(path);
  // "x": never write through a file that already exists under that name.
  std::FILE* file = std::fopen(temporary.c_str(), "wbx");
  if (!file) return false;
  bool ok = WriteAll(file, png);
  ok = std::fclose(file) == 0 && ok;
  ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) std::remove(temporary.c_str());
  return ok;
}

}  // namespace

}  // namespace gdi

std::optional<PngCompression> PngCompressionNamed(std::string_view name) {
  for (const PngCompressionName& row : kPngCompressionNames)
    if (row.name == name) return row.compression;
  return std::nullopt;
}

bool WritePng(const std::string& path, HBITMAP bitmap, const uint8_t* alpha, PngCompression compression) {
  const gdi::Bitmap* b = gdi::FindBitmap(bitmap);
  return b && gdi::WriteBitmapPng(path, *b, alpha, compression);
}

bool WritePngToFile(std::FILE* file, HBITMAP bitmap, const uint8_t* alpha, PngCompression compression) {
  const gdi::Bitmap* b = gdi::FindBitmap(bitmap);
  return b && file && gdi::WriteAll(file, gdi::EncodeBitmap(*b, alpha, compression));
}

bool WriteDcPng(const std::string& path, HDC hdc, PngCompression compression) {
  const gdi::DeviceContext* dc = gdi::FindDC(hdc);
  const gdi::Bitmap* b = dc ? gdi::SurfaceOf(*dc) : nullptr;
  return b && gdi::WriteBitmapPng(path, *b, nullptr, compression);
}

std::vector<uint8_t> EncodePng(HBITMAP bitmap, const uint8_t* alpha, PngCompression compression) {
  const gdi::Bitmap* b = gdi::FindBitmap(bitmap);
  return b ? gdi::EncodeBitmap(*b, alpha, compression) : std::vector<uint8_t>{};
}

std::vector<uint8_t> EncodePngRgba(int width, int height, const uint8_t* rgba, PngCompression compression) {
  if (width < 1 || height < 1 || !rgba) return {};
  return gdi::Encode(gdi::RgbaRows(width, height, rgba), compression);
}

}  // namespace sf
