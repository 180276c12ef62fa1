// Colour bitmaps whose pixel memory was another bitmap's: each way of
// making a bitmap gives the same pixels from memory that a deleted bitmap
// left dirty as from memory fresh from the system, and what the blocks
// kept for reuse hold stays bounded.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_owners.h"
#include "platform/gdi/gdi_testing.h"
#include "platform/gdi/objects.h"
#include "platform/user/user.h"

namespace sf::test {
namespace {

// Every pixel of a colour bitmap, read as a caller reads them.
std::vector<uint32_t> BitsOf(HBITMAP bitmap) {
  BITMAP info{};
  GetObject(bitmap, sizeof info, &info);
  std::vector<uint32_t> pixels(static_cast<size_t>(info.bmWidth) * static_cast<size_t>(info.bmHeight));
  GetBitmapBits(bitmap, static_cast<LONG>(pixels.size() * sizeof(uint32_t)), pixels.data());
  return pixels;
}

// A bitmap of the size whose pixels are all set, then deleted: its block
// is kept for the next bitmap of that size.
void LeaveDirtyBlock(int width, int height) {
  const std::vector<uint32_t> dirt(static_cast<size_t>(width) * static_cast<size_t>(height), 0x00A5C3E1);
  OwnedBitmap dirty(CreateBitmap(width, height, 1, 32, dirt.data()));
  ASSERT_TRUE(dirty);
}

// A picture to copy: each pixel its own index.
std::vector<uint32_t> Ramp(int width, int height) {
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint32_t>(i) & 0xFFFFFF;
  return pixels;
}

// A new compatible bitmap with the ramp copied over cw x ch pixels of it.
HBITMAP CopiedOver(int w, int h, int cw, int ch) {
  const std::vector<uint32_t> ramp = Ramp(w, h);
  const OwnedBitmap source(CreateBitmap(w, h, 1, 32, ramp.data()));
  const MemoryCanvas from(source.get());
  const OwnedDC dc(CreateCompatibleDC(HDC{}));
  const OwnedBitmap screenLike(CreateBitmap(1, 1, 1, 32, nullptr));
  HBITMAP made{};
  {
    const ScopedSelect select(dc.get(), screenLike.get());
    made = CreateCompatibleBitmap(dc.get(), w, h);
  }
  {
    const ScopedSelect select(dc.get(), made);
    BitBlt(dc.get(), 0, 0, cw, ch, from.dc(), 0, 0, SRCCOPY);
  }
  return made;
}
// What CopiedOverPart leaves: the ramp, black in the last column and row
// (pixel i of the kPartWidth x kPartHeight size the test gives it).
constexpr uint32_t kPartCopy = 0xFFFFFFFF;

struct Maker {
  std::string name;
  std::function<HBITMAP(int, int)> make;
  std::function<uint32_t(size_t)> expected;  // the pixel at each index
};

std::vector<Maker> Makers() {
  return {
      {"CreateCompatibleBitmap",
       [](int w, int h) {
         const OwnedDC dc(CreateCompatibleDC(HDC{}));
         const OwnedBitmap screenLike(CreateBitmap(1, 1, 1, 32, nullptr));
         const ScopedSelect select(dc.get(), screenLike.get());
         return CreateCompatibleBitmap(dc.get(), w, h);
       },
       [](size_t) { return 0u; }},
      {"CreateBitmapWithoutBits", [](int w, int h) { return CreateBitmap(w, h, 1, 32, nullptr); },
       [](size_t) { return 0u; }},
      {"CreateBitmapWithBits",
       [](int w, int h) {
         const std::vector<uint32_t> ramp = Ramp(w, h);
         return CreateBitmap(w, h, 1, 32, ramp.data());
       },
       [](size_t i) { return static_cast<uint32_t>(i) & 0xFFFFFF; }},
      {"CreateFilledBitmap", [](int w, int h) { return gdi::CreateFilledBitmap(w, h, 0x00FFFFFF); },
       [](size_t) { return 0x00FFFFFFu; }},
      // A scratch bitmap whose first use copies another over all of it, or
      // over all but its last column and row, which stay black.
      {"CopiedOverWhole", [](int w, int h) { return CopiedOver(w, h, w, h); },
       [](size_t i) { return static_cast<uint32_t>(i) & 0xFFFFFF; }},
      {"CopiedOverPart", [](int w, int h) { return CopiedOver(w, h, w - 1, h - 1); }, [](size_t) { return kPartCopy; }},
      {"CreateBitmapCopy",
       [](int w, int h) {
         const std::vector<uint32_t> ramp = Ramp(w, h);
         const OwnedBitmap source(CreateBitmap(w, h, 1, 32, ramp.data()));
         return gdi::CreateBitmapCopy(source.get());
       },
       [](size_t i) { return static_cast<uint32_t>(i) & 0xFFFFFF; }},
  };
}

// Below the least that is kept, between it and a huge page, and on huge
// pages.
struct Size {
  int width, height;
};
constexpr Size kSizes[] = {{40, 30}, {300, 200}, {1024, 768}};

TEST(PixelBlockTest, EveryMakerGivesTheSamePixelsFromFreshAndFromReusedMemory) {
  for (const Maker& maker : Makers()) {
    for (const Size size : kSizes) {
      SCOPED_TRACE(maker.name + " " + std::to_string(size.width) + "x" + std::to_string(size.height));
      gdi::ReleaseKeptPixelBlocks();
      const OwnedBitmap fresh(maker.make(size.width, size.height));
      LeaveDirtyBlock(size.width, size.height);
      const OwnedBitmap reused(maker.make(size.width, size.height));
      const std::vector<uint32_t> freshBits = BitsOf(fresh.get()), reusedBits = BitsOf(reused.get());
      ASSERT_EQ(freshBits.size(), static_cast<size_t>(size.width) * static_cast<size_t>(size.height));
      for (size_t i = 0; i < freshBits.size(); ++i) {
        uint32_t expected = maker.expected(i);
        if (expected == kPartCopy) {
          const auto x = static_cast<int>(i % static_cast<size_t>(size.width)),
                     y = static_cast<int>(i / static_cast<size_t>(size.width));
          expected = x == size.width - 1 || y == size.height - 1 ? 0 : static_cast<uint32_t>(i) & 0xFFFFFF;
        }
        ASSERT_EQ(freshBits[i], expected) << "fresh memory, pixel " << i;
      }
      EXPECT_EQ(reusedBits, freshBits);
    }
  }
  gdi::ReleaseKeptPixelBlocks();
}

// Drawing into a bitmap on reused memory paints what it paints on fresh
// memory: a line, a shape and a fill over a cleared bitmap.
TEST(PixelBlockTest, DrawingOnReusedMemoryPaintsTheSamePixels) {
  const auto draw = [] {
    const MemoryCanvas canvas(640, 480, 32);
    const OwnedPen pen(CreatePen(PS_SOLID, 1, Rgb{0x2040C0}));
    const OwnedBrush brush(CreateSolidBrush(Rgb{0x10E080}));
    const ScopedSelect selectPen(canvas.dc(), pen.get());
    const ScopedSelect selectBrush(canvas.dc(), brush.get());
    Ellipse(canvas.dc(), 20, 10, 600, 470);
    MoveToEx(canvas.dc(), 0, 479, nullptr);
    LineTo(canvas.dc(), 639, 3);
    const RECT box{100, 100, 300, 200};
    FillRect(canvas.dc(), &box, brush.get());
    GdiFlush();
    return BitsOf(canvas.bitmap());
  };
  gdi::ReleaseKeptPixelBlocks();
  const std::vector<uint32_t> fresh = draw();
  LeaveDirtyBlock(640, 480);
  EXPECT_EQ(gdi::KeptPixelBlockCount(), 1u);
  const std::vector<uint32_t> reused = draw();
  EXPECT_EQ(reused, fresh);
  gdi::ReleaseKeptPixelBlocks();
}

// Drawing held back for a bitmap that a copy from another bitmap then
// covers whole is never seen, and the copy alone shows; a copy over part
// of it leaves the drawing where the copy does not reach. Both ways give
// the pixels of drawing that is carried out at once.
TEST(PixelBlockTest, ACopyOverAHeldBackDrawingShowsWhatDrawingAtOnceShows) {
  const auto drawThenCopy = [](bool batched, int cw, int ch) {
    gdi::SetBatching(batched);
    const std::vector<uint32_t> ramp = Ramp(200, 100);
    const OwnedBitmap source(CreateBitmap(200, 100, 1, 32, ramp.data()));
    const MemoryCanvas from(source.get());
    const MemoryCanvas canvas(200, 100, 32);
    const OwnedBrush brush(CreateSolidBrush(Rgb{0x10E080}));
    const RECT box{10, 10, 190, 90};
    FillRect(canvas.dc(), &box, brush.get());
    MoveToEx(canvas.dc(), 0, 99, nullptr);
    LineTo(canvas.dc(), 199, 0);
    BitBlt(canvas.dc(), 0, 0, cw, ch, from.dc(), 0, 0, SRCCOPY);
    std::vector<uint32_t> bits = BitsOf(canvas.bitmap());
    gdi::SetBatching(true);
    return bits;
  };
  EXPECT_EQ(drawThenCopy(true, 200, 100), Ramp(200, 100));
  EXPECT_EQ(drawThenCopy(true, 200, 100), drawThenCopy(false, 200, 100));
  EXPECT_EQ(drawThenCopy(true, 150, 100), drawThenCopy(false, 150, 100));
  EXPECT_EQ(drawThenCopy(true, 200, 99), drawThenCopy(false, 200, 99));
}

// However many bitmaps go, only a few blocks are kept.
TEST(PixelBlockTest, TheBlocksKeptAreBounded) {
  gdi::ReleaseKeptPixelBlocks();
  for (int k = 0; k < 40; ++k) {
    const OwnedBitmap b(CreateBitmap(200 + k, 300, 1, 32, nullptr));
    ASSERT_TRUE(b);
  }
  EXPECT_GT(gdi::KeptPixelBlockCount(), 0u);
  EXPECT_LE(gdi::KeptPixelBlockCount(), 8u);
  gdi::ReleaseKeptPixelBlocks();
  EXPECT_EQ(gdi::KeptPixelBlockCount(), 0u);
}

}  // namespace
}  // namespace sf::test
