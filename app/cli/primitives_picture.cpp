#include "app/cli/primitives_picture.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/gdi/font.h"
#include "platform/user/user.h"
#include "platform/user/user_owners.h"

namespace sf::app {

namespace {

constexpr int kPanelWidth = 160;
constexpr int kPanelHeight = 200;
constexpr int kColumns = 4;
constexpr int kGap = 4;  // the button-face margin around each panel's frame
constexpr int kTitleHeight = 16;

constexpr Rgb kBlack{0x000000};
constexpr Rgb kWhite{0xFFFFFF};
constexpr Rgb kYellow{0x00FFFF};
constexpr Rgb kNavy{0x800000};

// Saturated colours that tell neighbouring lines and shapes apart.
constexpr std::array<Rgb, 8> kPalette = {Rgb{0x0000C0}, Rgb{0x0080FF}, Rgb{0x00A000}, Rgb{0x808000},
                                         Rgb{0xC00000}, Rgb{0x800080}, Rgb{0x008080}, Rgb{0x404040}};

constexpr Rgb PaletteColor(size_t i) { return kPalette[i % kPalette.size()]; }

// A rectangle given relative to a panel's area.
Rect Within(const Rect& area, int left, int top, int right, int bottom) {
  return {area.left + left, area.top + top, area.left + right, area.top + bottom};
}

// The system's default face at 8.25 points, the size of dialog text.
OwnedFont MakeFont(LONG weight, bool italic = false, bool underline = false) {
  LOGFONTA font;
  font.lfHeight = FontHeightFromPoints(8.25);
  font.lfWeight = weight;
  font.lfItalic = italic ? 1 : 0;
  font.lfUnderline = underline ? 1 : 0;
  std::copy_n("MS Sans Serif", 14, font.lfFaceName);
  return OwnedFont(CreateFontIndirectA(&font));
}

void Fill(HDC dc, const Rect& rect, Rgb color) {
  const OwnedBrush brush(CreateSolidBrush(color));
  FillRect(dc, &rect, brush.get());
}

// ---------------------------------------------------------------------------
// Lines
// ---------------------------------------------------------------------------

// Sixteen directions from the centre: the axes and diagonals, where the
// octants meet, and one steep or shallow line inside each octant.
constexpr std::array<Point, 16> kStar = {{{70, 0},
                                          {70, 29},
                                          {70, 70},
                                          {29, 70},
                                          {0, 70},
                                          {-29, 70},
                                          {-70, 70},
                                          {-70, 29},
                                          {-70, 0},
                                          {-70, -29},
                                          {-70, -70},
                                          {-29, -70},
                                          {0, -70},
                                          {29, -70},
                                          {70, -70},
                                          {70, -29}}};

void PaintLines(HDC dc, const Rect& area) {
  const Point centre{area.left + 75, area.top + 87};
  for (size_t i = 0; i < kStar.size(); ++i) {
    const SelectedPen pen(dc, PaletteColor(i));
    MoveToEx(dc, centre.x, centre.y, nullptr);
    LineTo(dc, centre.x + kStar[i].x, centre.y + kStar[i].y);
  }
}

// ---------------------------------------------------------------------------
// Rectangles and ellipses
// ---------------------------------------------------------------------------

using ShapeCall = BOOL (*)(HDC, int, int, int, int);

void Shape(HDC dc, ShapeCall shape, const Rect& box) { shape(dc, box.left, box.top, box.right, box.bottom); }

// Nested outlines with the null brush, solid fills with and without an
// outline, a box given right-to-left, and a box one pixel wide.
void PaintShapes(HDC dc, const Rect& area, ShapeCall shape) {
  {
    const ScopedSelect hollow(dc, GetStockObject(NULL_BRUSH));
    for (int i = 0; i < 4; ++i) {
      const SelectedPen pen(dc, PaletteColor(static_cast<size_t>(i)));
      Shape(dc, shape, Within(area, 8 + 7 * i, 8 + 7 * i, 72 - 7 * i, 72 - 7 * i));
    }
  }
  const SelectedPen outline(dc, kBlack);
  {
    const SelectedBrush brush(dc, PaletteColor(1));
    Shape(dc, shape, Within(area, 80, 8, 142, 72));
  }
  {
    const SelectedBrush brush(dc, kYellow);
    Shape(dc, shape, Within(area, 142, 112, 80, 84));
  }
  {
    const SelectedPen noOutline(dc, kBlack, PS_NULL);
    const SelectedBrush brush(dc, PaletteColor(2));
    Shape(dc, shape, Within(area, 8, 84, 72, 120));
  }
  const SelectedBrush brush(dc, PaletteColor(4));
  Shape(dc, shape, Within(area, 8, 128, 142, 144));
  Shape(dc, shape, Within(area, 8, 152, 9, 168));
  // Boxes of 1 to 10 pixels show how the smallest shapes come out.
  for (int size = 1, x = 16; size <= 10; x += size + 4, ++size)
    Shape(dc, shape, Within(area, x, 152, x + size, 152 + size));
}

void PaintRectangles(HDC dc, const Rect& area) { PaintShapes(dc, area, Rectangle); }
void PaintEllipses(HDC dc, const Rect& area) { PaintShapes(dc, area, Ellipse); }

// ---------------------------------------------------------------------------
// Transparent blit
// ---------------------------------------------------------------------------

// A yellow disc with a blue square on the key colour.
void PaintSprite(HDC dc) {
  Fill(dc, {0, 0, kSpriteSize, kSpriteSize}, kSpriteKey);
  const SelectedPen outline(dc, kBlack);
  {
    const SelectedBrush brush(dc, kYellow);
    Ellipse(dc, 4, 4, kSpriteSize - 4, kSpriteSize - 4);
  }
  const SelectedBrush brush(dc, PaletteColor(4));
  Rectangle(dc, 16, 16, 32, 32);
}

void PaintStripes(HDC dc, const Rect& rect) {
  constexpr int kStripe = 8;
  for (int x = rect.left; x < rect.right; x += kStripe) {
    const bool even = (x - rect.left) / kStripe % 2 == 0;
    Fill(dc, {x, rect.top, std::min(x + kStripe, rect.right), rect.bottom}, Rgb{even ? 0x80FF80u : 0xFFC080u});
  }
}

// Leaves out the sprite's key colour the classic way: a monochrome mask
// (1 where the sprite has the key colour) blacks the key out of a copy of
// the sprite (DSna), cuts the sprite's shape out of the destination (SRCAND)
// and the blacked-out copy is ORed into the hole (SRCPAINT).
void PaintTransparentBlit(HDC dc, const Rect& area) {
  const MemoryCanvas sprite(kSpriteSize, kSpriteSize);
  PaintSprite(sprite.dc());
  const MemoryCanvas mask(kSpriteSize, kSpriteSize, 1);
  SetBkColor(sprite.dc(), kSpriteKey);
  BitBlt(mask.dc(), 0, 0, kSpriteSize, kSpriteSize, sprite.dc(), 0, 0, SRCCOPY);
  const MemoryCanvas cut(kSpriteSize, kSpriteSize);
  BitBlt(cut.dc(), 0, 0, kSpriteSize, kSpriteSize, sprite.dc(), 0, 0, SRCCOPY);
  SetBkColor(cut.dc(), kWhite);
  SetTextColor(cut.dc(), kBlack);
  BitBlt(cut.dc(), 0, 0, kSpriteSize, kSpriteSize, mask.dc(), 0, 0, DSna);

  // The sprite and its mask as they are, then the sprite over the stripes.
  const Rgb oldBk = SetBkColor(dc, kWhite);
  const Rgb oldText = SetTextColor(dc, kBlack);
  BitBlt(dc, area.left + 12, area.top + 12, kSpriteSize, kSpriteSize, sprite.dc(), 0, 0, SRCCOPY);
  BitBlt(dc, area.left + 84, area.top + 12, kSpriteSize, kSpriteSize, mask.dc(), 0, 0, SRCCOPY);
  {
    // The mask's white is the key: a grey frame shows where it ends.
    const SelectedPen grey(dc, Rgb{0x808080});
    const ScopedSelect hollow(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, area.left + 83, area.top + 11, area.left + 85 + kSpriteSize, area.top + 13 + kSpriteSize);
  }
  PaintStripes(dc, Within(area, 4, 72, 146, 170));
  for (const Point at : {kSpriteComposite, Point{86, 112}}) {
    BitBlt(dc, area.left + at.x, area.top + at.y, kSpriteSize, kSpriteSize, mask.dc(), 0, 0, SRCAND);
    BitBlt(dc, area.left + at.x, area.top + at.y, kSpriteSize, kSpriteSize, cut.dc(), 0, 0, SRCPAINT);
  }
  SetTextColor(dc, oldText);
  SetBkColor(dc, oldBk);
}

// ---------------------------------------------------------------------------
// StretchBlt
// ---------------------------------------------------------------------------

void PaintTiles(HDC dc, int size) {
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) SetPixelV(dc, x, y, PaletteColor(static_cast<size_t>(x ^ y)));
}

void PaintRings(HDC dc, int size) {
  const ScopedSelect noOutline(dc, GetStockObject(NULL_PEN));
  for (int i = 0; 2 * i < size; i += 4) {
    const SelectedBrush brush(dc, i / 4 % 2 ? kWhite : PaletteColor(static_cast<size_t>(i / 8)));
    Ellipse(dc, i, i, size - i, size - i);
  }
}

// An 8 x 8 tile pattern scaled up eight times, and a 64 x 64 picture of
// rings scaled down by two and by four and squeezed into a strip.
void PaintStretch(HDC dc, const Rect& area) {
  constexpr int kSmall = 8;
  constexpr int kLarge = 64;
  const MemoryCanvas tiles(kSmall, kSmall);
  PaintTiles(tiles.dc(), kSmall);
  BitBlt(dc, area.left + 8, area.top + 8, kSmall, kSmall, tiles.dc(), 0, 0, SRCCOPY);
  StretchBlt(dc, area.left + 24, area.top + 8, kLarge, kLarge, tiles.dc(), 0, 0, kSmall, kSmall, SRCCOPY);

  const MemoryCanvas rings(kLarge, kLarge);
  Fill(rings.dc(), {0, 0, kLarge, kLarge}, kWhite);
  PaintRings(rings.dc(), kLarge);
  BitBlt(dc, area.left + 8, area.top + 84, kLarge, kLarge, rings.dc(), 0, 0, SRCCOPY);
  StretchBlt(dc, area.left + 80, area.top + 84, kLarge / 2, kLarge / 2, rings.dc(), 0, 0, kLarge, kLarge, SRCCOPY);
  StretchBlt(dc, area.left + 120, area.top + 84, kLarge / 4, kLarge / 4, rings.dc(), 0, 0, kLarge, kLarge, SRCCOPY);
  StretchBlt(dc, area.left + 8, area.top + 156, 134, 12, rings.dc(), 0, 0, kLarge, kLarge, SRCCOPY);
}

// ---------------------------------------------------------------------------
// FillRect
// ---------------------------------------------------------------------------

// The system colours of a 3D face, filled through the COLOR_* + 1 brushes.
constexpr std::array kSwatches = {COLOR_BTNFACE,       COLOR_BTNSHADOW,       COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW,
                                  COLOR_3DLIGHT,       COLOR_WINDOW,          COLOR_WINDOWTEXT,   COLOR_HIGHLIGHT,
                                  COLOR_ACTIVECAPTION, COLOR_INACTIVECAPTION, COLOR_INFOBK,       COLOR_APPWORKSPACE};

void PaintFill(HDC dc, const Rect& area) {
  const ScopedSelect hollow(dc, GetStockObject(NULL_BRUSH));
  for (size_t i = 0; i < kSwatches.size(); ++i) {
    const int left = 6 + static_cast<int>(i % 3) * 48;
    const int top = 6 + static_cast<int>(i / 3) * 30;
    const Rect swatch = Within(area, left, top, left + 44, top + 24);
    FillRect(dc, &swatch, HBRUSH{static_cast<uint32_t>(kSwatches[i] + 1)});
    Rectangle(dc, swatch.left - 1, swatch.top - 1, swatch.right + 1, swatch.bottom + 1);
  }
  for (size_t i = 0; i < kPalette.size(); ++i) {
    const int left = 6 + static_cast<int>(i) * 18;
    Fill(dc, Within(area, left, 128, left + 16, 168), PaletteColor(i));
  }
}

// ---------------------------------------------------------------------------
// DrawIcon
// ---------------------------------------------------------------------------

constexpr int kIconSize = 32;

// A colour ramp inside a diamond, the rest transparent through the AND mask.
// Pixels are in GDI's memory layout, 0x00RRGGBB.
void BuildMaskedIcon(std::vector<uint32_t>& color, std::vector<uint8_t>& mask) {
  constexpr int kMaskStride = kIconSize / 8;
  for (int y = 0; y < kIconSize; ++y)
    for (int x = 0; x < kIconSize; ++x) {
      const bool inside = std::abs(2 * x - 31) + std::abs(2 * y - 31) <= 30;
      const uint32_t ramp = static_cast<uint32_t>(x * 8) << 16 | static_cast<uint32_t>(y * 8) << 8 | 0x80;
      color[static_cast<size_t>(y) * kIconSize + static_cast<size_t>(x)] = inside ? ramp : 0;
      if (!inside)
        mask[static_cast<size_t>(y) * kMaskStride + static_cast<size_t>(x / 8)] |=
            static_cast<uint8_t>(0x80 >> (x % 8));
    }
}

// An orange disc whose alpha falls from opaque at the centre to clear at
// the rim; the mask is ignored for an icon with alpha.
void BuildAlphaIcon(std::vector<uint32_t>& color) {
  constexpr int kRadiusSquared = 31 * 31;  // in half pixels
  for (int y = 0; y < kIconSize; ++y)
    for (int x = 0; x < kIconSize; ++x) {
      const int d = (2 * x - 31) * (2 * x - 31) + (2 * y - 31) * (2 * y - 31);
      const uint32_t alpha = d >= kRadiusSquared ? 0 : static_cast<uint32_t>(255 - 255 * d / kRadiusSquared);
      color[static_cast<size_t>(y) * kIconSize + static_cast<size_t>(x)] = alpha << 24 | 0xFF8000;
    }
}

OwnedIcon MakeIcon(bool withAlpha) {
  std::vector<uint32_t> color(size_t{kIconSize} * kIconSize);
  std::vector<uint8_t> mask(size_t{kIconSize} * kIconSize / 8);
  if (withAlpha)
    BuildAlphaIcon(color);
  else
    BuildMaskedIcon(color, mask);
  const OwnedBitmap colorBitmap(CreateBitmap(kIconSize, kIconSize, 1, 32, color.data()));
  const OwnedBitmap maskBitmap(CreateBitmap(kIconSize, kIconSize, 1, 1, mask.data()));
  ICONINFO info;
  info.hbmColor = colorBitmap.get();
  info.hbmMask = maskBitmap.get();
  return OwnedIcon(CreateIconIndirect(&info));
}

// Both icons over a checkerboard and over a dark strip.
void PaintIcons(HDC dc, const Rect& area) {
  constexpr int kCheck = 8;
  for (int y = area.top; y < area.top + 96; y += kCheck)
    for (int x = area.left; x < area.right; x += kCheck) {
      const bool dark = ((x - area.left) / kCheck + (y - area.top) / kCheck) % 2 != 0;
      Fill(dc, {x, y, std::min(x + kCheck, area.right), y + kCheck}, Rgb{dark ? 0xA0A0A0u : 0xFFFFFFu});
    }
  Fill(dc, Within(area, 0, 104, 150, 160), kNavy);
  const OwnedIcon masked = MakeIcon(false);
  const OwnedIcon alpha = MakeIcon(true);
  for (const int y : {12, 52, 116}) {
    DrawIcon(dc, area.left + 20, area.top + y, masked.get());
    DrawIcon(dc, area.left + 90, area.top + y, alpha.get());
  }
}

// ---------------------------------------------------------------------------
// Pixels and text
// ---------------------------------------------------------------------------

// A colour ramp set pixel by pixel, and below it the same ramp read back
// with GetPixel and written upside down.
void PaintPixels(HDC dc, const Rect& area) {
  constexpr int kRampWidth = 128;
  constexpr int kRampHeight = 40;
  const int left = area.left + 11;
  const int top = area.top + 8;
  for (int y = 0; y < kRampHeight; ++y)
    for (int x = 0; x < kRampWidth; ++x)
      SetPixelV(dc, left + x, top + y,
                Rgb::FromChannels(static_cast<uint32_t>(2 * x), static_cast<uint32_t>(6 * y), 0x80));
  const int mirrorTop = top + kRampHeight + 4;
  for (int y = 0; y < kRampHeight; ++y)
    for (int x = 0; x < kRampWidth; ++x)
      SetPixelV(dc, left + x, mirrorTop + kRampHeight - 1 - y, GetPixel(dc, left + x, top + y));
}

struct TextSample {
  const char* text;
  LONG weight;
  bool italic;
  bool underline;
  Rgb color;
};

// "&u" underlines its letter (the prefix rule); "&&" draws one ampersand.
constexpr std::array<TextSample, 4> kTextSamples = {{
    {"Regular 8.25 pt", FW_NORMAL, false, false, kBlack},
    {"Bold && blue", FW_BOLD, false, false, PaletteColor(4)},
    {"Italic, &underlined key", FW_NORMAL, true, false, kBlack},
    {"Underlined font", FW_NORMAL, false, true, PaletteColor(0)},
}};

void PaintPixelsAndText(HDC dc, const Rect& area) {
  PaintPixels(dc, area);
  for (size_t i = 0; i < kTextSamples.size(); ++i) {
    const TextSample& sample = kTextSamples[i];
    const OwnedFont font = MakeFont(sample.weight, sample.italic, sample.underline);
    const ScopedSelect select(dc, font.get());
    const Rgb oldText = SetTextColor(dc, sample.color);
    const int top = 96 + 18 * static_cast<int>(i);
    Rect line = Within(area, 11, top, 139, top + 18);
    DrawTextA(dc, sample.text, -1, &line, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    SetTextColor(dc, oldText);
  }
}

// ---------------------------------------------------------------------------
// The picture
// ---------------------------------------------------------------------------

struct PanelInfo {
  const char* title;
  void (*paint)(HDC, const Rect&);
};

constexpr std::array<PanelInfo, kPrimitivesPanelCount> kPanels = {{
    {"LineTo", PaintLines},
    {"Rectangle", PaintRectangles},
    {"Ellipse", PaintEllipses},
    {"Transparent BitBlt", PaintTransparentBlit},
    {"StretchBlt", PaintStretch},
    {"FillRect", PaintFill},
    {"DrawIcon", PaintIcons},
    {"SetPixelV, DrawTextA", PaintPixelsAndText},
}};

Rect PanelCell(PrimitivesPanel panel) {
  const int index = static_cast<int>(panel);
  const int left = index % kColumns * kPanelWidth;
  const int top = index / kColumns * kPanelHeight;
  return {left, top, left + kPanelWidth, top + kPanelHeight};
}

// A black frame around a white face, with the title in a caption-coloured
// strip. The caption's font is selected into dc by the caller.
void PaintFrame(HDC dc, PrimitivesPanel panel) {
  const Rect cell = PanelCell(panel);
  {
    const SelectedPen pen(dc, kBlack);
    const ScopedSelect brush(dc, GetStockObject(WHITE_BRUSH));
    Rectangle(dc, cell.left + kGap, cell.top + kGap, cell.right - kGap, cell.bottom - kGap);
  }
  const Rect title{cell.left + kGap + 1, cell.top + kGap + 1, cell.right - kGap - 1,
                   cell.top + kGap + 1 + kTitleHeight};
  FillRect(dc, &title, HBRUSH{COLOR_ACTIVECAPTION + 1});
  Rect text{title.left + 4, title.top, title.right - 4, title.bottom};
  const Rgb oldText = SetTextColor(dc, GetSysColor(COLOR_CAPTIONTEXT));
  DrawTextA(dc, kPanels[static_cast<size_t>(panel)].title, -1, &text,
            DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SetTextColor(dc, oldText);
}

}  // namespace

Rect PrimitivesPanelArea(PrimitivesPanel panel) {
  const Rect cell = PanelCell(panel);
  return {cell.left + kGap + 1, cell.top + kGap + 2 + kTitleHeight, cell.right - kGap - 1, cell.bottom - kGap - 1};
}

void PaintPrimitives(HDC dc) {
  Fill(dc, {0, 0, kPrimitivesWidth, kPrimitivesHeight}, GetSysColor(COLOR_BTNFACE));
  const OwnedFont captionFont = MakeFont(FW_BOLD);
  for (size_t i = 0; i < kPanels.size(); ++i) {
    const auto panel = static_cast<PrimitivesPanel>(i);
    {
      const ScopedSelect select(dc, captionFont.get());
      PaintFrame(dc, panel);
    }
    kPanels[i].paint(dc, PrimitivesPanelArea(panel));
  }
}

}  // namespace sf::app
