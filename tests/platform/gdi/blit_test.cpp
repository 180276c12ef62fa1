// BitBlt and StretchBlt: the colour and monochrome conversions, the
// transparent-blit recipe, every raster operation against a per-pixel
// reference, stretching, clipping, overlapping copies and bad handles.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/objects.h"
#include "tests/platform/gdi/canvas.h"
#include "tests/support/pixel_assert.h"

namespace sf::test {
namespace {

constexpr Rgb kRed{0x0000FF};
constexpr Rgb kGreen{0x00FF00};
constexpr Rgb kBlue{0xFF0000};
constexpr Rgb kWhite{0xFFFFFF};
constexpr Rgb kBlack{0x000000};
constexpr Rgb kMagenta{0xFF00FF};

// The truth table of an operation code (bits 16..23), and whether its
// result changes with the source bit for some pattern and destination bits.
constexpr uint8_t OperationIndex(DWORD rop) { return static_cast<uint8_t>(rop >> 16); }
constexpr bool ReadsSource(uint8_t table) {
  for (int i = 0; i < 8; ++i)
    if (((table >> i) & 1) != ((table >> (i ^ 2)) & 1)) return true;
  return false;
}

// ---------------------------------------------------------------------------
// A bitmap's content as one word per pixel: the stored word of a colour
// bitmap (0x00RRGGBB and its top byte), or 0 and 1 for a monochrome one.
// ---------------------------------------------------------------------------

struct Image {
  int width = 0;
  int height = 0;
  bool mono = false;
  std::vector<uint32_t> px;

