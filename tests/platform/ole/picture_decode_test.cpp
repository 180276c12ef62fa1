// BMP and ICO decoding: every format variant built by hand here and checked
// pixel for pixel, the GDI objects made from the results, and a table of
// malformed files that must all be refused with error 481, never crash.
#include "platform/ole/picture_decode.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/automation_error.h"
#include "tests/platform/gdi/canvas.h"
#include "tests/platform/ole/little_endian.h"
#include "tests/support/error_number.h"
#include "tests/support/pixel_assert.h"

namespace sf {
namespace {

using test::ErrorOf;

// ---------------------------------------------------------------------------
// A small builder of BMP and ICO files
// ---------------------------------------------------------------------------

using test::Bytes;
using test::Poke16;
using test::Poke32;
using test::Put16;
using test::Put32;
// Pixel values (palette indices, or raw 16-, 24- or 32-bit values), top row first.
using Rows = std::vector<std::vector<uint32_t>>;

// Builds BMP, ICO and PNG files in memory and checks what the decoder makes of them. Pixel rows
// are packed into stored bytes, a Dib adds header, masks and palette, and a file header or an icon
// directory goes in front. The results are compared pixel by pixel, then as GDI bitmaps and icons
// read back or drawn. The last part changes, cuts or scrambles valid files, and loading must then
// end in a picture or in the invalid-picture error.
Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Rows padded to 32 bits, stored bottom-up unless topDown. Values narrower
// than a byte are packed from the most significant bit; wider ones are
// written little-endian (so 0xRRGGBB becomes the blue, green, red bytes).
Bytes PackRows(int bitCount, const Rows& rows, bool topDown = false) {
  Bytes out;
  for (size_t i = 0; i < rows.size(); ++i) {
    // For bottom-up files the first stored row is the last one in rows, so i = 0 picks rows.size()
    // - 1.
    const auto& row = rows[topDown ? i : rows.size() - 1 - i];
    // Rounds the row up to whole 32-bit words: three 24-bit pixels are 72 bits, (72 + 31) / 32 = 3
    // words, 12 bytes. The padding stays zero.
    Bytes packed((row.size() * bitCount + 31) / 32 * 4, 0);
    for (size_t x = 0; x < row.size(); ++x) {
      const size_t bit = x * bitCount;
      if (bitCount < 8) {
        // With 4 bits, pixel 0 is shifted by 4 into the high half of the byte and pixel 1 by 0
        // into the low half. Values must fit the bit count, or they run into their neighbours.
        packed[bit / 8] |= static_cast<uint8_t>(row[x] << (8 - bitCount - bit % 8));
      } else {
        // Lowest byte first: the 24-bit value 0x123456 is stored as 56 34 12.
        for (int k = 0; k < bitCount / 8; ++k) packed[bit / 8 + k] = static_cast<uint8_t>(row[x] >> (8 * k));
      }
    }
    out = Concat(std::move(out), packed);
  }
  return out;
}

// A DIB as its header fields, masks, palette and stored pixel bytes.
struct Dib {
  // The tests fill this structure by position, as in {3, 2, 24, 0, 40, 0, 0, masks, palette,
  // bits}, so the order of the fields must not change.
  int32_t width = 1;
  int32_t height = 1;  // as stored: negative for top-down, doubled in icons
  uint16_t bitCount = 24;
  // As in the BMP header: 0 is uncompressed, 1 is RLE with 8 bits, 2 is RLE with 4 bits, and 3
  // takes the channels from masks.
  uint32_t compression = 0;
  // Selects the layout that DibHeaderBytes writes: 12 is the core header with 16-bit sizes, 40 the
  // usual one, and larger values carry the masks inside the header.
  uint32_t headerSize = 40;
  // Written as given and not derived from palette, so a test can make the two disagree. 0 stands
  // for the full palette of the bit depth.
  uint32_t clrUsed = 0;
  uint32_t sizeImage = 0;
  std::vector<uint32_t> masks;    // red, green, blue (, alpha)
  std::vector<uint32_t> palette;  // 0x00RRGGBB
  Bytes bits;
};

Bytes DibHeaderBytes(const Dib& d) {
  Bytes b;
  if (d.headerSize == 12) {
    Put32(b, 12);
    // Width, height, planes and bit count as 16-bit fields. The core header has no room for
    // compression, masks or a colour count, so those fields of d are not written.
    for (uint32_t v : {uint32_t(d.width), uint32_t(d.height), 1u, uint32_t{d.bitCount}}) Put16(b, v);
  } else {
    Put32(b, d.headerSize);
    Put32(b, d.width);
    Put32(b, d.height);
    Put16(b, 1);
    Put16(b, d.bitCount);
    // In header order: compression, image size, horizontal and vertical pixels per metre, colours
    // used, colours that matter. 2835 pixels per metre is 72 per inch.
    for (uint32_t v : {d.compression, d.sizeImage, 2835u, 2835u, d.clrUsed, 0u}) Put32(b, v);
    // The larger headers hold four masks and then colour-space fields, which stay 0.
    if (d.headerSize > 40) {
      // Missing masks are written as 0, so the masks end at byte 56 whatever the caller gave.
      for (size_t i = 0; i < 4; ++i) Put32(b, i < d.masks.size() ? d.masks[i] : 0);
      // b holds nothing but the header here, so its length is the header size. A 56-byte header is
      // already complete, while one of 108 gains 52 zero bytes.
      b.resize(d.headerSize, 0);
    } else {
      // The 40-byte header has no mask fields, so masks follow it as separate words, ahead of the
      // palette. With no masks given, nothing is written.
      for (uint32_t m : d.masks) Put32(b, m);
    }
  }
  for (uint32_t c : d.palette) {
    // Blue, green, red: 0x112233 becomes 33 22 11.
    for (int shift : {0, 8, 16}) b.push_back(static_cast<uint8_t>(c >> shift));
    // The fourth, reserved byte exists in every layout but the core one, whose entries are three
    // bytes long.
    if (d.headerSize != 12) b.push_back(0);
  }
  return b;
}

Bytes DibBytes(const Dib& d) { return Concat(DibHeaderBytes(d), d.bits); }

Bytes BmpFile(const Dib& d) {
  const Bytes header = DibHeaderBytes(d);
  Bytes f = {'B', 'M'};
  // The file header is 14 bytes: two for the signature and three 32-bit numbers for file size,
  // reserved and pixel offset.
  Put32(f, static_cast<uint32_t>(14 + header.size() + d.bits.size()));
  Put32(f, 0);
  // The pixels follow straight after header, masks and palette. An 8-bit file with four colours
  // has them at 14 + 40 + 16 = 70.
  Put32(f, static_cast<uint32_t>(14 + header.size()));
  return Concat(Concat(f, header), d.bits);
}

// An icon image: a DIB of doubled height, the colour rows and then the mask.
Bytes IconDib(uint16_t bitCount, const std::vector<uint32_t>& palette, const Rows& color, const Rows& mask) {
  Dib d;
  d.width = static_cast<int32_t>(color.at(0).size());
  // Icons state the height of colour and mask rows together, so a 2-pixel image says 4.
  d.height = static_cast<int32_t>(2 * color.size());
  d.bitCount = bitCount;
  d.palette = palette;
  d.clrUsed = static_cast<uint32_t>(palette.size());
  // Both parts are stored bottom-up, and the mask rows are padded to 32 bits on their own,
  // whatever the depth of the colour rows.
  d.bits = Concat(PackRows(bitCount, color), PackRows(1, mask));
  return DibBytes(d);
}

Rows Filled(int width, int height, uint32_t value) { return Rows(height, std::vector<uint32_t>(width, value)); }

// Holds the size for the directory apart from the image bytes, so the two can disagree. One byte
// cannot hold 256, which is why 0 stands for it.
struct IconSpec {
  uint8_t width;  // what the directory says (0 = 256)
  uint8_t height;
  Bytes image;
};

// The directory's bit count stays 0, as many writers leave it: the decoder
// must take the depth from the image itself.
Bytes IcoFile(const std::vector<IconSpec>& images) {
  Bytes f;
  // The reserved word, type 1 for icons, and the number of entries.
  for (uint32_t v : {0u, 1u, uint32_t(images.size())}) Put16(f, v);
  // The images begin after the 6-byte header and all the 16-byte entries, so with two entries the
  // first one is at 38.
  uint32_t offset = static_cast<uint32_t>(6 + 16 * images.size());
  for (const IconSpec& s : images) {
    // Width, height, colour count and a reserved byte; the last two stay 0.
    f.insert(f.end(), {s.width, s.height, 0, 0});
    Put16(f, 1);
    Put16(f, 0);
    Put32(f, static_cast<uint32_t>(s.image.size()));
    Put32(f, offset);
    offset += static_cast<uint32_t>(s.image.size());
  }
  for (const IconSpec& s : images) f = Concat(std::move(f), s.image);
  return f;
}

Bytes PngFile(int width, int height, const std::vector<uint32_t>& argb) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  // A 0xAARRGGBB word lies in little-endian memory as blue, green, red, alpha, which is the order
  // this format names, so the words can be passed on without conversion.
  image.format = PNG_FORMAT_BGRA;
  png_alloc_size_t size = 0;
  // With a null buffer libpng writes nothing and reports the size needed; the second call then
  // fills a buffer of that size.
  EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, argb.data(), 0, nullptr));
  Bytes out(size);
  EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, argb.data(), 0, nullptr));
  // The second call sets size to the bytes it really wrote, and anything beyond that must not end
  // up in the file.
  out.resize(size);
  return out;
}

