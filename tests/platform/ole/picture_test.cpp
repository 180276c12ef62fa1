// The picture object: its kinds, its HiMetric size, its dispatch members,
// and its ownership of the GDI handle (the last reference frees it, which
// the live object counts show).
#include "platform/ole/picture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/base/automation_error.h"
#include "platform/ole/late_bound.h"
#include "tests/platform/gdi/canvas.h"
#include "tests/platform/ole/little_endian.h"
#include "tests/support/error_number.h"
#include "tests/support/pixel_assert.h"

namespace sf {
namespace {

using test::ErrorOf;

using test::Bytes;
using test::Put16;
using test::Put32;

// The colour of pixel (x, y) of the test bitmaps, as COLORREF.
Rgb TestColor(int x, int y) {
  // Red grows with x and green with y, so every pixel of a bitmap up to 32 by 16 differs from the
  // others (31 * 8 = 248, 15 * 16 = 240, both within a byte). A mirrored, flipped or
  // channel-swapped decode therefore shows up as a wrong colour.
  return Rgb::FromChannels(static_cast<uint32_t>(x * 8), static_cast<uint32_t>(y * 16), 0x40);
}

// A 24-bit bottom-up BMP file of TestColor.
Bytes Bmp24(int width, int height) {
  // BMP rows are padded to a multiple of four bytes: width 3 needs 9 bytes and gets 12, width 32
  // needs 96 and stays at 96.
  const uint32_t stride = (static_cast<uint32_t>(width) * 3 + 3) / 4 * 4;
  const uint32_t bitsAt = 14 + 40;
  Bytes b{'B', 'M'};
  Put32(b, bitsAt + stride * static_cast<uint32_t>(height));
  Put32(b, 0);
  Put32(b, bitsAt);
  // The info header starts with its own size, 40. A positive height marks the rows as stored
  // bottom-up.
  for (const uint32_t v : {40u, static_cast<uint32_t>(width), static_cast<uint32_t>(height)}) Put32(b, v);
  Put16(b, 1);
  Put16(b, 24);
  // These 24 zero bytes complete the 40-byte header; the zero compression field means plain RGB.
  for (int i = 0; i < 6; ++i) Put32(b, 0);
  for (int y = height - 1; y >= 0; --y) {
    const size_t rowStart = b.size();
    for (int x = 0; x < width; ++x) {
      const Rgb c = TestColor(x, y);
      // BMP stores a 24-bit pixel as blue, green, red, the reverse of the FromChannels arguments.
      b.insert(b.end(),
               {static_cast<uint8_t>(c.Blue()), static_cast<uint8_t>(c.Green()), static_cast<uint8_t>(c.Red())});
    }
    b.resize(rowStart + stride, 0);
  }
  return b;
}

// Tests compare this count with one taken beforehand, since other objects of the same kind may be
// alive.
int Live(ObjectKind kind) { return GdiLiveObjectCount(kind); }

// One inch is 2540 HiMetric, so the result is pixels * 2540 / 96. The ties are 12 px (317.5, up to
// 318) and 36 px (952.5, down to 952); rounding halves upward would give 953 for the latter.
TEST(PixelsToHiMetric, ScalesAt96PixelsPerInchHalvesToEven) {
  static const struct {
    int32_t pixels;
    int32_t hiMetric;
  } cases[] = {
      {0, 0}, {1, 26}, {2, 53}, {3, 79}, {12, 318}, {32, 847}, {36, 952}, {96, 2540}, {-32, -847},
  };
  for (const auto& c : cases) EXPECT_EQ(PixelsToHiMetric(c.pixels), c.hiMetric) << c.pixels << " px";
}

TEST(LoadPicture, MakesABitmapPictureThatOwnsItsBitmap) {
  const Bytes file = Bmp24(32, 16);
  const int before = Live(ObjectKind::Bitmap);
  Ref<Picture> picture = LoadPicture(file);
  EXPECT_EQ(Live(ObjectKind::Bitmap), before + 1);
  EXPECT_EQ(picture->get_Type(), PICTYPE_BITMAP);
  EXPECT_EQ(picture->get_Width(), 847);
  EXPECT_EQ(picture->get_Height(), 423);
  EXPECT_EQ(picture->PixelWidth(), 32);
  EXPECT_EQ(static_cast<uint32_t>(picture->get_Handle()), picture->Bitmap().value);
  EXPECT_EQ(picture->Icon(), HICON{});
  EXPECT_TRUE(std::equal(file.begin(), file.end(), picture->FileData().begin(), picture->FileData().end()));
  {
    // The reader's scope closes before the picture is released, because GDI will not delete a
    // bitmap that is still selected into a DC.
    const test::BitmapDC reader(picture->Bitmap());
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{31, 0}, std::pair{5, 9}, std::pair{31, 15}})
      EXPECT_TRUE(test::PixelIs(reader.dc(), x, y, TestColor(x, y)));
  }
  picture.reset();
  EXPECT_EQ(Live(ObjectKind::Bitmap), before);
}

