// The primitives picture: one panel per group of GDI and USER primitives
// (lines, rectangles, ellipses, a transparent blit, StretchBlt, FillRect,
// DrawIcon, single pixels and text), for looking at what the platform layer
// draws.
#pragma once

#include "platform/base/geometry.h"
#include "platform/gdi/gdi.h"

namespace sf::app {

inline constexpr int kPrimitivesWidth = 640;
inline constexpr int kPrimitivesHeight = 400;
inline constexpr int kPrimitivesPanelCount = 8;

// The panels in reading order, four to a row.
enum class PrimitivesPanel { Lines, Rectangles, Ellipses, TransparentBlit, Stretch, Fill, Icons, Pixels };

// Where a panel draws, inside its frame and below its title strip.
Rect PrimitivesPanelArea(PrimitivesPanel panel);

// The transparent blit's sprite: its key colour, which the blit leaves out,
// its size, and where the panel composites it (relative to the panel's area)
// over a backdrop of vertical stripes.
inline constexpr Rgb kSpriteKey{0xFF00FF};
inline constexpr int kSpriteSize = 48;
inline constexpr Point kSpriteComposite{12, 84};

// Paints the whole picture into the kPrimitivesWidth x kPrimitivesHeight
// pixels at the top-left of hdc, which must hold a colour bitmap. Every
// object it creates it also deletes.
void PaintPrimitives(HDC hdc);

}  // namespace sf::app