// ---------------------------------------------------------------------------
// Checks
// ---------------------------------------------------------------------------

std::string Hex(uint32_t v) {
  char s[16];
  std::snprintf(s, sizeof s, "0x%08X", v);
  return s;
}

::testing::AssertionResult PixelsAre(const DecodedImage& img, const Rows& expected) {
  const int32_t h = static_cast<int32_t>(expected.size());
  const int32_t w = static_cast<int32_t>(expected.at(0).size());
  // Checked before any pixel is read, so that the loops below stay inside the vector even when the
  // decoder returned a wrong size.
  if (img.width != w || img.height != h || img.pixels.size() != size_t(w) * h)
    return ::testing::AssertionFailure() << "size: expected " << w << " x " << h << ", got " << img.width << " x "
                                         << img.height << " (" << img.pixels.size() << " pixels)";
  // Compares whole 32-bit words, top byte included. An image without alpha must therefore have
  // zeros there, as in 0x00RRGGBB.
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      if (img.pixels[size_t(y) * w + x] != expected[y][x])
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << "): expected " << Hex(expected[y][x])
                                             << ", got " << Hex(img.pixels[size_t(y) * w + x]);
  return ::testing::AssertionSuccess();
}

// Turns mask rows into the form the decoder returns: one byte per pixel, top row first, no
// padding.
std::vector<uint8_t> Flatten(const Rows& rows) {
  std::vector<uint8_t> out;
  for (const auto& row : rows)
    for (uint32_t v : row) out.push_back(static_cast<uint8_t>(v));
  return out;
}

// Loads and releases; 0 on success, else the error number.
int32_t LoadError(const Bytes& data) {
  // A picture that does load is deleted at once, so the thousands of corrupted files below do not
  // pile up GDI objects.
  return ErrorOf([&] { DeleteLoadedPicture(LoadPictureData(data)); });
}

// ---------------------------------------------------------------------------
// BMP variants
// ---------------------------------------------------------------------------

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kGrey = 0x808080;

// Keeps the expected pixels apart from the stored ones, since the two differ by palette, channel
// masks or unused bits.
struct BmpCase {
  const char* name;
  Dib dib;
  Rows expected;
};