  uint32_t& At(int64_t x, int64_t y) { return px[static_cast<size_t>(y * width + x)]; }
  uint32_t At(int64_t x, int64_t y) const { return px[static_cast<size_t>(y * width + x)]; }
  bool Contains(int64_t x, int64_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  friend bool operator==(const Image&, const Image&) = default;
};

int MonoStride(int width) { return (width + 15) / 16 * 2; }

Image Read(const Canvas& c) {
  BITMAP bm;
  GetObject(c.bitmap(), sizeof bm, &bm);
  Image img{bm.bmWidth, bm.bmHeight, bm.bmBitsPixel == 1, {}};
  std::vector<uint8_t> raw(static_cast<size_t>(bm.bmWidthBytes) * bm.bmHeight);
  GetBitmapBits(c.bitmap(), static_cast<LONG>(raw.size()), raw.data());
  img.px.resize(static_cast<size_t>(img.width) * img.height);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const uint8_t* row = raw.data() + static_cast<size_t>(y) * bm.bmWidthBytes;
      uint32_t word = 0;
      if (img.mono) {
        word = (row[x >> 3] >> (7 - (x & 7))) & 1u;
      } else {
        std::memcpy(&word, row + 4 * x, 4);
      }
      img.At(x, y) = word;
    }
  return img;
}

void Write(const Canvas& c, const Image& img) {
  const int stride = img.mono ? MonoStride(img.width) : img.width * 4;
  std::vector<uint8_t> raw(static_cast<size_t>(stride) * img.height, 0);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      uint8_t* row = raw.data() + static_cast<size_t>(y) * stride;
      if (img.mono) {
        if (img.At(x, y)) row[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
      } else {
        const uint32_t word = img.At(x, y);
        std::memcpy(row + 4 * x, &word, 4);
      }
    }
  SetBitmapBits(c.bitmap(), static_cast<DWORD>(raw.size()), raw.data());
}

// A few colours, so that a source's background colour turns up often; some
// carry a top byte, which the conversions must not read.
constexpr uint32_t kPalette[] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00808080, 0x7F0000FF, 0x00FFFFFF};

Image RandomImage(std::mt19937& rng, int w, int h, bool mono, bool fullRange) {
  Image img{w, h, mono, std::vector<uint32_t>(static_cast<size_t>(w) * h)};
  for (uint32_t& p : img.px) p = mono ? rng() & 1u : fullRange ? rng() : kPalette[rng() % std::size(kPalette)];
  return img;
}

// ---------------------------------------------------------------------------
// The reference: every destination pixel on its own, every result bit read
// from the truth table.
// ---------------------------------------------------------------------------

struct Operands {
  uint8_t index = 0;
  uint32_t pattern = 0;  // in the destination's format
  uint32_t key = 0;      // the source DC's background, as a stored word
  uint32_t one = 0;      // the destination DC's background, as a stored word
  uint32_t zero = 0;     // the destination DC's text colour, as a stored word
};

uint32_t TruthTable(uint8_t index, uint32_t p, uint32_t s, uint32_t d, int bits) {
  uint32_t r = 0;
  for (int b = 0; b < bits; ++b) {
    const uint32_t i = ((p >> b) & 1u) << 2 | ((s >> b) & 1u) << 1 | ((d >> b) & 1u);
    r |= ((index >> i) & 1u) << b;
  }
  return r;
}

uint32_t SourceAsDestination(uint32_t v, bool srcMono, bool dstMono, const Operands& op) {
  if (srcMono == dstMono) return v;
  if (dstMono) return (v & 0x00FFFFFF) == op.key ? 1u : 0u;
  return v ? op.one : op.zero;
}

// Whether a blit covers destination pixel (x, y), and which source pixel it reads.
using SourceMap = std::function<bool(int64_t x, int64_t y, int64_t* sx, int64_t* sy)>;

Image ReferenceBlit(const Image& dst, const Image* src, const SourceMap& map, const Operands& op) {
  Image out = dst;
  for (int y = 0; y < dst.height; ++y)
    for (int x = 0; x < dst.width; ++x) {
      int64_t sx = 0, sy = 0;
      if (!map(x, y, &sx, &sy)) continue;
      uint32_t s = 0;
      if (src) {
        if (!src->Contains(sx, sy)) continue;
        s = SourceAsDestination(src->At(sx, sy), src->mono, dst.mono, op);
      }
      out.At(x, y) = TruthTable(op.index, op.pattern, s, dst.At(x, y), dst.mono ? 1 : 32);
    }
  return out;
}

// One axis of a rectangle: does it cover d, and where from does d start.
bool Covers(int64_t d, int64_t origin, int64_t extent, int64_t* start) {
  *start = extent < 0 ? origin + extent : origin;
  return d >= *start && d < *start + (extent < 0 ? -extent : extent);
}

SourceMap BitBltMap(int x, int y, int cx, int cy, int x1, int y1) {
  return [=](int64_t dx, int64_t dy, int64_t* sx, int64_t* sy) {
    int64_t unused;
    *sx = dx + (int64_t{x1} - x);
    *sy = dy + (int64_t{y1} - y);
    return Covers(dx, x, cx, &unused) && Covers(dy, y, cy, &unused);
  };
}

// Nearest neighbour: destination pixel i of W reads source pixel
// floor((2i + 1) S / 2W), with i counted backwards when mirrored.
bool StretchAxis(int64_t d, int origin, int extent, int srcOrigin, int srcExtent, int64_t* s) {
  int64_t start;
  if (!Covers(d, origin, extent, &start)) return false;
  const int64_t w = extent < 0 ? -int64_t{extent} : extent;
  const int64_t sw = srcExtent < 0 ? -int64_t{srcExtent} : srcExtent;
  const bool mirror = (extent < 0) != (srcExtent < 0);
  const int64_t i = mirror ? w - 1 - (d - start) : d - start;
  *s = (srcExtent < 0 ? int64_t{srcOrigin} + srcExtent : srcOrigin) + (2 * i + 1) * sw / (2 * w);
  return true;
}

SourceMap StretchMap(int xd, int yd, int wd, int hd, int xs, int ys, int ws, int hs) {
  return [=](int64_t dx, int64_t dy, int64_t* sx, int64_t* sy) {
    return StretchAxis(dx, xd, wd, xs, ws, sx) && StretchAxis(dy, yd, hd, ys, hs, sy);
  };
}

// The DC state that a blit reads, set on both canvases.
struct DcState {
  Rgb brush{};
  bool nullBrush = false;
  Rgb srcBk{}, dstBk{}, dstText{};
};

Operands OperandsFor(uint8_t index, const DcState& st, bool dstMono) {
  Operands op;
  op.index = index;
  if (!st.nullBrush) op.pattern = dstMono ? gdi::ToMonoBit(st.brush) : gdi::ToPixel(st.brush);
  op.key = gdi::ToPixel(st.srcBk);
  op.one = gdi::ToPixel(st.dstBk);
  op.zero = gdi::ToPixel(st.dstText);
  return op;
}

// Selects the state's brush into dst for its lifetime.
std::unique_ptr<ScopedObject> Apply(const DcState& st, const Canvas& src, const Canvas& dst) {
  SetBkColor(src.dc(), st.srcBk);
  SetBkColor(dst.dc(), st.dstBk);
  SetTextColor(dst.dc(), st.dstText);
  return std::make_unique<ScopedObject>(
      dst.dc(), st.nullBrush ? GetStockObject(NULL_BRUSH) : HGDIOBJ(CreateSolidBrush(st.brush)));
}

DcState RandomState(std::mt19937& rng) {
  auto colour = [&rng] { return Rgb{gdi::FromPixel(kPalette[rng() % std::size(kPalette)]).value & 0xFFFFFF}; };
  DcState st;
  st.brush = Rgb{static_cast<uint32_t>(rng() & 0xFFFFFF)};
  st.nullBrush = rng() % 4 == 0;
  st.srcBk = colour();
  st.dstBk = colour();
  st.dstText = colour();
  return st;
}

struct Formats {
  const char* name;
  bool srcMono;
  bool dstMono;
};
constexpr Formats kFormats[] = {
    {"colour_to_colour", false, false},
    {"mono_to_mono", true, true},
    {"colour_to_mono", false, true},
    {"mono_to_colour", true, false},
};

// ---------------------------------------------------------------------------
// Conversions
// ---------------------------------------------------------------------------

TEST(BitBlt, ColourToMonoIsOneWhereSourceHasItsBackgroundColour) {
  Canvas src(4, 1);
  Canvas dst(4, 1, 1, kBlack);
  // The source's top byte is not colour: 0x7F0000FF still counts as blue.
  Write(src, Image{4, 1, false, {0x000000FF, 0x7F0000FF, 0x00FF0000, 0x000000FE}});
  SetBkColor(src.dc(), kBlue);
  SetBkColor(dst.dc(), kRed);  // the destination's colours play no part
  SetTextColor(dst.dc(), kGreen);
  ASSERT_TRUE(BitBlt(dst.dc(), 0, 0, 4, 1, src.dc(), 0, 0, SRCCOPY));
  EXPECT_EQ(Read(dst).px, (std::vector<uint32_t>{1, 1, 0, 0}));
}

TEST(BitBlt, MonoToColourTakesDestinationBackgroundAndTextColours) {
  Canvas src(4, 1, 1, kBlack);
  Canvas dst(4, 1);
  Write(src, Image{4, 1, true, {1, 0, 0, 1}});
  SetBkColor(dst.dc(), kMagenta);
  SetTextColor(dst.dc(), kGreen);
  SetBkColor(src.dc(), kRed);  // the source's colours play no part
  SetTextColor(src.dc(), kBlue);
  ASSERT_TRUE(BitBlt(dst.dc(), 0, 0, 4, 1, src.dc(), 0, 0, SRCCOPY));
  EXPECT_EQ(Read(dst).px, (std::vector<uint32_t>{0x00FF00FF, 0x0000FF00, 0x0000FF00, 0x00FF00FF}));
}

TEST(BitBlt, SameFormatCopiesWordsAndBitsExactly) {
  Canvas src(3, 1), dst(3, 1);
  // Icons keep alpha in the top byte; a copy carries it along.
  const Image colour{3, 1, false, {0x80123456, 0xFF000000, 0x00ABCDEF}};
  Write(src, colour);
  ASSERT_TRUE(BitBlt(dst.dc(), 0, 0, 3, 1, src.dc(), 0, 0, SRCCOPY));
  EXPECT_EQ(Read(dst), colour);

  Canvas monoSrc(19, 1, 1), monoDst(19, 1, 1, kBlack);
  const Image bits{19, 1, true, {1, 0, 1, 1, 0, 0, 0, 1, 1, 1, 0, 1, 0, 1, 0, 0, 1, 1, 0}};
  Write(monoSrc, bits);
  ASSERT_TRUE(BitBlt(monoDst.dc(), 0, 0, 19, 1, monoSrc.dc(), 0, 0, SRCCOPY));
  EXPECT_EQ(Read(monoDst), bits);
}

// Rows several bytes long at every bit offset of source and destination,
// so that each conversion meets whole bytes as well as ragged ends.
TEST(BitBlt, ConversionsHoldAtEveryBitOffset) {
  for (size_t f = 1; f < std::size(kFormats); ++f) {
    const Formats& fmt = kFormats[f];
    for (int offset = 0; offset < 16 * 16; ++offset) {
      const int x = offset % 16, x1 = offset / 16;
      std::mt19937 rng(static_cast<uint32_t>(offset));
      const Image srcImage = RandomImage(rng, 70, 2, fmt.srcMono, false);
      const Image dstImage = RandomImage(rng, 70, 2, fmt.dstMono, false);
      const DcState st = RandomState(rng);
      Canvas src(70, 2, fmt.srcMono ? 1 : 32), dst(70, 2, fmt.dstMono ? 1 : 32);
      Write(src, srcImage);
      Write(dst, dstImage);
      const auto brush = Apply(st, src, dst);
      const int width = 70 - std::max(x, x1) - static_cast<int>(rng() % 8);
      ASSERT_TRUE(BitBlt(dst.dc(), x, 0, width, 2, src.dc(), x1, 0, SRCCOPY));
      const Image expected = ReferenceBlit(dstImage, &srcImage, BitBltMap(x, 0, width, 2, x1, 0),
                                           OperandsFor(OperationIndex(SRCCOPY), st, fmt.dstMono));
      ASSERT_EQ(Read(dst), expected) << fmt.name << ", from column " << x1 << " to column " << x;
    }
  }
}

// The classic transparent blit: a mask from the key colour, the key cut out
// of the picture, the mask ANDed onto the scene and the picture ORed on top
// leave the picture wherever it is not the key, and the scene elsewhere.
TEST(BitBlt, MaskOperationsComposeATransparentBlit) {
  constexpr Rgb kKey = kMagenta;
  Canvas picture(4, 2), mask(4, 2, 1), scene(4, 2, 32, kGreen);
  const std::vector<std::pair<Rgb, char>> legend{{kKey, 'k'}, {kRed, 'r'}, {kBlue, 'b'}, {kGreen, 'g'}, {kBlack, '.'}};
  const char* rows[] = {"rkkb", "kbrk"};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x)
      for (const auto& [color, ch] : legend)
        if (rows[y][x] == ch) SetPixelV(picture.dc(), x, y, color);
  ASSERT_EQ(picture.Map(legend), "rkkb\nkbrk\n");

