#include "platform/runtime/form_classic_paint.h"

#include <algorithm>
#include <array>

#include "platform/user/user.h"
#include "platform/user/user_owners.h"

namespace sf::runtime {

const Edge kButtonEdge{{COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW}, {COLOR_3DLIGHT, COLOR_BTNSHADOW}};
const Edge kSunkenEdge{{COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT}, {COLOR_3DDKSHADOW, COLOR_3DLIGHT}};
const Edge kWindowEdge{{COLOR_3DLIGHT, COLOR_3DDKSHADOW}, {COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW}};

namespace {

// The DrawTextA alignment of each Alignment value.
constexpr std::array<UINT, 3> kAlignmentFormat{DT_LEFT, DT_RIGHT, DT_CENTER};

constexpr Rect Inset(const Rect& r, int32_t d) { return {r.left + d, r.top + d, r.right - d, r.bottom - d}; }

// One ring, the outermost pixels of rect. The bottom-right colour owns both
// corners where the sides meet (top-right and bottom-left), as a light
// source at the top left would shade them:
//
//   T T T T B      T: the top-left colour
//   T . . . B      B: the bottom-right colour
//   T . . . B
//   B B B B B
void DrawRing(HDC hdc, const Rect& r, const EdgeRing& ring) {
  if (r.IsEmpty()) return;
  const Rgb topLeft = GetSysColor(ring.topLeft);
  const Rgb bottomRight = GetSysColor(ring.bottomRight);
  FillSolid(hdc, {r.left, r.top, r.right - 1, r.top + 1}, topLeft);
  FillSolid(hdc, {r.left, r.top, r.left + 1, r.bottom - 1}, topLeft);
  FillSolid(hdc, {r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
  FillSolid(hdc, {r.right - 1, r.top, r.right, r.bottom}, bottomRight);
}

// The arrow glyph: a triangle seven pixels wide and four high, its point
// towards the direction, at (x, y) as the top-left of its box.
void DrawArrowGlyph(HDC hdc, int32_t x, int32_t y, ArrowDirection direction, Rgb color) {
  constexpr int32_t kRows = 4;
  for (int32_t row = 0; row < kRows; ++row) {
    // Up: the point is the top row; down: the bottom row.
    const int32_t half = direction == ArrowDirection::Up ? row : kRows - 1 - row;
    FillSolid(hdc, {x + kRows - 1 - half, y + row, x + kRows + half, y + row + 1}, color);
  }
}

// A scroll-bar arrow button: raised, with its glyph centred, or greyed
// (embossed in the highlight colour) when there is nothing to scroll.
void DrawArrowButton(HDC hdc, const Rect& rect, ArrowDirection direction, bool enabled) {
  const Rect face = DrawPushButton(hdc, rect, GetSysColor(COLOR_BTNFACE), false);
  if (face.IsEmpty()) return;
  // The glyph box is 7 x 4; centring rounds towards the top left.
  const auto x = static_cast<int32_t>(face.left + (face.Width() - 7) / 2);
  const auto y = static_cast<int32_t>(face.top + (face.Height() - 4) / 2);
  if (enabled) {
    DrawArrowGlyph(hdc, x, y, direction, GetSysColor(COLOR_BTNTEXT));
    return;
  }
  DrawArrowGlyph(hdc, x + 1, y + 1, direction, GetSysColor(COLOR_BTNHIGHLIGHT));
  DrawArrowGlyph(hdc, x, y, direction, GetSysColor(COLOR_GRAYTEXT));
}

// The track between the arrows: the classic half-tone of highlight and
// face, fixed to the pixel grid so that neighbouring tracks line up.
void DrawTrack(HDC hdc, const Rect& track) {
  const Rgb face = GetSysColor(COLOR_BTNFACE);
  const Rgb highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
  FillSolid(hdc, track, face);
  for (int32_t y = track.top; y < track.bottom; ++y)
    for (int32_t x = track.left + ((track.left + y) & 1); x < track.right; x += 2) SetPixelV(hdc, x, y, highlight);
}

}  // namespace

UINT AlignmentFormat(int16_t alignment) {
  return kAlignmentFormat[std::clamp<size_t>(static_cast<size_t>(alignment), 0, kAlignmentFormat.size() - 1)];
}

void FillSolid(HDC hdc, const Rect& rect, Rgb color) {
  if (rect.IsEmpty()) return;
  const OwnedBrush brush(CreateSolidBrush(color));
  FillRect(hdc, &rect, brush.get());
}

Rect TargetBounds(HDC hdc) {
  BITMAP info;
  const HGDIOBJ bitmap = GetCurrentObject(hdc, OBJ_BITMAP);
  if (!bitmap || GetObject(bitmap, sizeof info, &info) == 0) return {};
  return {0, 0, info.bmWidth, info.bmHeight};
}

void DrawPictureAt(HDC hdc, const Picture& picture, int32_t x, int32_t y) {
  if (const HICON icon = picture.Icon()) {
    DrawIcon(hdc, x, y, icon);
    return;
  }
  const HBITMAP bitmap = picture.Bitmap();
  if (!bitmap) return;
  const MemoryCanvas source(bitmap);
  if (!source.ok()) return;
  // A monochrome bitmap shows black and white whatever the DC's colours.
  const COLORREF text = SetTextColor(hdc, Rgb{0x000000});
  const COLORREF back = SetBkColor(hdc, Rgb{0xFFFFFF});
  BitBlt(hdc, x, y, picture.PixelWidth(), picture.PixelHeight(), source.dc(), 0, 0, SRCCOPY);
  SetBkColor(hdc, back);
  SetTextColor(hdc, text);
}

Rect DrawEdge(HDC hdc, const Rect& rect, const Edge& edge) {
  DrawRing(hdc, rect, edge.outer);
  DrawRing(hdc, Inset(rect, 1), edge.inner);
  return Inset(rect, 2);
}

Rect DrawPushButton(HDC hdc, const Rect& rect, Rgb face, bool defaultFrame) {
  Rect inside = rect;
  if (defaultFrame) {
    DrawRing(hdc, inside, {COLOR_WINDOWFRAME, COLOR_WINDOWFRAME});
    inside = Inset(inside, 1);
  }
  inside = DrawEdge(hdc, inside, kButtonEdge);
  FillSolid(hdc, inside, face);
  return inside;
}

void DrawFocusRect(HDC hdc, const Rect& rect) {
  if (rect.IsEmpty()) return;
  const Rgb ink = GetSysColor(COLOR_BTNTEXT);
  const auto dot = [&](int32_t x, int32_t y) {
    if (((x + y) & 1) == 0) SetPixelV(hdc, x, y, ink);
  };
  for (int32_t x = rect.left; x < rect.right; ++x) {
    dot(x, rect.top);
    dot(x, rect.bottom - 1);
  }
  for (int32_t y = rect.top + 1; y < rect.bottom - 1; ++y) {
    dot(rect.left, y);
    dot(rect.right - 1, y);
  }
}

ThumbRun ScrollThumb(int32_t trackBegin, int32_t trackEnd, const ScrollBarState& state) {
  // The thumb never shrinks below this, so that it stays a button.
  constexpr int64_t kMinThumb = 8;
  const int64_t lastFirst = int64_t{state.total} - state.visible;
  const int64_t track = int64_t{trackEnd} - trackBegin;
  if (lastFirst <= 0 || state.total <= 0 || track < kMinThumb) return {};
  const int64_t length = std::max(kMinThumb, track * std::max(state.visible, 1) / state.total);
  const int64_t first = std::clamp<int64_t>(state.first, 0, lastFirst);
  const int64_t begin = trackBegin + (track - length) * first / lastFirst;
  return {static_cast<int32_t>(begin), static_cast<int32_t>(begin + length)};
}

void DrawVerticalScrollBar(HDC hdc, const Rect& rect, const ScrollBarState& state) {
  if (rect.IsEmpty()) return;
  // The arrow buttons are square, and share the height when it is short.
  const auto button = static_cast<int32_t>(std::min<int64_t>(rect.Width(), rect.Height() / 2));
  const bool scrollable = state.total > state.visible;
  DrawArrowButton(hdc, {rect.left, rect.top, rect.right, rect.top + button}, ArrowDirection::Up, scrollable);
  DrawArrowButton(hdc, {rect.left, rect.bottom - button, rect.right, rect.bottom}, ArrowDirection::Down, scrollable);
  const Rect track{rect.left, rect.top + button, rect.right, rect.bottom - button};
  DrawTrack(hdc, track);
  const ThumbRun thumb = ScrollThumb(track.top, track.bottom, state);
  if (thumb.end > thumb.begin)
    DrawPushButton(hdc, {track.left, thumb.begin, track.right, thumb.end}, GetSysColor(COLOR_BTNFACE), false);
}

void DrawCloseButton(HDC hdc, const Rect& rect) {
  const Rect face = DrawPushButton(hdc, rect, GetSysColor(COLOR_BTNFACE), false);
  if (face.Width() < 10 || face.Height() < 7) return;
  // The X: two strokes two pixels thick across an 8 x 7 box, centred in
  // the face and rounded towards the top left.
  constexpr int32_t kGlyphWidth = 8;
  constexpr int32_t kGlyphHeight = 7;
  const auto x = static_cast<int32_t>(face.left + (face.Width() - kGlyphWidth) / 2);
  const auto y = static_cast<int32_t>(face.top + (face.Height() - kGlyphHeight) / 2);
  const Rgb ink = GetSysColor(COLOR_BTNTEXT);
  for (int32_t row = 0; row < kGlyphHeight; ++row) {
    FillSolid(hdc, {x + row, y + row, x + row + 2, y + row + 1}, ink);
    FillSolid(hdc, {x + kGlyphHeight - 1 - row, y + row, x + kGlyphHeight + 1 - row, y + row + 1}, ink);
  }
}

}  // namespace sf::runtime