// The rows of stored indices are asymmetric, so an image decoded upside down or mirrored would not
// match.
std::vector<BmpCase> BmpCases() {
  std::vector<BmpCase> cases;
  const Rows idx2x3 = {{1, 0, 1}, {0, 0, 1}};
  cases.push_back({"1bpp_bottom_up",
                   {3, 2, 1, 0, 40, 0, 0, {}, {0x102030, 0xA0B0C0}, PackRows(1, idx2x3)},
                   {{0xA0B0C0, 0x102030, 0xA0B0C0}, {0x102030, 0x102030, 0xA0B0C0}}});
  // Five 4-bit pixels fill two and a half bytes, so the row ends inside a byte before its padding
  // starts. Only three palette entries are stored, as clrUsed says.
  const Rows idx4 = {{0, 1, 2, 1, 0}, {2, 2, 1, 0, 1}};
  cases.push_back({"4bpp_clr_used_3",
                   {5, 2, 4, 0, 40, 3, 0, {}, {kRed, kGreen, kBlue}, PackRows(4, idx4)},
                   {{kRed, kGreen, kBlue, kGreen, kRed}, {kBlue, kBlue, kGreen, kRed, kGreen}}});
  // The height is -2 and the rows are packed top-down, so the two must agree for the image to come
  // out the right way up.
  const Rows idx8 = {{3, 0, 2}, {1, 3, 0}};
  cases.push_back({"8bpp_top_down",
                   {3, -2, 8, 0, 40, 4, 0, {}, {kRed, kGreen, kBlue, kGrey}, PackRows(8, idx8, true)},
                   {{kGrey, kRed, kBlue}, {kGreen, kGrey, kRed}}});
  // Three pixels take 9 bytes and are padded to 12. A decoder that ignored the padding would shift
  // the second row. The same pixels are used with three header sizes.
  const Rows rgb = {{kRed, 0x123456, kBlue}, {0xFEDCBA, kGreen, 0x010203}};
  cases.push_back({"24bpp_padded_rows", {3, 2, 24, 0, 40, 0, 0, {}, {}, PackRows(24, rgb)}, rgb});
  cases.push_back({"24bpp_v4_header", {3, 2, 24, 0, 108, 0, 0, {}, {}, PackRows(24, rgb)}, rgb});
  cases.push_back({"24bpp_core_header", {3, 2, 24, 0, 12, 0, 0, {}, {}, PackRows(24, rgb)}, rgb});
  // The fourth byte of a 32-bit BI_RGB bitmap is reserved, not alpha.
  cases.push_back({"32bpp_reserved_byte_ignored",
                   {2, 1, 32, 0, 40, 0, 0, {}, {}, PackRows(32, {{0x7F123456, 0xFF00FF00}})},
                   {{0x123456, 0x00FF00}}});
  // 5-5-5: 0x7C00 is full red; 0x0210 is green 16 and blue 16 of 31.
  cases.push_back(
      {"16bpp_555", {2, 1, 16, 0, 40, 0, 0, {}, {}, PackRows(16, {{0x7C00, 0x0210}})}, {{0xFF0000, 0x008484}}});
  // 0x0821 has the lowest bit of each channel set: 1 of 31 scales to 8 and 1 of 63 to 4, which
  // gives 0x080408.
  cases.push_back({"16bpp_565_bitfields",
                   {3, 1, 16, 3, 40, 0, 0, {0xF800, 0x07E0, 0x001F}, {}, PackRows(16, {{0xF800, 0x07E0, 0x0821}})},
                   {{0xFF0000, 0x00FF00, 0x080408}}});
  // The masks put red in the lowest byte, so 0x00123456 reads as 0x563412. The alpha mask is 0, so
  // the 0x99 on top of the second value is dropped and the image has no alpha.
  cases.push_back({"32bpp_bitfields_v3_no_alpha",
                   {2, 1, 32, 3, 56, 0, 0, {0xFF, 0xFF00, 0xFF0000, 0}, {}, PackRows(32, {{0x00123456, 0x99ABCDEF}})},
                   {{0x563412, 0xEFCDAB}}});
  // Core headers keep three-byte palette entries.
  cases.push_back({"8bpp_core_header",
                   {2, 2, 8, 0, 12, 0, 0, {}, std::vector<uint32_t>(256, kGrey), PackRows(8, {{0, 255}, {7, 1}})},
                   {{kGrey, kGrey}, {kGrey, kGrey}}});
  return cases;
}

TEST(DecodeBmp, EveryFormatVariantDecodesToExactPixels) {
  for (const BmpCase& c : BmpCases()) {
    SCOPED_TRACE(c.name);
    const DecodedImage img = DecodeBmp(BmpFile(c.dib));
    EXPECT_TRUE(PixelsAre(img, c.expected));
    // Holds for the 32-bit rows too, although some of their top bytes are not zero.
    EXPECT_FALSE(img.hasAlpha);
    EXPECT_TRUE(img.mask.empty());
  }
}

TEST(DecodeBmp, CorePaletteTakesThreeBytesPerEntry) {
  std::vector<uint32_t> palette(256, 0);
  // Entries 1 and 255 are the only ones that are not black. With four bytes per entry both would
  // be read from the wrong place, as entry 1 starts at byte 3 and not 4.
  palette[1] = 0x112233;
  palette[255] = 0xAABBCC;
  const DecodedImage img = DecodeBmp(BmpFile({2, 1, 8, 0, 12, 0, 0, {}, palette, PackRows(8, {{255, 1}})}));
  EXPECT_TRUE(PixelsAre(img, {{0xAABBCC, 0x112233}}));
}

TEST(DecodeBmp, V5BitfieldsAlphaIsKept) {
  const Dib dib{
      2, 1, 32, 3, 124, 0, 0, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, {}, PackRows(32, {{0x80112233, 0xFF445566}})};
  const DecodedImage img = DecodeBmp(BmpFile(dib));
  // The colour channels come back as stored and are not multiplied by alpha: 0x80112233 stays as
  // it is.
  EXPECT_TRUE(PixelsAre(img, {{0x80112233, 0xFF445566}}));
  EXPECT_TRUE(img.hasAlpha);
}

TEST(DecodeBmp, PixelOffsetIsHonouredAndZeroMeansAfterThePalette) {
  const Dib dib{2, 1, 8, 0, 40, 2, 0, {}, {kRed, kBlue}, PackRows(8, {{1, 0}})};
  Bytes gap = BmpFile(dib);
  // The pixels start at 14 + 40 + 2 * 4 = 62.
  gap.insert(gap.begin() + 62, {9, 9, 9, 9});  // four junk bytes before the pixels
  // The offset field now says 62 + 4 = 66. A decoder that worked out the position itself would
  // read the 9s, which are no valid indices here.
  Poke32(gap, 10, 66);
  EXPECT_TRUE(PixelsAre(DecodeBmp(gap), {{kBlue, kRed}}));
  Bytes zero = BmpFile(dib);
  Poke32(zero, 10, 0);
  EXPECT_TRUE(PixelsAre(DecodeBmp(zero), {{kBlue, kRed}}));
}

TEST(DecodeBmp, LastRowMayOmitItsPadding) {
  // One 24-bit pixel is 3 bytes, so each row has a single padding byte.
  Bytes f = BmpFile({1, 2, 24, 0, 40, 0, 0, {}, {}, PackRows(24, {{kRed}, {kBlue}})});
  f.pop_back();  // the last stored row (the top one) loses its padding byte
  EXPECT_TRUE(PixelsAre(DecodeBmp(f), {{kRed}, {kBlue}}));
}

// ---------------------------------------------------------------------------
// RLE
// ---------------------------------------------------------------------------

// Palette entry 0 is not black, so that pixels the stream skips (black) can
// be told from pixels of index 0.
// clang-format off
const std::vector<uint32_t> kRlePalette = {0x111111, kRed, kGreen, kBlue, 0x444444, 0x555555, 0x666666, 0x777777,
                                           0x888888, 0x999999, 0xAAAAAA, 0xBBBBBB, 0xCCCCCC, 0xDDDDDD, 0xEEEEEE, kGrey};