  SetBkColor(picture.dc(), kKey);
  ASSERT_TRUE(BitBlt(mask.dc(), 0, 0, 4, 2, picture.dc(), 0, 0, SRCCOPY));
  EXPECT_EQ(mask.Map({{kWhite, '1'}, {kBlack, '0'}}), "0110\n1001\n");

  // Mask 1 becomes white in both colour DCs, 0 black.
  for (HDC dc : {picture.dc(), scene.dc()}) {
    SetBkColor(dc, kWhite);
    SetTextColor(dc, kBlack);
  }
  ASSERT_TRUE(BitBlt(picture.dc(), 0, 0, 4, 2, mask.dc(), 0, 0, DSna));
  EXPECT_EQ(picture.Map(legend), "r..b\n.br.\n");
  ASSERT_TRUE(BitBlt(scene.dc(), 0, 0, 4, 2, mask.dc(), 0, 0, SRCAND));
  EXPECT_EQ(scene.Map(legend), ".gg.\ng..g\n");
  ASSERT_TRUE(BitBlt(scene.dc(), 0, 0, 4, 2, picture.dc(), 0, 0, SRCPAINT));
  EXPECT_EQ(scene.Map(legend), "rggb\ngbrg\n");
}

// ---------------------------------------------------------------------------
// Every raster operation
// ---------------------------------------------------------------------------

