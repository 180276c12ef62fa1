#include "background/caption.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <span>
#include <string>

#include "borders/border_colors.h"
#include "platform/base/numerics.h"
#include "platform/gdi/font.h"
#include "platform/user/user.h"

namespace sf {

namespace {

// ---------------------------------------------------------------------------
// Placement
// ---------------------------------------------------------------------------

// Where the caption goes along one axis: c pixels in from the left or top,
// centred (the cushion ignored), or c + 1 pixels in from the right or bottom.
enum class Place { Cushion, Centre, Far };

struct CaptionPlacement {
  Place left;
  Place top;
};

// Indexed by sfAlignment.
constexpr CaptionPlacement kPlacements[] = {
    /* sfaLeftTop */ {Place::Cushion, Place::Cushion},
    /* sfaLeftMiddle */ {Place::Cushion, Place::Centre},
    /* sfaLeftBottom */ {Place::Cushion, Place::Far},
    /* sfaRightTop */ {Place::Far, Place::Cushion},
    /* sfaRightMiddle */ {Place::Far, Place::Centre},
    /* sfaRightBottom */ {Place::Far, Place::Far},
    /* sfaCenterTop */ {Place::Centre, Place::Cushion},
    /* sfaCenterMiddle */ {Place::Centre, Place::Centre},
    /* sfaCenterBottom */ {Place::Centre, Place::Far},
};
static_assert(std::size(kPlacements) == EnumerationOf<sfAlignment>::count, "one placement per sfAlignment value");

const CaptionPlacement& PlacementOf(int32_t alignment) {
  if (alignment < 0 || alignment >= static_cast<int32_t>(EnumerationOf<sfAlignment>::count))
    return kPlacements[sfaCenterMiddle];
  return kPlacements[alignment];
}

// size is the panel's single-precision inner size, extent the text's; the
// arithmetic is double, rounded half to even.
int32_t PlaceOnAxis(Place place, float size, int32_t extent, int32_t c) {
  switch (place) {
    case Place::Cushion: return c;
    case Place::Centre: return RoundHalfEven((static_cast<double>(size) - extent) / 2);
    case Place::Far: return RoundHalfEven(static_cast<double>(size) - extent - (static_cast<double>(c) + 1));
  }
  return c;
}

int32_t Saturated(int64_t v) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

RECT Moved(const RECT& r, int32_t dx, int32_t dy) {
  return {Saturated(int64_t{r.left} + dx), Saturated(int64_t{r.top} + dy), Saturated(int64_t{r.right} + dx),
          Saturated(int64_t{r.bottom} + dy)};
}

// ---------------------------------------------------------------------------
// Decoration
// ---------------------------------------------------------------------------

// +60: how much lighter than the text its shade copies are.
constexpr int32_t kShadeAmount = 60;
// The highlight copies are white whatever the colour scheme.
constexpr OleColor kHighlightColor{0xFFFFFF};

enum class CopyColor { White, Shade };

struct CaptionCopy {
  int32_t dx;
  int32_t dy;
  CopyColor color;
};

struct Decoration {
  int count;
  CaptionCopy copies[2];
  std::span<const CaptionCopy> Copies() const { return {copies, static_cast<size_t>(count)}; }
};

// Indexed by sfCaptionStyle; the copies are drawn in this order, under the
// text.
constexpr Decoration kDecorations[] = {
    /* sfcStandard */ {0, {}},
    /* sfcInsetLight */ {1, {{+1, +1, CopyColor::White}}},
    /* sfcInsetHeavy */ {2, {{-1, -1, CopyColor::Shade}, {+1, +1, CopyColor::White}}},
    /* sfcRaisedLight */ {1, {{-1, -1, CopyColor::White}}},
    /* sfcRaisedHeavy */ {2, {{-1, -1, CopyColor::White}, {+1, +1, CopyColor::Shade}}},
    /* sfcDropShadow */ {1, {{+1, +1, CopyColor::Shade}}},
};
static_assert(std::size(kDecorations) == EnumerationOf<sfCaptionStyle>::count,
              "one decoration per sfCaptionStyle value");

constexpr Decoration kNoDecoration{0, {}};

const Decoration& DecorationOf(int32_t captionStyle) {
  if (captionStyle < 0 || captionStyle >= static_cast<int32_t>(EnumerationOf<sfCaptionStyle>::count))
    return kNoDecoration;
  return kDecorations[captionStyle];
}

OleColor ColorOf(CopyColor color, OleColor F) {
  return color == CopyColor::White ? kHighlightColor : OleColor{AdjustColor(F, kShadeAmount)};
}

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------

// The caption in the code page DrawTextA takes, one byte per character.
struct AnsiText {
  std::string bytes;
  int count() const { return static_cast<int>(std::min<size_t>(bytes.size(), std::numeric_limits<int>::max())); }
};

void DrawLine(CaptionTarget& target, const AnsiText& caption, RECT rect) {
  DrawTextA(target.hDC(), caption.bytes.c_str(), caption.count(), &rect, DT_SINGLELINE);
}

}  // namespace

void DrawCaption(std::string_view text, CaptionTarget& target, int32_t alignment, int32_t captionStyle,
                 const CaptionPanel& panel) {
  const AnsiText caption{Utf8ToWindows1252(text)};

  // 1. Measure, starting from the panel's client rectangle.
  RECT R{};
  GetClientRect(panel.hWnd, &R);
  DrawTextA(target.hDC(), caption.bytes.c_str(), caption.count(), &R, DT_CALCRECT);
  const int32_t w = Saturated(R.Width());
  const int32_t h = Saturated(R.Height());

  // 2. Place inside the panel's inner size in pixels.
  const int32_t c = panel.AlignmentCushion;
  const ScaleSpace& scale = panel.scale;
  const float W = scale.ScaleX(scale.ScaleWidth(), scale.ScaleMode(), vbPixels);
  const float H = scale.ScaleY(scale.ScaleHeight(), scale.ScaleMode(), vbPixels);
  const CaptionPlacement& placement = PlacementOf(alignment);
  R.left = PlaceOnAxis(placement.left, W, w, c);
  R.top = PlaceOnAxis(placement.top, H, h, c);
  R.right = Saturated(int64_t{R.left} + w);
  R.bottom = Saturated(int64_t{R.top} + h);

  // 3. The text colour, exactly as the target holds it.
  const OleColor F = target.get_ForeColor();

  // 4. The decoration copies, then the text colour back.
  const Decoration& decoration = DecorationOf(captionStyle);
  for (const CaptionCopy& copy : decoration.Copies()) {
    const RECT R2 = Moved(R, copy.dx, copy.dy);
    target.put_ForeColor(ColorOf(copy.color, F));
    DrawLine(target, caption, R2);
  }
  if (!decoration.Copies().empty()) target.put_ForeColor(F);

  // 5. The caption itself, over its copies.
  DrawLine(target, caption, R);
}

}  // namespace sf