// clang-format on

Dib RleDib(uint32_t compression, int32_t width, int32_t height, Bytes stream) {
  // clang-format off
  return {width, height, uint16_t(compression == 1 ? 8 : 4), compression, 40, 16, 0, {}, kRlePalette,
          std::move(stream)};
  // clang-format on
}

// Row numbers in the stream count from the bottom, so row 0 here is the last row of the expected
// image. A first byte above 0 is a run length, and a first byte of 0 starts an escape or a
// literal.
const Bytes kRle8Stream = {
    0x03, 0x01,                          // row 0: three of index 1
    0x00, 0x03, 0x02, 0x03, 0x01, 0x00,  // literal 2, 3, 1, padded to a word
    0x00, 0x00,                          // end of line
    0x08, 0x02,                          // row 1: eight of index 2, two past the edge
    0x00, 0x00,                          // end of line: row 2 stays untouched
    0x00, 0x02, 0x02, 0x01,              // delta right 2, up 1: row 3, x 2
    0x02, 0x03,                          // two of index 3
    0x00, 0x01,                          // end of bitmap
};

TEST(DecodeBmp, Rle8RunsLiteralsDeltasAndClipping) {
  const DecodedImage img = DecodeBmp(BmpFile(RleDib(1, 6, 4, kRle8Stream)));
  // Pixels the stream never touches are 0 and not 0x111111, the colour of index 0. In the top row
  // the delta skips two pixels and the bitmap ends after two blue ones.
  EXPECT_TRUE(PixelsAre(img, {{0, 0, kBlue, kBlue, 0, 0},
                              {0, 0, 0, 0, 0, 0},
                              {kGreen, kGreen, kGreen, kGreen, kGreen, kGreen},
                              {kRed, kRed, kRed, kGreen, kBlue, kRed}}));
}

TEST(DecodeBmp, Rle4NibblesAlternateInRunsAndLiterals) {
  // A run byte holds two indices that take turns: 05 12 gives 1 2 1 2 1. A literal of five indices
  // takes three bytes and is padded to four, while one of three takes two bytes and needs no
  // padding.
  const Bytes stream = {
      0x05, 0x12,                          // row 0: 1 2 1 2 1
      0x00, 0x00,                          //
      0x00, 0x05, 0x34, 0x56, 0x70, 0x00,  // row 1: literal 3 4 5 6 7, three bytes padded to four
      0x01, 0x80,                          // one of the high nibble: 8
      0x00, 0x00,                          //
      0x00, 0x03, 0x9A, 0xB0,              // row 2: literal 9 A B
      0x05, 0xCD,                          // C D C, then two past the edge
      0x00, 0x01,
  };
  const auto& p = kRlePalette;
  const DecodedImage img = DecodeBmp(BmpFile(RleDib(2, 6, 3, stream)));
  // Only five pixels of row 0 are written, so its sixth is 0. In the top row the run CD starts at
  // x 3 and is cut after C D C.
  EXPECT_TRUE(PixelsAre(img, {{p[9], p[10], p[11], p[12], p[13], p[12]},
                              {p[3], p[4], p[5], p[6], p[7], p[8]},
                              {p[1], p[2], p[1], p[2], p[1], 0}}));
}

TEST(DecodeBmp, RleWithoutEndOfBitmapIsWholeOnceTheLastRowEnded) {
  const Bytes stream = {0x02, 0x01, 0x00, 0x00, 0x02, 0x02, 0x00, 0x00};
  EXPECT_TRUE(PixelsAre(DecodeBmp(BmpFile(RleDib(1, 2, 2, stream))), {{kGreen, kGreen}, {kRed, kRed}}));
  // All four pixels are written, but the last row has no end of line, and that alone makes the
  // file incomplete.
  const Bytes unfinished = {0x02, 0x01, 0x00, 0x00, 0x02, 0x02};
  EXPECT_EQ(ErrorOf([&] { DecodeBmp(BmpFile(RleDib(1, 2, 2, unfinished))); }), kErrInvalidPicture);
}

// A few bytes of RLE can declare any size, so the size limits are what
// bounds the memory a picture takes: each side up to 16384, and 2^26 pixels.
TEST(DecodeBmp, SizeLimitsHoldExactlyAtTheirBounds) {
  // 8192 * 8192 is exactly 2^26 and passes. 16384 x 4097 is within the limit on both sides and
  // fails only on the product, 67125248.
  static const struct {
    int32_t width;
    int32_t height;
    int32_t error;
  } cases[] = {
      {16384, 1, 0},
      {16385, 1, kErrInvalidPicture},
      {1, 16384, 0},
      {1, 16385, kErrInvalidPicture},
      {8192, 8192, 0},
      {8193, 8192, kErrInvalidPicture},
      {16384, 4097, kErrInvalidPicture},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    // The stream writes one pixel of index 2 and ends the bitmap, so the file stays tiny at any
    // declared size.
    const Bytes f = BmpFile(RleDib(1, c.width, c.height, {0x01, 0x02, 0x00, 0x01}));
    EXPECT_EQ(ErrorOf([&] {
                const DecodedImage img = DecodeBmp(f);
                // The first pixel of the stream lands at the bottom left, which is the start of
                // the last row. A refused file throws before this line.
                EXPECT_EQ(img.pixels[size_t(c.height - 1) * c.width], kGreen);
              }),
              c.error);
  }
}

// ---------------------------------------------------------------------------
// ICO
// ---------------------------------------------------------------------------

// A tiny icon image of one colour at the given depth; the directory may
// claim another size, and the choice goes by the directory.
Bytes SolidIconImage(uint16_t bitCount, uint32_t color) {
  // With a palette the colour sits at index 1 and the pixels are all 1. The zero mask makes the
  // whole image opaque.
  if (bitCount <= 8) return IconDib(bitCount, {0, color}, Filled(2, 2, 1), Filled(2, 2, 0));
  return IconDib(bitCount, {}, Filled(2, 2, color), Filled(2, 2, 0));
}

