#include "tests/app/acceptance_support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>

#include "app/cli/command.h"
#include "platform/base/numerics.h"
#include "platform/gdi/gdi_owners.h"
#include "platform/gdi/png_writer.h"
#include "platform/ole/font_object.h"
#include "platform/user/user.h"
#include "tests/app/bmp_file.h"

namespace sf::app::acceptance {

// ---------------------------------------------------------------------------
// Running the host
// ---------------------------------------------------------------------------

HostResult Host(std::vector<std::string> args) { return RunHostCommand(std::move(args)); }

HostResult Panel(std::vector<std::string> args) {
  args.insert(args.begin(), "panel");
  return Host(std::move(args));
}

std::filesystem::path Folder(const std::string& name) { return TestFolder("acceptance", name); }

// ---------------------------------------------------------------------------
// Pictures
// ---------------------------------------------------------------------------

std::string Hex(Rgb color) {
  // The value is 0x00BBGGRR, so the blue digits come first: pure red prints as 0x0000FF. %06X is
  // only a minimum width, and the buffer has room for all eight digits of a 32-bit value.
  char text[16];
  std::snprintf(text, sizeof text, "0x%06X", color.value);
  return text;
}

std::optional<Image> ReadPng(const std::filesystem::path& path) {
  // The qualifier matters: a plain ReadPng here would name this function itself.
  const std::optional<PngPixels> png = app::ReadPng(path);
  if (!png) return std::nullopt;
  // `saved` keeps its default of true, so a mismatch never writes over a picture that came from a
  // file.
  Image image{static_cast<int32_t>(png->width), static_cast<int32_t>(png->height), {}, {}, path.string()};
  const std::vector<uint8_t>& rgba = png->rgba;
  for (size_t i = 0; i < rgba.size(); i += 4) {
    image.colors.push_back(Rgb::FromChannels(rgba[i], rgba[i + 1], rgba[i + 2]));
    image.alpha.push_back(rgba[i + 3]);
  }
  return image;
}

Image PanelImage(const std::filesystem::path& folder, const std::string& name, std::vector<std::string> args,
                 HostResult* result) {
  const std::filesystem::path png = folder / (name + ".png");
  // The output option goes after the caller's own arguments.
  args.insert(args.end(), {"-o", png.string()});
  const HostResult r = Panel(args);
  EXPECT_EQ(r.status, kExitOk) << name << ": " << r.err;
  EXPECT_EQ(r.err, "") << name;
  // Copied before the picture is read, so the caller has the status and the output even when no
  // PNG can be read.
  if (result) *result = r;
  std::optional<Image> image = ReadPng(png);
  if (!image) {
    ADD_FAILURE() << name << ": no picture at " << png;
    return {};
  }
  return *image;
}

Image CanvasImage(const MemoryCanvas& canvas, int32_t width, int32_t height, const std::filesystem::path& path) {
  std::vector<uint32_t> words(static_cast<size_t>(width) * height);
  const auto bytes = static_cast<LONG>(words.size() * sizeof(uint32_t));
  // The count must match exactly, so width and height have to be those of the canvas's 32-bit
  // bitmap; 82 x 34 gives 11152 bytes.
  EXPECT_EQ(GetBitmapBits(canvas.bitmap(), bytes, words.data()), bytes);
  Image image{width, height, {}, std::vector<uint8_t>(words.size(), 255), path.string(), false};
  // Device words are 0x00RRGGBB.
  for (const uint32_t w : words) image.colors.push_back(Rgb::FromChannels(w >> 16, w >> 8, w));
  return image;
}

namespace {

// Writes a reference drawn here, so that a person can hold it against the
// picture of the run.
void SaveReference(const Image& image) {
  std::vector<uint32_t> words;
  // Packs the channels back into the 0x00RRGGBB words that CanvasImage unpacks.
  for (const Rgb c : image.colors) words.push_back(c.Red() << 16 | c.Green() << 8 | c.Blue());
  const OwnedBitmap bitmap(CreateBitmap(image.width, image.height, 1, 32, words.data()));
  EXPECT_TRUE(bitmap && WritePng(image.source, bitmap.get(), image.alpha.data())) << image.source;
}

}  // namespace

::testing::AssertionResult SameImage(const Image& expected, const Image& actual) {
  // Sizes come first because the loops below use the expected size to index both images. Two empty
  // images count as the same.
  if (expected.width != actual.width || expected.height != actual.height)
    return ::testing::AssertionFailure() << actual.source << " is " << actual.width << " x " << actual.height
                                         << ", expected " << expected.width << " x " << expected.height;
  int differences = 0;
  std::ostringstream list;
  for (int32_t y = 0; y < expected.height; ++y)
    for (int32_t x = 0; x < expected.width; ++x) {
      // Alpha has to match at every pixel; only where both are 0 may the colours differ.
      const bool sameAlpha = expected.AlphaAt(x, y) == actual.AlphaAt(x, y);
      // The colour under a see-through pixel is nobody's business.
      const bool sameColor = expected.At(x, y) == actual.At(x, y) || (sameAlpha && actual.AlphaAt(x, y) == 0);
      // The increment runs only for a pixel that differs. The total therefore counts them all,
      // while the seventh and later ones are left out of the list.
      if ((sameAlpha && sameColor) || ++differences > 6) continue;
      list << "\n  pixel (" << x << ", " << y << "): expected " << Hex(expected.At(x, y)) << " alpha "
           << int{expected.AlphaAt(x, y)} << ", got " << Hex(actual.At(x, y)) << " alpha " << int{actual.AlphaAt(x, y)};
    }
  if (differences == 0) return ::testing::AssertionSuccess();
  // Only a canvas reference has a source that is a path to write to; an image derived from a PNG
  // may carry a plain description there.
  if (!expected.saved) SaveReference(expected);
  return ::testing::AssertionFailure() << differences << " pixels differ between " << expected.source << " and "
                                       << actual.source << ":" << list.str();
}

Rgb Shade(Rgb c, int32_t amount) {
  const auto channel = [&](uint32_t v) {
    // The sum is signed so that a negative amount stops at 0 instead of wrapping: 0xC0 - 160 gives
    // 0x20, and 0xC0 + 96 = 288 gives 0xFF.
    return static_cast<uint32_t>(std::clamp<int32_t>(int32_t(v) + amount, 0, 255));
  };
  return Rgb::FromChannels(channel(c.Red()), channel(c.Green()), channel(c.Blue()));
}

void Fill(HDC dc, int32_t width, int32_t height, Rgb color) {
  const OwnedBrush brush(CreateSolidBrush(color));
  // FillRect leaves out the right and bottom edges, so these bounds cover exactly width x height
  // pixels.
  const RECT all{0, 0, width, height};
  FillRect(dc, &all, brush.get());
}

void DrawRing(HDC dc, int32_t width, int32_t height, int32_t d, const RingColors& c) {
  const int32_t right = width - 1 - d;
  const int32_t bottom = height - 1 - d;
  for (int32_t x = d; x <= right; ++x) {
    // The top-right corner has its own colour, while the bottom-left one goes with the bottom row.
    SetPixelV(dc, x, d, x == right ? c.topRight : c.topLeft);
    SetPixelV(dc, x, bottom, c.bottomRight);
  }
  for (int32_t y = d + 1; y < bottom; ++y) {
    SetPixelV(dc, d, y, c.topLeft);
    SetPixelV(dc, right, y, c.bottomRight);
  }
}

void DrawEtched(HDC dc, int32_t width, int32_t height, Rgb face) {
  const Rgb dark = Shade(face, -160);
  const Rgb light = Shade(face, +96);
  // The initialiser order is top-left, bottom-right, top-right corner. On a 0xC0C0C0 face dark is
  // 0x202020 and light is 0xFFFFFF.
  DrawRing(dc, width, height, 0, {dark, light, light});
  DrawRing(dc, width, height, 1, {light, dark, dark});
}

// ---------------------------------------------------------------------------
// The caption as the panel must place and decorate it
// ---------------------------------------------------------------------------

namespace {

enum class Axis { Cushion, Centre, Far };

// Placement by alignment, from the nine-alignment table; anything else is
// centred on both axes.
struct Placement {
  Axis left;
  Axis top;
};
// The index is the alignment value itself, so the order must not change: 0 is left top, 5 right
// bottom, 7 centred both ways.
constexpr Placement kPlacements[] = {
    {Axis::Cushion, Axis::Cushion}, {Axis::Cushion, Axis::Centre}, {Axis::Cushion, Axis::Far},
    {Axis::Far, Axis::Cushion},     {Axis::Far, Axis::Centre},     {Axis::Far, Axis::Far},
    {Axis::Centre, Axis::Cushion},  {Axis::Centre, Axis::Centre},  {Axis::Centre, Axis::Far},
};

int32_t Place(Axis axis, int32_t size, int32_t extent, int32_t cushion) {
  switch (axis) {
    case Axis::Cushion: return cushion;
    // Dividing as double keeps the half for the rounding to even: a 13-pixel line on 60 rows gives
    // 23.5 and goes to 24, on 34 rows 10.5 goes to 10.
    case Axis::Centre: return RoundHalfEven((double(size) - extent) / 2);
    // The far side keeps one pixel more than the cushion: size 82, extent 50 and cushion 3 start
    // at 28, leaving 4 pixels free after the text.
    case Axis::Far: return RoundHalfEven(double(size) - extent - (cushion + 1));
  }
  return 0;
}

// The copies of each caption style, drawn before the text: offset and
// whether it is white (else the shade, the text colour plus 60).
struct CaptionCopy {
  // Used for both axes, so a copy moves diagonally: +1 is right and down, -1 left and up.
  int32_t dx = 0;
  bool white = false;
};
struct StyleCopies {
  int32_t count;
  CaptionCopy copies[2];
};
// Indexed by the caption style value. Copies are drawn in the order listed, so the second covers
// the first where they overlap.
constexpr StyleCopies kStyleCopies[] = {
    {0, {}},                         // sfcStandard
    {1, {{+1, true}}},               // sfcInsetLight
    {2, {{-1, false}, {+1, true}}},  // sfcInsetHeavy
    {1, {{-1, true}}},               // sfcRaisedLight
    {2, {{-1, true}, {+1, false}}},  // sfcRaisedHeavy
    {1, {{+1, false}}},              // sfcDropShadow
};

}  // namespace

void DrawCaptionReference(HDC dc, int32_t width, int32_t height, const CaptionLook& look) {
  const Ref<FontObject> font = MakeRef<FontObject>();
  // Declared after the font, so the selection is undone before the font object is released.
  const ScopedSelect select(dc, font->Realize());
  // Without this each text would paint its background box over the copies and the face beneath it.
  SetBkMode(dc, TRANSPARENT);
  const int count = static_cast<int>(look.text.size());
  RECT r{0, 0, width, height};
  // Only measures, shrinking r to the text's extent; it needs the font already selected.
  DrawTextA(dc, look.text.c_str(), count, &r, DT_CALCRECT);
  const int32_t w = r.right - r.left;
  const int32_t h = r.bottom - r.top;
  const bool known = look.alignment >= 0 && look.alignment < int32_t(std::size(kPlacements));
  // An alignment outside the table falls back to 7, centred on both axes.
  const Placement& p = kPlacements[known ? look.alignment : 7];
  r.left = Place(p.left, width, w, look.cushion);
  r.top = Place(p.top, height, h, look.cushion);
  r.right = r.left + w;
  r.bottom = r.top + h;
  // A style outside the table gets no copies; the check also keeps the loop from indexing past the
  // table.
  const bool styled = look.style >= 0 && look.style < int32_t(std::size(kStyleCopies));
  for (int32_t i = 0; styled && i < kStyleCopies[look.style].count; ++i) {
    const CaptionCopy& copy = kStyleCopies[look.style].copies[i];
    RECT moved{r.left + copy.dx, r.top + copy.dx, r.right + copy.dx, r.bottom + copy.dx};
    // Black text has a shade of 0x3C3C3C.
    SetTextColor(dc, copy.white ? Rgb{0xFFFFFF} : Shade(look.fore, +60));
    DrawTextA(dc, look.text.c_str(), count, &moved, DT_SINGLELINE);
  }
  // The text itself comes last, so it lies over its copies.
  SetTextColor(dc, look.fore);
  DrawTextA(dc, look.text.c_str(), count, &r, DT_SINGLELINE);
}

// ---------------------------------------------------------------------------
// Files the runs read
// ---------------------------------------------------------------------------

Rgb QuadrantPixel(int32_t x, int32_t y) {
  // The diagonal is tested first, since it crosses the first and last quadrants.
  if (x == y) return Rgb{0xFFFFFF};
  constexpr Rgb kQuadrants[] = {Rgb{0x0000FF}, Rgb{0x00A000}, Rgb{0xFF0000}, Rgb{0x00FFFF}};
  // The right half adds 1 and the lower half 2: (20, 3) picks entry 1, green, and (3, 20) entry 2,
  // blue.
  return kQuadrants[(x >= 16 ? 1 : 0) + (y >= 16 ? 2 : 0)];
}

void WriteQuadrantBmp(const std::filesystem::path& path) {
  WriteBmp24(path, 32, 32, [](int32_t x, int32_t y) {
    const Rgb c = QuadrantPixel(x, y);
    // The writer gets red in the high byte, the reverse of Rgb's own order: red 0x0000FF is passed
    // as 0xFF0000.
    return c.Red() << 16 | c.Green() << 8 | c.Blue();
  });
}

}  // namespace sf::app::acceptance
