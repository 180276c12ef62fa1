// Painting glyph coverage into bitmaps.
//
// Text paints only where its glyphs cover the pixel: each colour channel
// moves from the destination d towards the text colour c by the coverage a,
// d + (c - d) * a / 255 rounded to the nearest integer (255 is odd, so there
// is never a half to break). A monochrome bitmap takes the text colour's bit
// wherever the coverage is at least half. The underline and strikeout are
// solid rectangles of full coverage.
#include <algorithm>

#include "platform/gdi/font_face.h"
#include "platform/gdi/raster/raster.h"

namespace sf::gdi {

namespace {

constexpr uint32_t kHalfCoverage = 128;

// A box in 64-bit coordinates, so that a glyph placed near the ends of the
// 32-bit range cannot overflow before it is clipped.
struct Box {
  int64_t left, top, right, bottom;
};

Box Clipped(Box b, const Rect& clip) {
  return {std::max<int64_t>(b.left, clip.left), std::max<int64_t>(b.top, clip.top),
          std::min<int64_t>(b.right, clip.right), std::min<int64_t>(b.bottom, clip.bottom)};
}

constexpr uint32_t BlendChannel(uint32_t d, uint32_t c, uint32_t a) {
  const int32_t t = (static_cast<int32_t>(c) - static_cast<int32_t>(d)) * static_cast<int32_t>(a);
  const int32_t step = t >= 0 ? (t + 127) / 255 : -((-t + 127) / 255);
  return static_cast<uint32_t>(static_cast<int32_t>(d) + step);
}

// The pixel word d covered by the colour pixel word c to the extent a; the
// top byte of d is carried along.
constexpr uint32_t BlendPixel(uint32_t d, uint32_t c, uint32_t a) {
  uint32_t out = d & 0xFF000000u;
  for (int shift : {0, 8, 16}) out |= BlendChannel((d >> shift) & 0xFF, (c >> shift) & 0xFF, a) << shift;
  return out;
}
static_assert(BlendPixel(0x00FFFFFF, 0x00000000, 255) == 0x00000000);
static_assert(BlendPixel(0x12345678, 0x00FFFFFF, 0) == 0x12345678);

// Paints coverage (rows of width bytes; null for full coverage everywhere)
// whose top-left pixel lands at (x, y).
void PaintCoverage(const DcText& text, const Rect& clip, int64_t x, int64_t y, int32_t width, int32_t rows,
                   const uint8_t* coverage) {
  Bitmap& bitmap = *text.surface;
  const Rgb color = text.color;
  const Box box = Clipped(Clipped({x, y, x + width, y + rows}, clip), text.drawable);
  if (box.right <= box.left || box.bottom <= box.top) return;
  const uint32_t pixel = ToPixel(color);
  const bool bit = ToMonoBit(color);
  for (int64_t py = box.top; py < box.bottom; ++py) {
    const uint8_t* src = coverage ? coverage + (py - y) * width : nullptr;
    const auto row = static_cast<int32_t>(py);
    for (int64_t px = box.left; px < box.right; ++px) {
      const uint32_t a = src ? src[px - x] : 255;
      if (a == 0) continue;
      const auto col = static_cast<int32_t>(px);
      if (bitmap.IsMono()) {
        if (a >= kHalfCoverage) bitmap.SetMonoBit(col, row, bit);
      } else {
        uint32_t& d = bitmap.Row(row)[col];
        d = BlendPixel(d, pixel, a);
      }
    }
  }
}

void PaintBar(const DcText& text, const Rect& clip, int64_t left, int64_t top, int32_t width, int32_t rows) {
  if (width > 0) PaintCoverage(text, clip, left, top, width, rows, nullptr);
}

}  // namespace

std::optional<DcText> TextStateOf(HDC hdc) {
  DeviceContext* dc = FindDC(hdc);
  if (!dc) return std::nullopt;
  Font* font = FindFont(dc->font);
  if (!font) font = FindFont(HFONT{GetStockObject(DEFAULT_GUI_FONT)});
  if (!font) return std::nullopt;
  DcText text;
  text.face = &RealizeFont(*font);
  text.surface = SurfaceOf(*dc);
  if (text.surface) text.drawable = DrawableBox(*dc, *text.surface);
  text.color = dc->textColor;
  text.underline = font->underline;
  text.strikeOut = font->strikeOut;
  return text;
}

int32_t PlaceRun(FontFace& face, std::string_view bytes, std::vector<PlacedChar>* placed) {
  int32_t pen = 0;
  for (char c : bytes) {
    const auto byte = static_cast<uint8_t>(c);
    if (placed) placed->push_back({byte, pen, false});
    pen = std::clamp(pen + face.Advance(byte), 0, kMaxTextExtent);
  }
  return pen;
}

void PaintTextLine(const DcText& text, const Rect& clip, int32_t x, int32_t top, std::span<const PlacedChar> chars,
                   int32_t width) {
  if (!text.surface) return;
  FontFace& face = *text.face;
  const FaceMetrics& m = face.Metrics();
  const int64_t baseline = int64_t{top} + m.ascent;
  for (const PlacedChar& c : chars) {
    const Glyph& g = face.GlyphFor(c.byte);
    PaintCoverage(text, clip, int64_t{x} + c.x + g.left, baseline - g.top, g.width, g.rows, g.coverage.data());
  }
  const int64_t underlineTop = int64_t{top} + m.underlineTop;
  if (text.underline) PaintBar(text, clip, x, underlineTop, width, m.underlineThickness);
  if (text.strikeOut) PaintBar(text, clip, x, int64_t{top} + m.strikeOutTop, width, m.strikeOutThickness);
  for (const PlacedChar& c : chars)
    if (c.underline) PaintBar(text, clip, int64_t{x} + c.x, underlineTop, face.Advance(c.byte), m.underlineThickness);
}

}  // namespace sf::gdi