TEST(DecodeIco, PicksTheImageNearest32By32ThenTheDeepest) {
  struct Entry {
    uint8_t size;
    uint16_t bitCount;
  };
  // 48 and 16 are equally far from 32, so depth decides, and then the order in the file. In
  // zero_means_256 the sizes are 224 and 96 away from 32; if 0 were taken literally it would be
  // only 32 away and would win.
  static const struct {
    const char* name;
    std::vector<Entry> entries;
    size_t expected;
  } cases[] = {
      {"exact_32_deepest_wins", {{16, 8}, {32, 4}, {32, 24}, {48, 32}}, 2},
      {"exact_32_over_nearer_depth", {{48, 32}, {32, 1}, {16, 32}}, 1},
      {"equal_distance_equal_depth_first", {{48, 24}, {16, 24}}, 0},
      {"equal_distance_deeper", {{48, 8}, {16, 24}}, 1},
      {"nearest_size", {{16, 24}, {24, 4}, {64, 24}}, 1},
      {"zero_means_256", {{0, 24}, {128, 1}}, 1},
      {"single_entry", {{16, 1}}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<IconSpec> specs;
    for (size_t i = 0; i < c.entries.size(); ++i) {
      // The first entry gets 0x100042, the second 0x200042 and so on, so the colour of the result
      // names the chosen image.
      const uint32_t color = 0x100000 * uint32_t(i + 1) + 0x42;  // tells the entries apart
      // Each image is really 2 x 2; only the directory entry carries the size under test.
      specs.push_back({c.entries[i].size, c.entries[i].size, SolidIconImage(c.entries[i].bitCount, color)});
    }
    const DecodedImage img = DecodeIco(IcoFile(specs));
    EXPECT_TRUE(PixelsAre(img, Filled(2, 2, 0x100000 * uint32_t(c.expected + 1) + 0x42)));
  }
}

TEST(DecodeIco, OneBitIconKeepsItsAndMask) {
  const Rows color = {{1, 0, 1}, {0, 1, 0}};
  const Rows mask = {{0, 0, 1}, {1, 0, 0}};
  const DecodedImage img = DecodeIco(IcoFile({{3, 2, IconDib(1, {0x000000, 0xFFFFFF}, color, mask)}}));
  // The last pixel of the first row is masked out but keeps its white: mask and colour are
  // returned side by side and not combined.
  EXPECT_TRUE(PixelsAre(img, {{0xFFFFFF, 0, 0xFFFFFF}, {0, 0xFFFFFF, 0}}));
  // A 1 marks a transparent pixel, and the rows are back in top-down order.
  EXPECT_EQ(img.mask, Flatten(mask));
  EXPECT_FALSE(img.hasAlpha);
}

TEST(DecodeIco, EveryDepthDecodes) {
  const Rows mask = {{0, 1}, {1, 0}};
  // Each row stores the same four colours in another form, so one expected image serves them all.
  // For 16 bits 0x001F is blue, 0x03E0 green and 0x7C00 red.
  static const struct {
    uint16_t bitCount;
    Rows stored;
  } cases[] = {
      {4, {{2, 1}, {0, 2}}},
      {8, {{2, 1}, {0, 2}}},
      {16, {{0x001F, 0x03E0}, {0x7C00, 0x001F}}},
      {24, {{kBlue, kGreen}, {kRed, kBlue}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bitCount);
    const std::vector<uint32_t> palette =
        c.bitCount <= 8 ? std::vector<uint32_t>{kRed, kGreen, kBlue} : std::vector<uint32_t>{};
    const DecodedImage img = DecodeIco(IcoFile({{2, 2, IconDib(c.bitCount, palette, c.stored, mask)}}));
    EXPECT_TRUE(PixelsAre(img, {{kBlue, kGreen}, {kRed, kBlue}}));
    EXPECT_EQ(img.mask, Flatten(mask));
    EXPECT_FALSE(img.hasAlpha);
  }
}

TEST(DecodeIco, ThirtyTwoBitIconCarriesAlphaUnlessItIsAllZero) {
  const Rows mask = {{1, 0}};
  const Rows withAlpha = {{0x00000000, 0x80FF8040}};
  DecodedImage img = DecodeIco(IcoFile({{2, 1, IconDib(32, {}, withAlpha, mask)}}));
  EXPECT_TRUE(PixelsAre(img, withAlpha));
  EXPECT_TRUE(img.hasAlpha);
  EXPECT_EQ(img.mask, Flatten(mask));
  // The same kind of image with all the top bytes 0. Read as alpha it would be invisible, so these
  // bytes count as unused and the mask alone decides.
  img = DecodeIco(IcoFile({{2, 1, IconDib(32, {}, {{0x00123456, 0x00FF8040}}, mask)}}));
  EXPECT_TRUE(PixelsAre(img, {{0x123456, 0xFF8040}}));
  EXPECT_FALSE(img.hasAlpha);
}

TEST(DecodeIco, PngEntryDecodesWithAlphaAndMask) {
  const std::vector<uint32_t> argb = {0xFF102030, 0x00000000, 0x80405060, 0xFFFFFFFF};
  // The PNG is listed as 32 x 32 and so wins over the 16 x 16 entry, although it holds only 2 x 2
  // pixels.
  const Bytes ico = IcoFile({{16, 16, SolidIconImage(24, kRed)}, {32, 32, PngFile(2, 2, argb)}});
  const DecodedImage img = DecodeIco(ico);
  EXPECT_TRUE(PixelsAre(img, {{0xFF102030, 0x00000000}, {0x80405060, 0xFFFFFFFF}}));
  EXPECT_TRUE(img.hasAlpha);
  // A PNG has no mask of its own, so one is derived from alpha: only the pixel with alpha 0 is
  // marked, and the half-transparent 0x80 is not.
  EXPECT_EQ(img.mask, (std::vector<uint8_t>{0, 1, 0, 0}));
}

// ---------------------------------------------------------------------------
// GDI objects
// ---------------------------------------------------------------------------

Rgb ColorOf(uint32_t pixel) { return Rgb::FromChannels(pixel >> 16, pixel >> 8, pixel); }

std::vector<uint32_t> BitsOf(HBITMAP bitmap, size_t words) {
  std::vector<uint32_t> bits(words);
  // Counts four bytes per pixel, so bitmap must have 32 bits per pixel. The call returns the bytes
  // copied, and a smaller number means the bitmap is smaller than expected.
  EXPECT_EQ(GetBitmapBits(bitmap, static_cast<LONG>(words * 4), bits.data()), static_cast<LONG>(words * 4));
  return bits;
}

TEST(LoadPictureData, EmptyDataIsTheEmptyPicture) {
  // No bytes at all give a picture of type none, not an error. The truncation test below depends
  // on this for length 0.
  const LoadedPicture p = LoadPictureData({});
  EXPECT_EQ(p.type, LoadedPicture::kNone);
  EXPECT_EQ(p.handle, 0u);
  EXPECT_EQ(p.width, 0);
  EXPECT_EQ(p.height, 0);
}

TEST(LoadPictureData, BmpBecomesABitmapOfTheSamePixels) {
  const Rows rgb = {{kRed, 0x123456, kBlue}, {0xFEDCBA, kGreen, 0x010203}};
  const LoadedPicture p = LoadPictureData(BmpFile({3, 2, 24, 0, 40, 0, 0, {}, {}, PackRows(24, rgb)}));
  ASSERT_EQ(p.type, LoadedPicture::kBitmap);
  EXPECT_EQ(p.width, 3);
  EXPECT_EQ(p.height, 2);
  {
    // The inner block ends before the picture is deleted, because GDI does not delete a bitmap
    // that is still selected into a device context.
    test::BitmapDC sel(HBITMAP{p.handle});
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) EXPECT_TRUE(test::PixelIs(sel.dc(), x, y, ColorOf(rgb[y][x])));
  }
  DeleteLoadedPicture(p);
}

TEST(LoadPictureData, IconDrawsThroughItsMask) {
  // Left half transparent; the right half black and white stripes.
  Rows color = Filled(32, 32, 0), mask = Filled(32, 32, 0);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // The colour under the mask stays 0. GDI combines it with the background by exclusive or, so
      // a white pixel there would invert the canvas and not leave it alone.
      mask[y][x] = x < 16;
      color[y][x] = x >= 16 && y % 2 == 0;
    }
  const LoadedPicture p = LoadPictureData(IcoFile({{32, 32, IconDib(1, {0x000000, 0xFFFFFF}, color, mask)}}));
  ASSERT_EQ(p.type, LoadedPicture::kIcon);
  EXPECT_EQ(p.width, 32);
  EXPECT_EQ(p.height, 32);
  // Starts all blue, a colour the icon does not contain, so untouched pixels can be told from
  // drawn ones.
  const HBITMAP canvas = CreateBitmap(32, 32, 1, 32, std::vector<uint32_t>(32 * 32, 0x0000FF).data());
  {
    test::BitmapDC sel(canvas);
    EXPECT_TRUE(DrawIcon(sel.dc(), 0, 0, HICON{p.handle}));
    // Both sides of the mask edge at x 15 and 16, and an even and an odd row in the right half.
    static const std::pair<int, int> points[] = {{0, 0}, {15, 31}, {16, 0}, {16, 1}, {31, 30}, {31, 31}};
    for (const auto& [x, y] : points) {
      const Rgb expected = x < 16 ? ColorOf(0x0000FF) : y % 2 == 0 ? Rgb{0xFFFFFF} : Rgb{0};
      EXPECT_TRUE(test::PixelIs(sel.dc(), x, y, expected));
    }
  }
  DeleteObject(canvas);
  DeleteLoadedPicture(p);
}