// All 256 operations in every pair of formats, on random bitmaps with a
// random brush (or the null brush), random DC colours and a random,
// sometimes clipped, rectangle at unaligned monochrome offsets. Case
// (format f, operation r) uses seed f * 256 + r and replays alone.
TEST(BitBlt, EveryOperationMatchesTruthTableReference) {
  for (size_t f = 0; f < std::size(kFormats); ++f) {
    const Formats& fmt = kFormats[f];
    for (int rop = 0; rop < 256; ++rop) {
      const uint32_t seed = static_cast<uint32_t>(f * 256 + rop);
      std::mt19937 rng(seed);
      const bool fullRange = !fmt.srcMono && !fmt.dstMono;
      const Image srcImage = RandomImage(rng, 21, 5, fmt.srcMono, fullRange);
      const Image dstImage = RandomImage(rng, 19, 6, fmt.dstMono, fullRange);
      const DcState st = RandomState(rng);
      const int x = static_cast<int>(rng() % 8) - 2, y = static_cast<int>(rng() % 4) - 1;
      const int x1 = static_cast<int>(rng() % 9) - 1, y1 = static_cast<int>(rng() % 3) - 1;
      const int cx = 1 + static_cast<int>(rng() % 19), cy = 1 + static_cast<int>(rng() % 6);

      Canvas src(21, 5, fmt.srcMono ? 1 : 32), dst(19, 6, fmt.dstMono ? 1 : 32);
      Write(src, srcImage);
      Write(dst, dstImage);
      const auto brush = Apply(st, src, dst);
      const auto index = static_cast<uint8_t>(rop);
      ASSERT_TRUE(BitBlt(dst.dc(), x, y, cx, cy, src.dc(), x1, y1, static_cast<DWORD>(rop) << 16));
      const Image expected = ReferenceBlit(dstImage, ReadsSource(index) ? &srcImage : nullptr,
                                           BitBltMap(x, y, cx, cy, x1, y1), OperandsFor(index, st, fmt.dstMono));
      ASSERT_EQ(Read(dst), expected) << fmt.name << ", operation 0x" << std::hex << rop << std::dec << ", seed " << seed
                                     << "; " << SaveTestPicture(dst.dc(), "rop_" + std::to_string(seed));
    }
  }
}

