// How a container shows a user control's surface, and pictures with an
// alpha channel made from what a container draws.
//
// A surface with BackStyle vbOpaque shows whole. With vbTransparent it
// shows exactly where its MaskPicture does not have the colour MaskColor
// (resolved through OleTranslateColor when it is used): a bitmap mask is
// compared pixel by pixel (a monochrome one as black and white), an icon
// mask as drawn over MaskColor (so its transparent parts are see-through
// too); pixels beyond the mask picture, and the whole surface when there is
// no bitmap or icon to mask with, are see-through.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/runtime/runtime_api.h"
#include "platform/user/user_owners.h"

namespace sf::runtime {

class ControlSite;
class UserControl;

// One byte per surface pixel, rows top-down: 1 where the surface shows, 0
// where it is see-through.
SF_RUNTIME_API std::vector<uint8_t> SurfaceOpacity(const UserControl& control);

// Copies the surface to (x, y) of dc where it shows.
SF_RUNTIME_API void DrawSurface(HDC dc, int32_t x, int32_t y, const UserControl& control);

// Draws a site and the sites inside it (clipped to it) at (x, y) of dc,
// when it is visible.
SF_RUNTIME_API void ComposeSite(HDC dc, const ControlSite& site, int32_t x, int32_t y);

// A colour bitmap with an alpha value per pixel (rows top-down), as
// WritePng takes them. Colours are not premultiplied.
struct AlphaPicture {
  int32_t width = 0;
  int32_t height = 0;
  OwnedBitmap bitmap;
  std::vector<uint8_t> alpha;
};

// What draw paints into a width x height area, with its coverage: draw runs
// twice, over black and over white, and a pixel's alpha is how little it
// follows its background (255 where the drawing hides it, 0 where nothing
// was drawn). 7 when the bitmaps cannot be made.
SF_RUNTIME_API AlphaPicture RenderWithAlpha(int32_t width, int32_t height, const std::function<void(HDC)>& draw);

}  // namespace sf::runtime