TEST(CreateObjects, BitmapDropsAlphaIconKeepsIt) {
  DecodedImage img;
  img.width = 2;
  img.height = 1;
  // One half-transparent and one opaque pixel, so lost alpha and altered colours can both be seen.
  img.pixels = {0x80112233, 0xFF445566};
  img.hasAlpha = true;
  img.mask = {1, 0};
  const HBITMAP bitmap = CreateBitmapFromImage(img);
  // The top byte is cleared and the colour is not blended: 0x80112233 becomes 0x112233.
  EXPECT_EQ(BitsOf(bitmap, 2), (std::vector<uint32_t>{0x112233, 0x445566}));
  DeleteObject(bitmap);

  const HICON icon = CreateIconFromImage(img);
  ICONINFO info;
  // GetIconInfo makes new bitmaps for the caller, so both are deleted below in addition to the
  // icon.
  ASSERT_TRUE(GetIconInfo(icon, &info));
  EXPECT_EQ(BitsOf(info.hbmColor, 2), img.pixels);
  // Rows of a one-bit bitmap are padded to 16 bits when read this way, so two pixels still take
  // two bytes.
  uint8_t maskRow[2] = {};
  EXPECT_EQ(GetBitmapBits(info.hbmMask, 2, maskRow), 2);
  // The leftmost pixel is the highest bit; the second pixel is opaque and leaves its bit 0.
  EXPECT_EQ(maskRow[0], 0x80);  // the first pixel is transparent: white
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  DestroyIcon(icon);
}

TEST(CreateObjects, IconWithoutAlphaHasZeroTopBytesAndAnOpaqueMaskWhenNoneIsGiven) {
  DecodedImage img;
  img.width = 1;
  img.height = 1;
  img.pixels = {0x00ABCDEF};
  const HICON icon = CreateIconFromImage(img);
  ICONINFO info;
  ASSERT_TRUE(GetIconInfo(icon, &info));
  EXPECT_EQ(BitsOf(info.hbmColor, 1), img.pixels);
  // Filled with ones, so a cleared bit can only come from the call.
  uint8_t maskRow[2] = {0xFF, 0xFF};
  EXPECT_EQ(GetBitmapBits(info.hbmMask, 2, maskRow), 2);
  // The image is one pixel wide, so only the highest bit belongs to it.
  EXPECT_EQ(maskRow[0] & 0x80, 0);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  DestroyIcon(icon);
}

TEST(CreateObjects, MalformedImagesAreRefused) {
  DecodedImage empty;
  EXPECT_EQ(ErrorOf([&] { CreateBitmapFromImage(empty); }), kErrInvalidPicture);
  DecodedImage shortPixels;
  shortPixels.width = 2;
  shortPixels.height = 2;
  // Three pixels where 2 x 2 needs four.
  shortPixels.pixels = {1, 2, 3};
  EXPECT_EQ(ErrorOf([&] { CreateBitmapFromImage(shortPixels); }), kErrInvalidPicture);
  // Completes the pixels, so that the mask, one entry where four are needed, is the only thing
  // left to refuse.
  shortPixels.pixels.push_back(4);
  shortPixels.mask = {0};
  EXPECT_EQ(ErrorOf([&] { CreateIconFromImage(shortPixels); }), kErrInvalidPicture);
}

// ---------------------------------------------------------------------------
// Malformed input
// ---------------------------------------------------------------------------