// ---------------------------------------------------------------------------
// StretchBlt
// ---------------------------------------------------------------------------

// Which source pixels a single row picks, written out by hand.
TEST(StretchBlt, PicksTheNearestSourcePixel) {
  static const struct {
    int srcWidth, dstWidth;
    std::vector<uint32_t> picked;  // the source column of each destination column
  } cases[] = {
      // clang-format off
      {2, 4, {0, 0, 1, 1}},
      {2, 5, {0, 0, 1, 1, 1}},
      {3, 2, {0, 2}},
      {4, 2, {1, 3}},
      {5, 3, {0, 2, 4}},
      {1, 3, {0, 0, 0}},
      {6, 1, {3}},
      // clang-format on
  };
  for (const auto& c : cases) {
    Canvas src(c.srcWidth, 1), dst(c.dstWidth, 1);
    Image columns{c.srcWidth, 1, false, {}};
    for (int x = 0; x < c.srcWidth; ++x) columns.px.push_back(static_cast<uint32_t>(x));
    Write(src, columns);
    ASSERT_TRUE(StretchBlt(dst.dc(), 0, 0, c.dstWidth, 1, src.dc(), 0, 0, c.srcWidth, 1, SRCCOPY));
    EXPECT_EQ(Read(dst).px, c.picked) << c.srcWidth << " -> " << c.dstWidth;
  }
}

// Opposite signs mirror: a negative width reaches back from its origin.
TEST(StretchBlt, OppositeSignsMirror) {
  Canvas src(3, 2), dst(3, 2);
  Write(src, Image{3, 2, false, {1, 2, 3, 4, 5, 6}});
  ASSERT_TRUE(StretchBlt(dst.dc(), 3, 0, -3, 2, src.dc(), 0, 0, 3, 2, SRCCOPY));
  EXPECT_EQ(Read(dst).px, (std::vector<uint32_t>{3, 2, 1, 6, 5, 4}));
  ASSERT_TRUE(StretchBlt(dst.dc(), 0, 0, 3, 2, src.dc(), 0, 2, 3, -2, SRCCOPY));
  EXPECT_EQ(Read(dst).px, (std::vector<uint32_t>{4, 5, 6, 1, 2, 3}));
  // Both negative is no mirror at all.
  ASSERT_TRUE(StretchBlt(dst.dc(), 3, 2, -3, -2, src.dc(), 3, 2, -3, -2, SRCCOPY));
  EXPECT_EQ(Read(dst).px, (std::vector<uint32_t>{1, 2, 3, 4, 5, 6}));
}

