/*
 * Turns PNG bytes into the bytes of a BMP file, all in memory. libpng reads the size first, which
 * is checked against the picture limits before the pixel buffer is made. The pixels are then
 * decoded as BGRA, and a scan of their alpha decides between 24 and 32 bits. The headers go into a
 * buffer that already has room for the pixels, which are copied in last.
 */
#include "app/designer/picture_import.h"

#include <png.h>

#include <algorithm>
#include <cstring>

#include "platform/base/automation_error.h"
#include "platform/ole/image_formats.h"

namespace sf::app::designer {

namespace {

// A png_image that libpng frees however the reading ends.
class PngReading {
 public:
  // libpng asks for a zeroed structure with its version set before a read begins; the destructor
  // can then free it even when the read failed at once.
  PngReading() {
    std::memset(&image_, 0, sizeof image_);
    image_.version = PNG_IMAGE_VERSION;
  }
  ~PngReading() { png_image_free(&image_); }
  // A copy would hold the same libpng state and free it twice.
  PngReading(const PngReading&) = delete;
  PngReading& operator=(const PngReading&) = delete;
  png_image& image() { return image_; }

 private:
  png_image image_;
};

[[noreturn]] void Invalid() { throw AutomationError(kErrInvalidPicture); }

void PutU16(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  out[at] = static_cast<uint8_t>(v);
  out[at + 1] = static_cast<uint8_t>(v >> 8);
}
void PutU32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  PutU16(out, at, v & 0xFFFF);
  PutU16(out, at + 2, v >> 16);
}

// The file header and the DIB header of a bottom-up BI_RGB (24-bit) or
// BI_BITFIELDS (32-bit, with an alpha mask) bitmap; the pixels follow.
std::vector<uint8_t> BmpHeaders(uint32_t width, uint32_t height, bool alpha, size_t pixelBytes) {
  const uint32_t dibSize = alpha ? image::kV4HeaderSize : image::kInfoHeaderSize;
  const size_t offBits = image::kFileHeaderSize + dibSize;
  // The buffer starts as zeros, so only header fields with another value are written.
  std::vector<uint8_t> out(offBits + pixelBytes, 0);
  PutU16(out, 0, image::kBmpSignature);
  PutU32(out, 2, static_cast<uint32_t>(out.size()));
  PutU32(out, image::kFileOffBits, static_cast<uint32_t>(offBits));
  const size_t dib = image::kFileHeaderSize;
  PutU32(out, dib, dibSize);
  PutU32(out, dib + image::kInfoWidth, width);
  PutU32(out, dib + image::kInfoHeight, height);  // positive: bottom-up
  PutU16(out, dib + image::kInfoPlanes, 1);
  PutU16(out, dib + image::kInfoBitCount, alpha ? 32 : 24);
  PutU32(out, dib + image::kInfoCompression, alpha ? image::BI_BITFIELDS : image::BI_RGB);
  PutU32(out, dib + image::kInfoSizeImage, static_cast<uint32_t>(pixelBytes));
  if (alpha) {
    for (size_t i = 0; i < 3; ++i) PutU32(out, dib + image::kInfoMasks + 4 * i, image::kRgb888[i]);
    PutU32(out, dib + image::kInfoAlphaMask, image::kIconAlphaMask);
    // The V4 header's colour space: LCS_sRGB ("sRGB" as a word).
    PutU32(out, dib + 56, 0x73524742);
  }
  return out;
}

}  // namespace

std::vector<uint8_t> PngToBmp(std::span<const uint8_t> png) {
  PngReading reading;
  png_image& image = reading.image();
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) Invalid();
  // The limits of LoadPicture, checked before anything as large is made.
  const uint64_t pixels = uint64_t{image.width} * image.height;
  if (image.width < 1 || image.height < 1 || image.width > image::kMaxImageSide ||
      image.height > image::kMaxImageSide || pixels > static_cast<uint64_t>(image::kMaxImagePixels))
    Invalid();
  image.format = PNG_FORMAT_BGRA;
  std::vector<uint8_t> bgra(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bgra.data(), 0, nullptr)) Invalid();
  bool alpha = false;
  // Every fourth byte from the fourth on is an alpha; the first that is not 255 ends the scan and
  // picks 32 bits.
  for (size_t i = 3; i < bgra.size() && !alpha; i += 4) alpha = bgra[i] != 0xFF;

  const uint32_t width = image.width;
  const uint32_t height = image.height;
  const size_t channels = alpha ? 4 : 3;
  // BMP rows are padded to a multiple of 4 bytes: 5 opaque pixels take 15 bytes, and (15 + 3) / 4
  // * 4 gives 16.
  const size_t stride = (width * channels + 3) / 4 * 4;
  std::vector<uint8_t> out = BmpHeaders(width, height, alpha, stride * height);
  uint8_t* pixelsOut = out.data() + (out.size() - stride * height);
  for (uint32_t y = 0; y < height; ++y) {
    // The decoded rows run top down and the BMP's bottom up, so output row 0 takes row height - 1.
    const uint8_t* row = bgra.data() + size_t{height - 1 - y} * width * 4;
    uint8_t* dst = pixelsOut + size_t{y} * stride;
    for (uint32_t x = 0; x < width; ++x, dst += channels) std::copy_n(row + size_t{x} * 4, channels, dst);
  }
  return out;
}

}  // namespace sf::app::designer