// Valid files of every kind, the starting points of the corruptions.
Bytes Bmp8() {
  // The pixels use all four palette entries, so lowering the colour count to 3 is enough to put an
  // index out of range.
  return BmpFile({4, 2, 8, 0, 40, 4, 0, {}, {kRed, kGreen, kBlue, kGrey}, PackRows(8, {{0, 1, 2, 3}, {3, 2, 1, 0}})});
}
Bytes Bmp4() {
  // A colour count of 0 with all 16 entries stored, and index 15 in use.
  return BmpFile({3, 1, 4, 0, 40, 0, 0, {}, std::vector<uint32_t>(16, kGrey), PackRows(4, {{1, 15, 0}})});
}
Bytes Bmp24() { return BmpFile({2, 2, 24, 0, 40, 0, 0, {}, {}, PackRows(24, {{kRed, kBlue}, {kGreen, kGrey}})}); }
Bytes Bmp16Bitfields() {
  return BmpFile({2, 1, 16, 3, 40, 0, 0, {0xF800, 0x07E0, 0x001F}, {}, PackRows(16, {{0xF800, 0x001F}})});
}
Bytes Rle8() { return BmpFile(RleDib(1, 6, 4, kRle8Stream)); }
Bytes Ico1() { return IcoFile({{2, 2, SolidIconImage(1, kRed)}}); }
// The second image is the nearest to 32 x 32, so this file takes the path with real alpha, while
// Ico1 takes the palette path.
Bytes Ico32() { return IcoFile({{16, 16, SolidIconImage(8, kBlue)}, {32, 32, SolidIconImage(32, 0x80FFFFFF)}}); }
Bytes IcoPng() { return IcoFile({{32, 32, PngFile(2, 1, {0xFF000000, 0x80FFFFFF})}}); }

// Field offsets in the files above: the BITMAPINFOHEADER starts at 14.
constexpr size_t kOffBits = 10, kHeaderSize = 14, kWidth = 18, kHeight = 22, kPlanes = 26, kBitCount = 28,
                 kCompression = 30, kSizeImage = 34, kClrUsed = 46, kMasks = 54;
// In an icon file with one entry: the count, the entry's size and offset, and its DIB header.
constexpr size_t kIcoCount = 4, kIcoBytes = 14, kIcoOffset = 18, kIcoDib = 22;

// Works on a copy, so one base file can serve many cases and calls can be nested to change two
// fields.
Bytes With32(Bytes b, size_t at, uint32_t v) {
  Poke32(b, at, v);
  return b;
}
Bytes With16(Bytes b, size_t at, uint32_t v) {
  Poke16(b, at, v);
  return b;
}
Bytes Truncated(Bytes b, size_t drop) {
  // drop must not be larger than the file, or the unsigned size wraps round.
  b.resize(b.size() - drop);
  return b;
}

struct BadCase {
  std::string name;
  Bytes data;
};

std::vector<BadCase> BadBmpCases() {
  const Bytes bmp = Bmp8();
  // 14 bytes of file header, 40 of DIB header and four palette entries of 4 bytes: the pixels
  // start at 70 and the file is 78 bytes long.
  const size_t pixelsAt = 14 + 40 + 16;
  // Each entry spoils a valid file in a few bytes. Starting the pixels at 72 leaves 6 of the 8
  // bytes needed. In palette_past_end 56 bytes remain, two of them palette, and the offset is set
  // to 0 so that the pixel position depends on that palette.
  return {
      {"width_0", With32(bmp, kWidth, 0)},
      {"width_negative", With32(bmp, kWidth, uint32_t(-4))},
      {"width_16385", With32(bmp, kWidth, 16385)},
      {"width_int_min", With32(bmp, kWidth, 0x80000000)},
      {"height_0", With32(bmp, kHeight, 0)},
      {"height_16385", With32(bmp, kHeight, 16385)},
      {"height_minus_16385", With32(bmp, kHeight, uint32_t(-16385))},
      {"height_int_min", With32(bmp, kHeight, 0x80000000)},
      {"huge_and_truncated", With32(With32(bmp, kWidth, 16384), kHeight, 16384)},
      {"planes_0", With16(bmp, kPlanes, 0)},
      {"planes_2", With16(bmp, kPlanes, 2)},
      {"bpp_0", With16(bmp, kBitCount, 0)},
      {"bpp_2", With16(bmp, kBitCount, 2)},
      {"bpp_7", With16(bmp, kBitCount, 7)},
      {"bpp_64", With16(bmp, kBitCount, 64)},
      {"compression_jpeg", With32(bmp, kCompression, 4)},
      {"compression_png", With32(bmp, kCompression, 5)},
      {"compression_99", With32(bmp, kCompression, 99)},
      {"rle4_on_8bpp", With32(bmp, kCompression, 2)},
      {"bitfields_on_8bpp", With32(bmp, kCompression, 3)},
      {"rle8_on_24bpp", With32(Bmp24(), kCompression, 1)},
      {"clr_used_257", With32(bmp, kClrUsed, 257)},
      {"clr_used_max", With32(bmp, kClrUsed, 0xFFFFFFFF)},
      {"clr_used_17_on_4bpp", With32(Bmp4(), kClrUsed, 17)},
      {"index_beyond_palette", With32(bmp, kClrUsed, 3)},
      {"palette_past_end", With32(Truncated(bmp, 22), kOffBits, 0)},
      {"offset_past_end", With32(bmp, kOffBits, 5000)},
      {"offset_max", With32(bmp, kOffBits, 0xFFFFFFFF)},
      {"offset_into_header", With32(bmp, kOffBits, 20)},
      {"offset_leaves_too_few_pixels", With32(bmp, kOffBits, uint32_t(pixelsAt + 2))},
      {"pixels_truncated", Truncated(bmp, 5)},
      {"header_size_0", With32(bmp, kHeaderSize, 0)},
      {"header_size_41", With32(bmp, kHeaderSize, 41)},
      {"header_size_max", With32(bmp, kHeaderSize, 0xFFFFFFFF)},
      {"header_v5_past_end", With32(Truncated(bmp, 8), kHeaderSize, 124)},
      {"core_header_16bpp", BmpFile({2, 1, 16, 0, 12, 0, 0, {}, {}, PackRows(16, {{1, 2}})})},
      {"core_header_32bpp", BmpFile({2, 1, 32, 0, 12, 0, 0, {}, {}, PackRows(32, {{1, 2}})})},
      {"mask_with_hole", With32(Bmp16Bitfields(), kMasks, 0xF0F0)},
      {"mask_wider_than_pixel", With32(Bmp16Bitfields(), kMasks, 0x1F800)},
      {"only_signature", {'B', 'M'}},
      {"file_header_only", Truncated(bmp, bmp.size() - 14)},
  };
}

