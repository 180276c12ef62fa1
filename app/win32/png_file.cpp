#include "app/win32/png_file.h"

#include <array>
#include <string_view>

namespace sf::app {

namespace {

// The CRC-32 of PNG chunks (the polynomial 0xEDB88320, reflected), one
// table entry per byte value.
constexpr std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}
constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

uint32_t Crc(uint32_t crc, const uint8_t* data, size_t size) {
  for (size_t i = 0; i < size; ++i) crc = kCrcTable[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return crc;
}

// zlib's checksum of the uncompressed data: two sums modulo 65521.
class Adler32 {
 public:
  void Add(const uint8_t* data, size_t size) {
    for (size_t i = 0; i < size; ++i) {
      a_ = (a_ + data[i]) % 65521;
      b_ = (b_ + a_) % 65521;
    }
  }
  uint32_t Value() const { return (b_ << 16) | a_; }

 private:
  uint32_t a_ = 1;
  uint32_t b_ = 0;
};

void PutBigEndian(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

bool WriteChunk(std::FILE* file, std::string_view type, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> chunk;
  chunk.reserve(data.size() + 12);
  PutBigEndian(chunk, static_cast<uint32_t>(data.size()));
  chunk.insert(chunk.end(), type.begin(), type.end());
  chunk.insert(chunk.end(), data.begin(), data.end());
  const uint32_t crc = Crc(0xFFFFFFFFu, chunk.data() + 4, chunk.size() - 4) ^ 0xFFFFFFFFu;
  PutBigEndian(chunk, crc);
  return std::fwrite(chunk.data(), 1, chunk.size(), file) == chunk.size();
}

// The rows, each behind its filter byte 0 (none), as a zlib stream of
// stored blocks of at most 65535 bytes.
std::vector<uint8_t> ImageData(const RgbPicture& picture) {
  const auto width = static_cast<size_t>(picture.width);
  std::vector<uint8_t> raw;
  raw.reserve((width * 3 + 1) * static_cast<size_t>(picture.height));
  for (int32_t y = 0; y < picture.height; ++y) {
    raw.push_back(0);
    for (size_t x = 0; x < width; ++x) {
      const uint32_t p = picture.pixels[static_cast<size_t>(y) * width + x];
      raw.push_back(static_cast<uint8_t>(p >> 16));
      raw.push_back(static_cast<uint8_t>(p >> 8));
      raw.push_back(static_cast<uint8_t>(p));
    }
  }
  constexpr size_t kMaxStored = 65535;
  // CMF 0x78 (deflate, 32 KiB window), FLG 0x01 (no dictionary, the
  // lowest level; the two bytes are a multiple of 31).
  std::vector<uint8_t> z = {0x78, 0x01};
  size_t at = 0;
  do {
    const size_t n = std::min(kMaxStored, raw.size() - at);
    const bool last = at + n == raw.size();
    z.push_back(last ? 1 : 0);  // BFINAL, BTYPE 00 (stored)
    z.push_back(static_cast<uint8_t>(n));
    z.push_back(static_cast<uint8_t>(n >> 8));
    z.push_back(static_cast<uint8_t>(~n));
    z.push_back(static_cast<uint8_t>(~n >> 8));
    z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at), raw.begin() + static_cast<std::ptrdiff_t>(at + n));
    at += n;
  } while (at < raw.size());
  Adler32 adler;
  adler.Add(raw.data(), raw.size());
  PutBigEndian(z, adler.Value());
  return z;
}

}  // namespace

bool WritePngFile(const RgbPicture& picture, std::FILE* file) {
  static constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (std::fwrite(kSignature, 1, sizeof kSignature, file) != sizeof kSignature) return false;
  std::vector<uint8_t> header;
  PutBigEndian(header, static_cast<uint32_t>(picture.width));
  PutBigEndian(header, static_cast<uint32_t>(picture.height));
  // 8 bits a channel, colour type 2 (RGB), deflate, adaptive filtering
  // (each row says its filter), no interlacing.
  header.insert(header.end(), {8, 2, 0, 0, 0});
  return WriteChunk(file, "IHDR", header) && WriteChunk(file, "IDAT", ImageData(picture)) &&
         WriteChunk(file, "IEND", {});
}

}  // namespace sf::app