// Random stretches up and down, mirrored or not, partly outside either
// bitmap, in every pair of formats, against the per-pixel reference. Case n
// uses seed n.
TEST(StretchBlt, MatchesNearestNeighbourReference) {
  static constexpr DWORD kRops[] = {SRCCOPY, SRCINVERT, DSna, 0x00B80000 /* PSDPxax */, PATCOPY};
  for (uint32_t seed = 0; seed < 400; ++seed) {
    std::mt19937 rng(seed);
    const Formats& fmt = kFormats[seed % std::size(kFormats)];
    const int sw = 1 + static_cast<int>(rng() % 9), sh = 1 + static_cast<int>(rng() % 6);
    const Image srcImage = RandomImage(rng, sw, sh, fmt.srcMono, false);
    const Image dstImage = RandomImage(rng, 17, 11, fmt.dstMono, false);
    const DcState st = RandomState(rng);
    auto extent = [&rng](int range) {
      const int e = 1 + static_cast<int>(rng() % range);
      return rng() % 4 == 0 ? -e : e;
    };
    const int xd = static_cast<int>(rng() % 21) - 2, yd = static_cast<int>(rng() % 14) - 2;
    const int wd = extent(20), hd = extent(13);
    const int xs = static_cast<int>(rng() % (sw + 2)) - 1, ys = static_cast<int>(rng() % (sh + 2)) - 1;
    const int ws = extent(sw + 1), hs = extent(sh + 1);
    const DWORD rop = kRops[rng() % std::size(kRops)];

    Canvas src(sw, sh, fmt.srcMono ? 1 : 32), dst(17, 11, fmt.dstMono ? 1 : 32);
    Write(src, srcImage);
    Write(dst, dstImage);
    const auto brush = Apply(st, src, dst);
    ASSERT_TRUE(StretchBlt(dst.dc(), xd, yd, wd, hd, src.dc(), xs, ys, ws, hs, rop));
    const uint8_t index = OperationIndex(rop);
    const Image expected =
        ReferenceBlit(dstImage, ReadsSource(index) ? &srcImage : nullptr, StretchMap(xd, yd, wd, hd, xs, ys, ws, hs),
                      OperandsFor(index, st, fmt.dstMono));
    ASSERT_EQ(Read(dst), expected) << fmt.name << ", seed " << seed;
  }
}

// With equal sizes and signs a stretch is a BitBlt, pixel for pixel, clipped
// or not. Case n uses seed n.
TEST(StretchBlt, EqualSizesGiveBitBltResult) {
  for (uint32_t seed = 0; seed < 200; ++seed) {
    std::mt19937 rng(seed);
    const Formats& fmt = kFormats[seed % std::size(kFormats)];
    const Image srcImage = RandomImage(rng, 13, 7, fmt.srcMono, true);
    const Image dstImage = RandomImage(rng, 11, 9, fmt.dstMono, true);
    const DcState st = RandomState(rng);
    const int sign = rng() % 2 ? 1 : -1;
    const int w = sign * (1 + static_cast<int>(rng() % 14)), h = sign * (1 + static_cast<int>(rng() % 10));
    const int x = static_cast<int>(rng() % 15) - 2, y = static_cast<int>(rng() % 13) - 2;
    const int x1 = static_cast<int>(rng() % 17) - 2, y1 = static_cast<int>(rng() % 11) - 2;
    const auto rop = static_cast<DWORD>(rng() % 256) << 16;

    Canvas src(13, 7, fmt.srcMono ? 1 : 32), viaBitBlt(11, 9, fmt.dstMono ? 1 : 32),
        viaStretch(11, 9, fmt.dstMono ? 1 : 32);
    Write(src, srcImage);
    Write(viaBitBlt, dstImage);
    Write(viaStretch, dstImage);
    const auto brushA = Apply(st, src, viaBitBlt);
    const auto brushB = Apply(st, src, viaStretch);
    ASSERT_TRUE(BitBlt(viaBitBlt.dc(), x, y, w, h, src.dc(), x1, y1, rop));
    ASSERT_TRUE(StretchBlt(viaStretch.dc(), x, y, w, h, src.dc(), x1, y1, w, h, rop));
    ASSERT_EQ(Read(viaStretch), Read(viaBitBlt)) << fmt.name << ", seed " << seed;
  }
}