std::vector<BadCase> BadRleCases() {
  // Four pixels wide and two rows high unless told otherwise, so a single run of 4 completes
  // exactly one row.
  const auto rle = [](Bytes stream, int32_t height = 2) { return BmpFile(RleDib(1, 4, height, std::move(stream))); };
  // A literal of three bytes needs a fourth as padding, and its absence is refused. Index 0x20 is
  // 32, beyond the 16 palette entries. An image size of 8 ends Rle8's stream after its first run
  // and literal, with three rows still to come.
  return {
      {"rle_top_down", With32(Rle8(), kHeight, uint32_t(-4))},
      {"rle_literal_past_end", rle({0x00, 0x05, 0x01, 0x02})},
      {"rle_literal_padding_missing", rle({0x00, 0x03, 0x01, 0x02, 0x03})},
      {"rle_delta_cut", rle({0x00, 0x02, 0x01})},
      {"rle_ends_with_rows_left", rle({0x04, 0x01, 0x00, 0x00})},
      {"rle_empty_stream", rle({})},
      {"rle_index_beyond_palette", rle({0x02, 0x20, 0x00, 0x01})},
      {"rle_size_image_past_end", With32(Rle8(), kSizeImage, 1000)},
      {"rle_size_image_cuts_stream", With32(Rle8(), kSizeImage, 8)},
  };
}

std::vector<BadCase> BadIcoCases() {
  const Bytes ico = Ico1();
  // The second entry is the one the decoder picks, so damage to its offset cannot be avoided by
  // choosing the first.
  const Bytes two = IcoFile({{16, 16, SolidIconImage(8, kRed)}, {32, 32, SolidIconImage(24, kBlue)}});
  // A stored height of 4 stands for two colour rows and two mask rows, which is right for an icon,
  // so the compression is what must be refused.
  const Bytes rleIcon = IcoFile({{2, 2, DibBytes(RleDib(1, 2, 4, {0x02, 0x01, 0x00, 0x01}))}});
  Bytes png = IcoPng();
  // Byte 20 of a PNG, after the signature, chunk length, chunk type and width, is the top byte of
  // the height.
  png[kIcoDib + 20] ^= 0xFF;  // inside IHDR: the CRC no longer matches
  // In mask_missing the entry's byte count is lowered along with the file, so the entry still fits
  // and only the mask rows are absent. png_too_wide is one pixel over the 16384 limit, which shows
  // that the limit covers images inside icons too.
  return {
      {"count_0", With16(ico, kIcoCount, 0)},
      {"entries_past_end", With16(ico, kIcoCount, 50)},
      {"offset_past_end", With32(ico, kIcoOffset, 10000)},
      {"offset_max", With32(ico, kIcoOffset, 0xFFFFFFFF)},
      {"size_past_end", With32(ico, kIcoBytes, 10000)},
      {"size_max", With32(ico, kIcoBytes, 0xFFFFFFFF)},
      {"second_entry_past_end", With32(two, kIcoOffset + 16, 10000)},
      {"reserved_1", With16(ico, 0, 1)},
      {"cursor_type", With16(ico, 2, 2)},
      {"odd_height", With32(ico, kIcoDib + 8, 3)},
      {"negative_height", With32(ico, kIcoDib + 8, uint32_t(-4))},
      {"zero_height", With32(ico, kIcoDib + 8, 0)},
      {"header_size_bad", With32(ico, kIcoDib, 7)},
      {"rle_compressed_image", rleIcon},
      {"mask_missing", With32(Truncated(ico, 8), kIcoBytes, uint32_t(ico.size() - 8 - 22))},
      {"png_corrupt", png},
      {"png_too_wide", IcoFile({{0, 1, PngFile(16385, 1, std::vector<uint32_t>(16385, 0xFF000000))}})},
      {"png_signature_only", IcoFile({{32, 32, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}}})},
      {"header_only", Truncated(ico, ico.size() - 6)},
  };
}

TEST(MalformedPicture, EveryCorruptionIsRefusedWith481) {
  for (const auto& cases : {BadBmpCases(), BadRleCases(), BadIcoCases()}) {
    for (const BadCase& c : cases) {
      SCOPED_TRACE(c.name);
      // The comparison also fails for a file that loads, since LoadError then gives 0.
      EXPECT_EQ(LoadError(c.data), kErrInvalidPicture);
    }
  }
}

TEST(MalformedPicture, DataThatIsNeitherBmpNorIcoIsRefused) {
  // A lone B, another image format, a cursor header, an icon header cut short, and the start of a
  // PNG, which is accepted only inside an icon.
  const Bytes cases[] = {{'B'}, {'G', 'I', 'F', '8', '9', 'a'}, {0, 0, 2, 0, 1, 0}, {0, 0, 1}, {0x89, 'P', 'N', 'G'}};
  for (const Bytes& data : cases) EXPECT_EQ(LoadError(data), kErrInvalidPicture);
}

std::vector<Bytes> ValidFiles() {
  // The order matters for replaying: the random test picks its base by position, so inserting a
  // file changes what each case number means.
  return {Bmp8(), Bmp4(), Bmp24(), Bmp16Bitfields(), Rle8(), Ico1(), Ico32(), IcoPng()};
}

TEST(MalformedPicture, TheBaseFilesAreValid) {
  // Without this a corruption could seem to be refused when the base file had been broken all
  // along.
  for (const Bytes& f : ValidFiles()) EXPECT_EQ(LoadError(f), 0);
}

// Cutting a valid file anywhere must give a picture or error 481, nothing else.
TEST(MalformedPicture, EveryTruncationLoadsOrRaises481) {
  for (const Bytes& f : ValidFiles()) {
    // Starts at 0, where the empty picture is the right answer, and stops one byte short of the
    // whole file.
    for (size_t length = 0; length < f.size(); ++length) {
      SCOPED_TRACE(length);
      const int32_t error = LoadError(Bytes(f.begin(), f.begin() + length));
      // Both outcomes are allowed because some cuts do no harm, such as the loss of the last row's
      // padding.
      EXPECT_TRUE(error == 0 || error == kErrInvalidPicture) << "error " << error;
    }
  }
}

// Case n flips bytes of one base file with a generator seeded by n, so any
// failure can be replayed alone.
TEST(MalformedPicture, SeededRandomCorruptionsLoadOrRaise481) {
  const std::vector<Bytes> bases = ValidFiles();
  for (uint32_t n = 0; n < 4000; ++n) {
    // The standard fixes the numbers mt19937 gives for a seed, so case n is the same on every
    // platform.
    std::mt19937 rng(n);
    // With eight base files the 4000 cases come to 500 for each.
    Bytes f = bases[n % bases.size()];
    const int flips = 1 + static_cast<int>(rng() % 4);
    // The new value is drawn before the position, as the right side of an assignment is evaluated
    // first. The same byte may be hit twice or keep its value, so some cases change less than
    // flips says.
    for (int i = 0; i < flips; ++i) f[rng() % f.size()] = static_cast<uint8_t>(rng());
    const int32_t error = LoadError(f);
    EXPECT_TRUE(error == 0 || error == kErrInvalidPicture) << "case " << n << ": error " << error;
  }
}

}  // namespace
}  // namespace sf
