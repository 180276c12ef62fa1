#include "background/background_styles.h"

#include "background/picture_painter.h"
#include "borders/border_colors.h"
#include "platform/base/automation_error.h"
#include "platform/base/numerics.h"
#include "platform/ole/late_bound.h"

namespace sf {

namespace {

// The panel's inner size in whole pixels, halves to even.
int32_t InnerPixelWidth(const ScaleSpace& control) {
  return RoundHalfEven(control.ScaleX(control.ScaleWidth(), control.ScaleMode(), vbPixels));
}

int32_t InnerPixelHeight(const ScaleSpace& control) {
  return RoundHalfEven(control.ScaleY(control.ScaleHeight(), control.ScaleMode(), vbPixels));
}

// Covers the pixels of one contained control with a box in the keep colour.
// Its position and size are in the panel's scale; the draw area's are
// twips. The far corner is one pixel short of the control's right and
// bottom edges because a filled box includes both of its corners.
void DrawContainedControlBox(const BackgroundPanel& panel, DispatchObject* control, OleColor keepColor) {
  const ScaleSpace& surface = panel.control;
  const int16_t mode = surface.ScaleMode();
  const float left = surface.ScaleX(GetProperty(control, "Left").ToSingle(), mode, vbTwips);
  const float top = surface.ScaleY(GetProperty(control, "Top").ToSingle(), mode, vbTwips);
  const float width = surface.ScaleX(GetProperty(control, "Width").ToSingle(), mode, vbTwips);
  const float height = surface.ScaleY(GetProperty(control, "Height").ToSingle(), mode, vbTwips);
  const float pixelX = surface.ScaleX(1, vbPixels, vbTwips);
  const float pixelY = surface.ScaleY(1, vbPixels, vbTwips);
  panel.drawArea.FilledBox(left, top, left + width - pixelX, top + height - pixelY, keepColor);
}

}  // namespace

// ---------------------------------------------------------------------------
// PaintGradientImage
// ---------------------------------------------------------------------------

void PaintGradientImage(const BackgroundPanel& panel) {
  if (panel.Style != sfsGradient) return;
  const int32_t w = InnerPixelWidth(panel.control);
  const int32_t h = InnerPixelHeight(panel.control);
  BackgroundDrawArea& drawArea = panel.drawArea;
  PaintPicture(drawArea.hDC(), 0, 0, w, h, panel.picGradient, 0, 0, drawArea.get_BackColor(), HPALETTE{});
  drawArea.Refresh();
}

// ---------------------------------------------------------------------------
// PaintBackgroundPicture
// ---------------------------------------------------------------------------

void PaintBackgroundPicture(const BackgroundPanel& panel) {
  if (panel.Picture == nullptr || panel.Style != sfsPicture) return;
  const BackgroundSurface& control = panel.control;
  BackgroundDrawArea& drawArea = panel.drawArea;
  // The picture's HiMetric size is a 32-bit integer before it is converted.
  const int32_t pictureWidth = panel.Picture->get_Width();
  const int32_t pictureHeight = panel.Picture->get_Height();
  const int32_t pw = RoundHalfEven(control.ScaleX(static_cast<float>(pictureWidth), vbHimetric, vbPixels));
  const int32_t ph = RoundHalfEven(control.ScaleY(static_cast<float>(pictureHeight), vbHimetric, vbPixels));
  if (panel.AutoSize == sfasPictureToControl) {
    const int32_t cw = RoundHalfEven(control.ScaleX(control.get_Width(), vbTwips, vbPixels));
    const int32_t ch = RoundHalfEven(control.ScaleY(control.get_Height(), vbTwips, vbPixels));
    PaintPictureStretched(drawArea.hDC(), 0, 0, cw, ch, panel.Picture, 0, 0, pw, ph, drawArea.get_BackColor(),
                          HPALETTE{});
  } else {
    PaintPicture(drawArea.hDC(), 0, 0, pw, ph, panel.Picture, 0, 0, drawArea.get_BackColor(), HPALETTE{});
  }
  drawArea.Refresh();
}

// ---------------------------------------------------------------------------
// ApplyTransparency
// ---------------------------------------------------------------------------

void ApplyTransparency(const BackgroundPanel& panel) {
  BackgroundSurface& control = panel.control;
  BackgroundDrawArea& drawArea = panel.drawArea;
  if (panel.Style != sfsTransparent || !control.AmbientUserMode()) {
    control.put_BackStyle(1);
    return;
  }
  drawArea.putref_Picture(drawArea.get_Image());
  // The keep colour always differs from the background, so the boxes over
  // the contained controls never become see-through.
  const OleColor keepColor =
      AdjustColor(drawArea.get_BackColor(), 0) == Rgb{0x000000} ? OleColor{0xFFFFFF} : OleColor{0x000000};
  control.put_MaskColor(drawArea.get_BackColor());
  // From here a statement that fails is passed over and the next one runs,
  // so that one unreadable contained control (or a mask property the
  // surface refuses) costs only its own part of the mask.
  Guarded([&] {
    for (const Ref<DispatchObject>& contained : control.ContainedControls())
      Guarded([&] { DrawContainedControlBox(panel, contained.get(), keepColor); });
  });
  Guarded([&] { control.putref_MaskPicture(drawArea.get_Image()); });
  Guarded([&] { control.put_BackStyle(0); });
  Guarded([&] { drawArea.Cls(); });
  Guarded([&] { drawArea.Refresh(); });
}

}  // namespace sf
