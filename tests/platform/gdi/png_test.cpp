// PNG output: what is written reads back as the same pixels, and a failed
// write leaves nothing behind.
#include "platform/gdi/png_writer.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/platform/gdi/canvas.h"

namespace sf::test {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test under the build's test output.
class PngTest : public ::testing::Test {
 protected:
  // The folder carries the running test's name, so FileCount sees only what that test wrote. An
  // empty SHEEN_TEST_OUTPUT counts as unset and falls back to the system's temporary folder.
  void SetUp() override {
    const char* base = std::getenv("SHEEN_TEST_OUTPUT");
    folder_ = fs::path(base && *base ? base : fs::temp_directory_path().string()) /
              ("png_test_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Leftovers of a run that stopped before TearDown would upset the file counts.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }
  // Counts direct entries only, and a folder counts as one whatever it holds.
  size_t FileCount() const { return static_cast<size_t>(std::distance(fs::directory_iterator(folder_), {})); }

  fs::path folder_;
};

// Check ok first: when it is false the other fields may be defaults or partly filled.
struct Decoded {
  bool ok = false;
  int width = 0, height = 0, channels = 0;
  std::vector<uint8_t> bytes;  // as stored: RGB or RGBA
};

// Takes an image whose begin_read call has succeeded. libpng converts whatever the file stores to
// 8-bit samples, so a black and white picture also arrives as RGB; only the presence of alpha
// decides between 3 and 4 channels.
Decoded Finish(png_image& image) {
  Decoded d;
  // Must be read before the next line overwrites the file's own format.
  d.channels = (image.format & PNG_FORMAT_FLAG_ALPHA) ? 4 : 3;
  image.format = d.channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  // The size follows from image.format, so the format has to be set by now.
  d.bytes.resize(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means tightly packed rows, which lets the tests index bytes as pixel *
  // channels.
  d.ok = png_image_finish_read(&image, nullptr, d.bytes.data(), 0, nullptr) != 0;
  d.width = static_cast<int>(image.width);
  d.height = static_cast<int>(image.height);
  return d;
}

// libpng's simplified read calls expect a zeroed structure with the version filled in.
png_image NewImage() {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  return image;
}

Decoded ReadFile(const std::string& path) {
  png_image image = NewImage();
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  return Finish(image);
}

Decoded ReadMemory(const std::vector<uint8_t>& png) {
  png_image image = NewImage();
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return {};
  return Finish(image);
}

TEST_F(PngTest, ColourBitmapAsRgb) {
  Canvas canvas(3, 2);
  SetPixelV(canvas.dc(), 0, 0, Rgb{0x0000FF});  // COLORREF red
  SetPixelV(canvas.dc(), 1, 0, Rgb{0x00FF00});
  SetPixelV(canvas.dc(), 2, 0, Rgb{0xFF0000});
  // The low byte is red, so 0x123456 comes out as 0x56, 0x34, 0x12; three different values expose
  // any swapped channel.
  SetPixelV(canvas.dc(), 0, 1, Rgb{0x123456});
  ASSERT_TRUE(WritePng(PathOf("colour.png"), canvas.bitmap()));
  const Decoded d = ReadFile(PathOf("colour.png"));
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(d.width, 3);
  EXPECT_EQ(d.height, 2);
  EXPECT_EQ(d.channels, 3);
  const std::vector<uint8_t> expected = {255,  0,    0,    0,   255, 0,   0,   0,   255,
                                         0x56, 0x34, 0x12, 255, 255, 255, 255, 255, 255};
  EXPECT_EQ(d.bytes, expected);
  EXPECT_EQ(FileCount(), 1u) << "no temporary file is left";
}

TEST_F(PngTest, AlphaGivesRgba) {
  Canvas canvas(2, 1, 32, Rgb{0x336699});
  // One alpha byte per pixel, row by row.
  const uint8_t alpha[] = {0, 200};
  ASSERT_TRUE(WritePng(PathOf("alpha.png"), canvas.bitmap(), alpha));
  const Decoded d = ReadFile(PathOf("alpha.png"));
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(d.channels, 4);
  // libpng may zero the colour of a fully transparent pixel; the visible one
  // must be exact.
  EXPECT_EQ(d.bytes[3], 0);
  EXPECT_EQ(std::vector<uint8_t>(d.bytes.begin() + 4, d.bytes.end()), (std::vector<uint8_t>{0x99, 0x66, 0x33, 200}));
}

TEST_F(PngTest, MonochromeAsBlackAndWhite) {
  // At 18 pixels the row needs more than two bytes of one-bit pixels, and pixel 17 lies in the
  // third.
  Canvas canvas(18, 1, 1, Rgb{0});
  SetPixelV(canvas.dc(), 1, 0, Rgb{0xFFFFFF});
  SetPixelV(canvas.dc(), 17, 0, Rgb{0xFFFFFF});
  ASSERT_TRUE(WriteDcPng(PathOf("mono.png"), canvas.dc()));
  const Decoded d = ReadFile(PathOf("mono.png"));
  ASSERT_TRUE(d.ok);
  ASSERT_EQ(d.bytes.size(), 18u * 3);
  for (int x = 0; x < 18; ++x) {
    const uint8_t v = (x == 1 || x == 17) ? 255 : 0;
    EXPECT_EQ(d.bytes[x * 3], v) << x;
    EXPECT_EQ(d.bytes[x * 3 + 1], v) << x;
    EXPECT_EQ(d.bytes[x * 3 + 2], v) << x;
  }
}

TEST_F(PngTest, ReplacesAnExistingFileWhole) {
  Canvas canvas(4, 4, 32, Rgb{0x00FF00});
  const std::string path = PathOf("again.png");
  ASSERT_TRUE(WritePng(path, canvas.bitmap()));
  canvas.Clear(Rgb{0x0000FF});
  ASSERT_TRUE(WritePng(path, canvas.bitmap()));
  const Decoded d = ReadFile(path);
  ASSERT_TRUE(d.ok);
  // Red, from the second write; the first picture was green.
  EXPECT_EQ(std::vector<uint8_t>(d.bytes.begin(), d.bytes.begin() + 3), (std::vector<uint8_t>{255, 0, 0}));
  EXPECT_EQ(FileCount(), 1u);
}

TEST_F(PngTest, FailuresWriteNothing) {
  Canvas canvas(2, 2);
  EXPECT_FALSE(WritePng(PathOf("missing/folder/x.png"), canvas.bitmap()));
  EXPECT_FALSE(WritePng(PathOf("handle.png"), HBITMAP{}));
  // A valid handle of the wrong kind, wrapped to pass the compiler, has to be refused at run time.
  EXPECT_FALSE(WritePng(PathOf("pen.png"), HBITMAP{GetStockObject(BLACK_PEN).value}));
  EXPECT_FALSE(WriteDcPng(PathOf("dc.png"), HDC{}));
  // A folder where the file should go: the rename fails, the temporary goes.
  fs::create_directories(folder_ / "occupied.png" / "inside");
  EXPECT_FALSE(WritePng(PathOf("occupied.png"), canvas.bitmap()));
  // This also covers the four failed calls above, none of which may have left a file.
  EXPECT_EQ(FileCount(), 1u) << "only the occupying folder";
}

// A picture sent from memory is the same file as the one written to disk.
TEST_F(PngTest, EncodedBytesAreTheWrittenFile) {
  Canvas canvas(7, 5, 32, Rgb{0x336699});
  SetPixelV(canvas.dc(), 3, 2, Rgb{0x0000FF});
  const std::string path = PathOf("same.png");
  ASSERT_TRUE(WritePng(path, canvas.bitmap()));
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Compares encoded bytes, not pixels, so both paths must compress with the same settings.
  EXPECT_EQ(EncodePng(canvas.bitmap()), written);
  EXPECT_TRUE(EncodePng(HBITMAP{}).empty());
}

TEST(EncodePngRgba, RoundTrip) {
  std::vector<uint8_t> rgba;
  for (int i = 0; i < 5 * 3; ++i)
    for (int c = 0; c < 4; ++c) rgba.push_back(static_cast<uint8_t>(i * 17 + c * 60 + 1));
  for (const PngCompressionName& choice : kPngCompressionNames) {
    SCOPED_TRACE(choice.name);
    const std::vector<uint8_t> png = EncodePngRgba(5, 3, rgba.data(), choice.compression);
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(std::vector<uint8_t>(png.begin(), png.begin() + 4), (std::vector<uint8_t>{0x89, 'P', 'N', 'G'}));
    const Decoded d = ReadMemory(png);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.width, 5);
    EXPECT_EQ(d.height, 3);
    EXPECT_EQ(d.bytes, rgba);
  }
}

// Every compression stores the same pixels, for colour, alpha and
// monochrome pictures alike, of sizes whose rows end on any byte; only
// the files' sizes differ.
TEST(PngCompressions, EveryChoiceStoresTheSamePixels) {
  for (const int width : {1, 2, 3, 5, 64, 301}) {
    Canvas colour(width, 37, 32, Rgb{0x336699});
    Canvas mono(width, 37, 1, Rgb{0});
    for (int y = 0; y < 37; ++y)
      for (int x = 0; x < width; ++x) {
        SetPixelV(colour.dc(), x, y, Rgb{static_cast<uint32_t>((x * 7 + y * 131) * 0x010305) & 0xFFFFFF});
        if ((x + y) % 3 == 0) SetPixelV(mono.dc(), x, y, Rgb{0xFFFFFF});
      }
    std::vector<uint8_t> alpha(static_cast<size_t>(width) * 37);
    for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = static_cast<uint8_t>(i * 29 + 1);
    struct Picture {
      std::string name;
      HBITMAP bitmap;
      const uint8_t* alpha;
    };
    for (const Picture& picture :
         {Picture{"colour", colour.bitmap(), nullptr}, Picture{"alpha", colour.bitmap(), alpha.data()},
          Picture{"mono", mono.bitmap(), nullptr}}) {
      const Decoded reference = ReadMemory(EncodePng(picture.bitmap, picture.alpha, PngCompression::Default));
      ASSERT_TRUE(reference.ok);
      for (const PngCompressionName& choice : kPngCompressionNames) {
        SCOPED_TRACE(picture.name + " " + std::to_string(width) + " wide, " + std::string(choice.name));
        const Decoded d = ReadMemory(EncodePng(picture.bitmap, picture.alpha, choice.compression));
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.width, width);
        EXPECT_EQ(d.channels, reference.channels);
        EXPECT_EQ(d.bytes, reference.bytes);
      }
    }
  }
}

TEST(PngCompressions, NamesAreTheirTable) {
  for (const PngCompressionName& choice : kPngCompressionNames)
    EXPECT_EQ(PngCompressionNamed(choice.name), choice.compression) << choice.name;
  EXPECT_FALSE(PngCompressionNamed("Fast"));
  EXPECT_FALSE(PngCompressionNamed(""));
}

// Each call spoils one argument and keeps the others valid.
TEST(EncodePngRgba, RejectsEmptyInput) {
  const uint8_t pixel[4] = {1, 2, 3, 4};
  EXPECT_TRUE(EncodePngRgba(0, 1, pixel).empty());
  EXPECT_TRUE(EncodePngRgba(1, -1, pixel).empty());
  EXPECT_TRUE(EncodePngRgba(1, 1, nullptr).empty());
}

}  // namespace
}  // namespace sf::test