// ---------------------------------------------------------------------------
// Clipping, overlap, bad input
// ---------------------------------------------------------------------------

// Rectangles over every edge of either bitmap, negative origins and
// extents, and extents near the integer limits: only pixels where both the
// source and the destination pixel exist change (the destination alone for
// an operation without a source).
TEST(BitBlt, ClipsToBothBitmapsAtEveryEdge) {
  static const struct {
    const char* name;
    int x, y, cx, cy, x1, y1;
  } cases[] = {
      {"inside", 2, 1, 5, 3, 1, 1},
      {"dst_left", -3, 1, 6, 3, 0, 0},
      {"dst_top", 1, -2, 4, 5, 0, 0},
      {"dst_right", 7, 1, 9, 2, 0, 0},
      {"dst_bottom", 1, 4, 3, 9, 0, 0},
      {"src_left", 2, 1, 6, 3, -4, 0},
      {"src_top", 2, 1, 3, 5, 0, -3},
      {"src_right", 0, 0, 12, 3, 8, 0},
      {"src_bottom", 0, 0, 3, 12, 0, 4},
      {"negative_extents", 6, 5, -4, -3, 9, 4},
      {"negative_over_origin", 2, 2, -5, -5, 3, 3},
      {"all_outside", 20, 20, 3, 3, 0, 0},
      {"source_outside", 0, 0, 3, 3, 40, 0},
      {"huge", INT_MIN / 2, INT_MIN / 2, INT_MAX, INT_MAX, INT_MIN / 2 + 1, INT_MIN / 2},
      {"extreme", INT_MAX, INT_MIN, INT_MIN, INT_MAX, INT_MIN, INT_MAX},
  };
  static constexpr DWORD kRops[] = {SRCCOPY, 0x00E20000 /* DSPDxax */, PATINVERT};
  for (const Formats& fmt : {kFormats[0], kFormats[1]}) {
    for (const auto& c : cases) {
      for (DWORD rop : kRops) {
        std::mt19937 rng(17);
        const Image srcImage = RandomImage(rng, 11, 6, fmt.srcMono, true);
        const Image dstImage = RandomImage(rng, 10, 7, fmt.dstMono, true);
        Canvas src(11, 6, fmt.srcMono ? 1 : 32), dst(10, 7, fmt.dstMono ? 1 : 32);
        Write(src, srcImage);
        Write(dst, dstImage);
        const DcState st{Rgb{0x123456}, false, kWhite, kWhite, kBlack};
        const auto brush = Apply(st, src, dst);
        ASSERT_TRUE(BitBlt(dst.dc(), c.x, c.y, c.cx, c.cy, src.dc(), c.x1, c.y1, rop));
        const uint8_t index = OperationIndex(rop);
        const Image expected =
            ReferenceBlit(dstImage, ReadsSource(index) ? &srcImage : nullptr,
                          BitBltMap(c.x, c.y, c.cx, c.cy, c.x1, c.y1), OperandsFor(index, st, fmt.dstMono));
        EXPECT_EQ(Read(dst), expected) << fmt.name << ", " << c.name << ", rop 0x" << std::hex << rop;
      }
    }
  }
}

