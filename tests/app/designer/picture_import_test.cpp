// PNG pictures brought to the designer become BMP files that the picture
// object loads with the same pixels; what is no PNG, or too big for a
// picture, is an invalid picture before anything large is made.
#include "app/designer/picture_import.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <vector>

#include "platform/base/automation_error.h"
#include "platform/gdi/gdi_owners.h"
#include "platform/gdi/png_writer.h"
#include "platform/ole/picture.h"
#include "platform/ole/picture_decode.h"

namespace sf::app::designer {
namespace {

// A 3 x 2 PNG, its pixels RGBA in rows from the top.
std::vector<uint8_t> Png(std::vector<uint8_t> rgba) { return EncodePngRgba(3, 2, rgba.data()); }

const std::vector<uint8_t> kOpaque = {255, 0,  0,  255, 0,  255, 0,  255, 0,  0,  255, 255,
                                      10,  20, 30, 255, 40, 50,  60, 255, 70, 80, 90,  255};

int AutomationErrorOf(std::span<const uint8_t> data) {
  try {
    PngToBmp(data);
  } catch (const AutomationError& e) {
    return e.Number();
  }
  return 0;
}

TEST(PngToBmp, AnOpaquePngIsA24BitBitmapOfTheSamePixels) {
  const std::vector<uint8_t> bmp = PngToBmp(Png(kOpaque));
  ASSERT_GE(bmp.size(), 54u);
  EXPECT_EQ(bmp[28], 24) << "bits per pixel";
  const DecodedImage image = DecodeBmp(bmp);
  ASSERT_EQ(image.width, 3);
  ASSERT_EQ(image.height, 2);
  EXPECT_FALSE(image.hasAlpha);
  EXPECT_EQ(image.pixels, (std::vector<uint32_t>{0xFF0000, 0x00FF00, 0x0000FF, 0x0A141E, 0x28323C, 0x46505A}));
  // And the picture object takes it as a bitmap.
  const Ref<Picture> picture = LoadPicture(bmp);
  EXPECT_EQ(picture->Type(), PICTYPE_BITMAP);
  EXPECT_EQ(picture->PixelWidth(), 3);
}

TEST(PngToBmp, SeeThroughPixelsKeepTheirAlpha) {
  std::vector<uint8_t> rgba = kOpaque;
  rgba[3] = 0;
  rgba[7] = 128;
  const std::vector<uint8_t> bmp = PngToBmp(Png(rgba));
  EXPECT_EQ(bmp[28], 32) << "bits per pixel";
  const DecodedImage image = DecodeBmp(bmp);
  ASSERT_TRUE(image.hasAlpha);
  EXPECT_EQ(image.pixels[0] >> 24, 0u);
  EXPECT_EQ(image.pixels[1] >> 24, 128u);
  EXPECT_EQ(image.pixels[2], 0xFF0000FFu);
}

TEST(PngToBmp, WhatIsNoPngOrTooBigIsAnInvalidPicture) {
  const std::vector<uint8_t> png = Png(kOpaque);
  EXPECT_EQ(AutomationErrorOf({}), kErrInvalidPicture);
  EXPECT_EQ(AutomationErrorOf(std::vector<uint8_t>{'B', 'M', 0, 0}), kErrInvalidPicture);
  EXPECT_EQ(AutomationErrorOf(std::span(png).first(png.size() - 20)), kErrInvalidPicture) << "cut short";
  // Headers that declare more than a picture may hold, with their checksums
  // right, are refused from the header alone.
  for (const uint32_t side : {16385u, 65536u, 1u << 30}) {
    std::vector<uint8_t> huge = png;
    for (const size_t at : {16, 20})  // IHDR's width and height, big-endian
      for (size_t i = 0; i < 4; ++i) huge[at + i] = static_cast<uint8_t>(side >> (24 - 8 * i));
    const uLong crc = crc32(0, huge.data() + 12, 17);  // the chunk's type and data
    for (size_t i = 0; i < 4; ++i) huge[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    EXPECT_EQ(AutomationErrorOf(huge), kErrInvalidPicture) << side;
  }
}

}  // namespace
}  // namespace sf::app::designer
