// The background steps of the redraw pipeline that finish the background
// and apply transparency:
//
// - PaintGradientImage (Gradient style) paints the kept gradient picture
//   picGradient over the whole draw area;
// - PaintBackgroundPicture (Picture style) paints Picture at its own size,
//   or stretched over the panel under sfasPictureToControl;
// - ApplyTransparency (Transparent style, while the host runs its program)
//   turns every pixel of the finished picture that has the colour BackColor
//   into a see-through part of the panel, except under the controls placed
//   inside it; in every other case it makes the panel opaque.
//
// Each step tests the style itself and does nothing (ApplyTransparency:
// only makes the panel opaque) when the style is not its own. They are
// functions of what they read: the panel's few values, its surface (scale
// members, size, ambient UserMode, contained controls, mask properties) and
// its draw area, so that each can be driven on any surface and draw area.
#pragma once

#include <cstdint>
#include <vector>

#include "borders/scale_space.h"
#include "platform/base/color.h"
#include "platform/gdi/gdi.h"
#include "platform/ole/dispatch_object.h"
#include "platform/ole/picture.h"
#include "typelib/enumerations.h"  // sfStyle and sfAutoSize, which the steps test

namespace sf {

// The draw area (the panel's hidden picture box) as the background steps
// use it. Its coordinates are twips.
class BackgroundDrawArea {
 public:
  virtual ~BackgroundDrawArea() = default;

  // The device context of the persistent image.
  virtual HDC hDC() const = 0;
  virtual OleColor get_BackColor() const = 0;
  // A picture of the persistent image as it is now.
  virtual Ref<Picture> get_Image() const = 0;
  // The background picture that Cls puts back after filling with BackColor.
  virtual void putref_Picture(Ref<Picture> picture) = 0;
  // Line (x1, y1)-(x2, y2), color, BF: the filled box with these corners,
  // both included.
  virtual void FilledBox(float x1, float y1, float x2, float y2, OleColor color) = 0;
  virtual void Cls() = 0;
  virtual void Refresh() = 0;
};

// The panel's own surface (the user control) as the background steps use
// it: its scale members (ScaleMode is twips), its outer size, the host's
// UserMode, the controls placed inside it, and its transparency properties.
class BackgroundSurface : public ScaleSpace {
 public:
  // Outer size in twips.
  virtual float get_Width() const = 0;
  virtual float get_Height() const = 0;
  // The ambient UserMode: false in the host's designer.
  virtual bool AmbientUserMode() const = 0;
  // The contained controls in the collection's order; each exposes Left,
  // Top, Width and Height in the surface's scale. May raise.
  virtual std::vector<Ref<DispatchObject>> ContainedControls() const = 0;
  // 0: see-through wherever MaskPicture has the colour MaskColor; 1: opaque.
  virtual void put_BackStyle(int16_t backStyle) = 0;
  virtual void put_MaskColor(OleColor color) = 0;
  virtual void putref_MaskPicture(Ref<Picture> picture) = 0;
};

// What the three steps read from the panel.
struct BackgroundPanel {
  BackgroundSurface& control;
  BackgroundDrawArea& drawArea;
  int32_t Style = 0;
  int32_t AutoSize = 0;
  // The Picture property and the kept gradient; either may be null.
  const sf::Picture* Picture = nullptr;
  const sf::Picture* picGradient = nullptr;
};

// Under sfsGradient paints picGradient at its own size over the draw area,
// with BackColor as key colour, and refreshes the draw area. Raises 481
// (through PaintPicture) when picGradient is null or no bitmap or icon.
void PaintGradientImage(const BackgroundPanel& panel);

// Under sfsPicture with a Picture: stretched over the whole panel under
// sfasPictureToControl, else at its own size at the top-left corner, with
// BackColor as key colour; then refreshes the draw area. Raises 481 for a
// picture that is neither a bitmap nor an icon.
void PaintBackgroundPicture(const BackgroundPanel& panel);

// Under sfsTransparent at run time: the finished image becomes the draw
// area's Picture and, with a box in the keep colour over each contained
// control, the surface's MaskPicture; MaskColor is BackColor and BackStyle
// 0. Otherwise BackStyle 1. From the mask colour on, a failing statement is
// skipped and the next one runs.
void ApplyTransparency(const BackgroundPanel& panel);

}  // namespace sf