// A blit within one bitmap reads the source as it was before the blit, in
// every direction, as memmove does.
TEST(BitBlt, OverlappingBlitsWithinOneBitmapReadTheOriginal) {
  static constexpr DWORD kRops[] = {SRCCOPY, SRCINVERT, 0x00990000 /* DSxn */};
  for (const Formats& fmt : {kFormats[0], kFormats[1]}) {
    for (DWORD rop : kRops) {
      for (int dy = -3; dy <= 3; ++dy) {
        for (int dx = -9; dx <= 9; dx += 3) {
          std::mt19937 rng(static_cast<uint32_t>((dy + 3) * 19 + dx + 9));
          const Image original = RandomImage(rng, 20, 8, fmt.dstMono, true);
          Canvas canvas(20, 8, fmt.dstMono ? 1 : 32);
          Write(canvas, original);
          ASSERT_TRUE(BitBlt(canvas.dc(), 3 + dx, 2 + dy, 13, 5, canvas.dc(), 3, 2, rop));
          const uint8_t index = OperationIndex(rop);
          const Image expected = ReferenceBlit(original, &original, BitBltMap(3 + dx, 2 + dy, 13, 5, 3, 2),
                                               OperandsFor(index, DcState{}, fmt.dstMono));
          EXPECT_EQ(Read(canvas), expected)
              << fmt.name << ", rop 0x" << std::hex << rop << std::dec << ", shift (" << dx << ", " << dy << ")";
        }
      }
    }
  }
}

TEST(StretchBlt, OverlappingMirrorWithinOneBitmapReadsTheOriginal) {
  std::mt19937 rng(5);
  const Image original = RandomImage(rng, 9, 6, false, true);
  Canvas canvas(9, 6);
  Write(canvas, original);
  ASSERT_TRUE(StretchBlt(canvas.dc(), 9, 0, -9, 6, canvas.dc(), 0, 0, 9, 6, SRCCOPY));
  EXPECT_EQ(Read(canvas), ReferenceBlit(original, &original, StretchMap(9, 0, -9, 6, 0, 0, 9, 6),
                                        OperandsFor(OperationIndex(SRCCOPY), DcState{}, false)));
}

// Calls that cannot find both ends fail with 0 and leave the destination as
// it was; an operation without a source never looks at the source handle.
TEST(BitBlt, BadHandlesFailAndDrawNothing) {
  Canvas dst(4, 3, 32, kGreen), src(4, 3, 32, kRed);
  const HDC stale = CreateCompatibleDC(HDC{});
  DeleteDC(stale);
  const HDC notADc{GetStockObject(WHITE_BRUSH).value};
  static const struct {
    const char* name;
    int dst, src;  // 0 the real DC, 1 null, 2 deleted, 3 another kind of object
    DWORD rop;
    BOOL result;
  } cases[] = {
      {"null_dst", 1, 0, SRCCOPY, 0},
      {"stale_dst", 2, 0, SRCCOPY, 0},
      {"brush_as_dst", 3, 0, SRCCOPY, 0},
      {"null_src", 0, 1, SRCCOPY, 0},
      {"stale_src", 0, 2, SRCAND, 0},
      {"brush_as_src", 0, 3, DSna, 0},
      {"null_dst_patcopy", 1, 1, PATCOPY, 0},
      {"patcopy_null_src", 0, 1, PATCOPY, 1},
      {"blackness_stale_src", 0, 2, BLACKNESS, 1},
  };
  for (const auto& c : cases) {
    auto pick = [&](int which, HDC real) {
      return which == 0 ? real : which == 1 ? HDC{} : which == 2 ? stale : notADc;
    };
    const HDC d = pick(c.dst, dst.dc()), s = pick(c.src, src.dc());
    for (bool stretch : {false, true}) {
      dst.Clear(kGreen);
      const BOOL result =
          stretch ? StretchBlt(d, 0, 0, 4, 3, s, 0, 0, 2, 2, c.rop) : BitBlt(d, 0, 0, 4, 3, s, 0, 0, c.rop);
      EXPECT_EQ(result, c.result) << c.name << (stretch ? " (StretchBlt)" : " (BitBlt)");
      if (!c.result) {
        EXPECT_EQ(dst.Map({{kGreen, 'g'}}), "gggg\ngggg\ngggg\n") << c.name;
      }
    }
  }
  // A stretch from an empty source rectangle has nothing to pick from.
  dst.Clear(kGreen);
  EXPECT_EQ(StretchBlt(dst.dc(), 0, 0, 4, 3, src.dc(), 0, 0, 0, 2, SRCCOPY), 0);
  EXPECT_EQ(dst.Map({{kGreen, 'g'}}), "gggg\ngggg\ngggg\n");
}

}  // namespace
}  // namespace sf::test