TEST(LoadPicture, EmptyPicturesHaveTypeNone) {
  for (const Ref<Picture>& p : {LoadPicture(), LoadPicture(Bytes{}), LoadPictureFile("")}) {
    EXPECT_EQ(p->get_Type(), PICTYPE_NONE);
    EXPECT_EQ(p->get_Handle(), 0);
    EXPECT_EQ(p->get_Width(), 0);
    EXPECT_EQ(p->get_Height(), 0);
  }
}

TEST(LoadPicture, RefusesWhatIsNoPicture) {
  Bytes truncated = Bmp24(4, 4);
  // Thirty bytes keep the BM signature, size and bit depth but cut the info header short and drop
  // all pixels, so checking the signature alone would not be enough to refuse it.
  truncated.resize(30);
  for (const Bytes& data : {Bytes{'G', 'I', 'F', '8'}, truncated, Bytes{0}}) {
    EXPECT_EQ(ErrorOf([&] { LoadPicture(data); }), kErrInvalidPicture);
  }
}

TEST(LoadPictureFile, ReadsAFileAndReportsAMissingOne) {
  const std::string path = ::testing::TempDir() + "sheen_picture_test.bmp";
  const Bytes file = Bmp24(3, 2);
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is loaded.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  {
    const Ref<Picture> picture = LoadPictureFile(path);
    EXPECT_EQ(picture->get_Type(), PICTYPE_BITMAP);
    EXPECT_EQ(picture->get_Width(), 79);
    EXPECT_EQ(picture->FileData().size(), file.size());
  }
  std::remove(path.c_str());
  EXPECT_EQ(ErrorOf([&] { LoadPictureFile(path); }), 53);
}

TEST(CreatePictureFromBitmap, FreesTheBitmapOnlyWhenItOwnsIt) {
  const int before = Live(ObjectKind::Bitmap);
  // 12 and 36 pixels are the two tie cases of the HiMetric rounding.
  const HBITMAP kept = CreateBitmap(12, 36, 1, 32, nullptr);
  {
    const Ref<Picture> borrowing = CreatePictureFromBitmap(kept, false);
    EXPECT_EQ(borrowing->get_Width(), 318);
    EXPECT_EQ(borrowing->get_Height(), 952);
  }
  EXPECT_EQ(GetObjectType(kept), static_cast<DWORD>(OBJ_BITMAP)) << "a borrowed bitmap outlives the picture";
  {
    // The same handle is now handed over. Two references share one picture, so the bitmap counts
    // once and is freed when the second of them goes.
    const Ref<Picture> owning = CreatePictureFromBitmap(kept, true);
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): the second reference is what is counted.
    const Ref<Picture> second = owning;
    EXPECT_EQ(Live(ObjectKind::Bitmap), before + 1);
  }
  EXPECT_EQ(Live(ObjectKind::Bitmap), before);
  // GetObjectType returns 0 for a handle that no longer names an object.
  EXPECT_EQ(GetObjectType(kept), 0u);
}

