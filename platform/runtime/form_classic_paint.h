// The classic look of the forms run time: 3D edges, push buttons, the
// focus rectangle, arrow glyphs, the vertical scroll bar and the
// title-bar close button (internal to platform/runtime).
//
// Every painter takes a device context and a rectangle in its pixels and
// reads the colours from the current system colour scheme, so that a
// scheme change shows at the next paint.
#pragma once

#include <cstdint>

#include "platform/base/color.h"
#include "platform/base/geometry.h"
#include "platform/gdi/gdi.h"
#include "platform/ole/picture.h"
#include "platform/runtime/runtime_api.h"

namespace sf::runtime {

// The DrawTextA alignment flag of an Alignment value (0 left, 1 right,
// 2 centre), which the control's put has checked.
UINT AlignmentFormat(int16_t alignment);

// Fills left <= x < right, top <= y < bottom with one colour.
void FillSolid(HDC hdc, const Rect& rect, Rgb color);

// The pixels of the bitmap the DC draws into, (0, 0, width, height); empty
// for a DC without one.
Rect TargetBounds(HDC hdc);

// Draws a picture with its top-left at (x, y): a bitmap at its own size
// (a monochrome one in black and white), an icon through DrawIcon at the
// standard icon size. An empty picture or a metafile draws nothing, and so
// does a bitmap that is selected into another device context.
void DrawPictureAt(HDC hdc, const Picture& picture, int32_t x, int32_t y);

// One ring of an edge: the system colours of its top-left and its
// bottom-right sides.
struct EdgeRing {
  int topLeft;
  int bottomRight;
};

// A two-ring 3D edge, outer ring first.
struct Edge {
  EdgeRing outer;
  EdgeRing inner;
};

// A raised push button or scroll-bar button.
extern const Edge kButtonEdge;
// A sunken client edge (text box, picture box or label with a border).
extern const Edge kSunkenEdge;
// The raised edge of a window frame.
extern const Edge kWindowEdge;

// Shades the two rings of edge just inside rect and returns the rectangle
// inside them (rect itself shrunk by two pixels on every side).
Rect DrawEdge(HDC hdc, const Rect& rect, const Edge& edge);

// The classic push button: an optional one-pixel black frame for the
// button that Enter presses, the raised edge and the face. Returns the face.
Rect DrawPushButton(HDC hdc, const Rect& rect, Rgb face, bool defaultFrame);

// The dotted focus rectangle: every other pixel of its outline, on the
// pixel grid's even squares, in the button text colour.
void DrawFocusRect(HDC hdc, const Rect& rect);

enum class ArrowDirection : uint8_t { Up, Down };

// The vertical scroll bar of a box that shows `visible` of `total` lines
// from line `first`. With nothing to scroll the arrows are greyed and no
// thumb is drawn.
struct ScrollBarState {
  int32_t total = 1;
  int32_t visible = 1;
  int32_t first = 0;
};
inline constexpr int32_t kScrollBarWidth = 16;
void DrawVerticalScrollBar(HDC hdc, const Rect& rect, const ScrollBarState& state);

// Where the thumb of a scroll bar lies along its track [trackBegin,
// trackEnd); an empty run when there is no thumb (nothing to scroll or
// no room for it).
struct ThumbRun {
  int32_t begin = 0;
  int32_t end = 0;
};
SF_RUNTIME_API ThumbRun ScrollThumb(int32_t trackBegin, int32_t trackEnd, const ScrollBarState& state);

// The close button of a title bar: a raised button with the X glyph.
void DrawCloseButton(HDC hdc, const Rect& rect);

}  // namespace sf::runtime
