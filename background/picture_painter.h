// Painting a picture object (a bitmap or an icon) onto a device context.
//
// - TransparentBlit copies a rectangle from one DC to another and keeps the
//   destination wherever the source pixel has the key colour, with a
//   monochrome mask built by GDI raster operations.
// - PaintPicture paints a bitmap or icon at its own size through
//   TransparentBlit; an icon's transparent areas stay transparent as well.
// - PaintPictureStretched stretches a bitmap or icon opaquely; an icon's
//   transparent areas arrive in the key colour.
//
// The destination must be readable as well as writable (a memory or window
// DC), since TransparentBlit reads the rectangle back. The key colour may
// name a system colour; it is resolved at the moment of the call. A palette
// of 0 makes the call use a halftone palette of its own, deleted before it
// returns; a palette passed in stays the caller's. Every GDI object a call
// creates is released before it returns, and the picture's own bitmap or
// icon is only borrowed.
#pragma once

#include <cstdint>

#include "platform/base/color.h"
#include "platform/gdi/gdi.h"

namespace sf {

class Picture;

// For every 0 <= i < w and 0 <= j < h, destination pixel (x + i, y + j)
// becomes source pixel (sx + i, sy + j) unless that pixel equals the key
// colour. A key that does not translate to a colour leaves black as the key.
void TransparentBlit(HDC D, int32_t x, int32_t y, int32_t w, int32_t h, HDC S, int32_t sx, int32_t sy, OLE_COLOR key,
                     HPALETTE palette);

// Paints a bitmap picture's (sx, sy, w, h) at (x, y), or an icon (always
// from its top-left corner, sx and sy unused) at (x, y), leaving the
// key-coloured pixels and an icon's transparent areas unchanged. Raises
// AutomationError 481 for a null picture or one that is neither a bitmap
// (Type 1) nor an icon (Type 3), before anything is created or drawn.
void PaintPicture(HDC D, int32_t x, int32_t y, int32_t w, int32_t h, const Picture* picture, int32_t sx, int32_t sy,
                  OLE_COLOR key, HPALETTE palette);

// Stretches (sx, sy, sw, sh) of the picture onto (dx, dy, dw, dh), nearest
// pixel. A bitmap is copied opaquely and the key colour is not used; an icon
// is first drawn on a background of the key colour. Raises 481 as
// PaintPicture does.
void PaintPictureStretched(HDC D, int32_t dx, int32_t dy, int32_t dw, int32_t dh, const Picture* picture, int32_t sx,
                           int32_t sy, int32_t sw, int32_t sh, OLE_COLOR key, HPALETTE palette);

}  // namespace sf