TEST(CreatePictureFromIcon, MakesAnIconPicture) {
  const HBITMAP color = CreateBitmap(32, 32, 1, 32, nullptr);
  const HBITMAP mask = CreateBitmap(32, 32, 1, 1, nullptr);
  ICONINFO info;
  info.hbmColor = color;
  info.hbmMask = mask;
  const HICON icon = CreateIconIndirect(&info);
  // CreateIconIndirect copies both bitmaps, so the originals remain the caller's to delete.
  DeleteObject(color);
  DeleteObject(mask);
  ASSERT_TRUE(icon);
  // Taken after the icon exists, unlike the bitmap counts above, so releasing the picture must
  // leave one fewer.
  const int before = Live(ObjectKind::Icon);
  {
    const Ref<Picture> picture = CreatePictureFromIcon(icon, true);
    EXPECT_EQ(picture->get_Type(), PICTYPE_ICON);
    EXPECT_EQ(picture->get_Width(), 847);
    EXPECT_EQ(picture->get_Height(), 847);
    EXPECT_EQ(picture->Icon(), icon);
    EXPECT_EQ(picture->Bitmap(), HBITMAP{});
  }
  EXPECT_EQ(Live(ObjectKind::Icon), before - 1);
}

TEST(CreatePictureFromHandle, RefusesDeadHandles) {
  const HBITMAP bitmap = CreateBitmap(2, 2, 1, 32, nullptr);
  DeleteObject(bitmap);
  EXPECT_EQ(ErrorOf([&] { CreatePictureFromBitmap(bitmap, true); }), kErrInvalidPicture);
  EXPECT_EQ(ErrorOf([&] { CreatePictureFromIcon(HICON{bitmap.value}, true); }), kErrInvalidPicture);
  // A null handle is an error even when borrowed, whereas LoadPicture without data gives an empty
  // picture.
  EXPECT_EQ(ErrorOf([&] { CreatePictureFromBitmap(HBITMAP{}, false); }), kErrInvalidPicture);
}

TEST(CreateMetafilePicture, IsAPlaceholderWithASize) {
  for (const int type : {PICTYPE_METAFILE, PICTYPE_ENHMETAFILE}) {
    const Ref<Picture> p = CreateMetafilePicture(type);
    EXPECT_EQ(p->get_Type(), type);
    EXPECT_EQ(p->get_Width(), 847);
    EXPECT_EQ(p->get_Height(), 847);
    EXPECT_EQ(p->Bitmap(), HBITMAP{});
    EXPECT_EQ(p->Icon(), HICON{});
  }
  // The refused values lie around the two metafile types, 2 and 4; none, bitmap and icon are among
  // them.
  for (const int type : {0, 1, 3, 5})
    EXPECT_EQ(ErrorOf([&] { CreateMetafilePicture(type); }), kErrInvalidProcedureCall) << type;
}

TEST(PictureDispatch, ReadsItsMembersByNameAndId) {
  const Ref<Picture> p = LoadPicture(Bmp24(32, 16));
  // Member names match without regard to case.
  EXPECT_EQ(GetProperty(p.get(), "type"), Variant(PICTYPE_BITMAP));
  EXPECT_EQ(GetProperty(p.get(), "HANDLE"), Variant(p->get_Handle()));
  EXPECT_EQ(GetProperty(p.get(), "hPal"), Variant(0));
  EXPECT_EQ(GetProperty(p.get(), "Width"), Variant(847));
  Variant height;
  ASSERT_EQ(p->Invoke(DISPID_PICT_HEIGHT, InvokeKind::PropertyGet, {}, &height, nullptr), S_OK);
  EXPECT_EQ(height, Variant(423));
  Variant handle;
  // DISPID_VALUE is the default member, which for a picture is its handle.
  ASSERT_EQ(p->Invoke(DISPID_VALUE, InvokeKind::PropertyGet, {}, &handle, nullptr), S_OK);
  EXPECT_EQ(handle, Variant(p->get_Handle()));
  // Writing a read-only member gives the same error as naming an unknown one.
  EXPECT_EQ(ErrorOf([&] { PutProperty(p.get(), "Width", 1); }), kErrMemberNotFound);
  EXPECT_EQ(ErrorOf([&] { GetProperty(p.get(), "Render"); }), kErrMemberNotFound);
  // A picture converts to Ref<Picture> and to nothing else.
  const Variant asVariant(p);
  EXPECT_EQ(asVariant.ToObjectOf<Picture>(), p);
}

}  // namespace
}  // namespace sf
