// The border tests' draw area: a plain device context seen as the border
// painter's canvas, without the control run time. It has the scale members
// of an area W x H pixels in any scale mode (the run time's picture box is
// always in twips), and draws Line and Box through the same GDI calls as the
// picture box, clipped to the area.
#pragma once

#include <cstdint>

#include "borders/border_canvas.h"
#include "borders/scale_space.h"

namespace sf {

// The run time's units at 15 twips per pixel (1440 twips or 2540 HiMetric to
// the inch), converted as the run time converts them. The user scale (0) of
// such an area is left at its twips scale.
class AreaScale : public ScaleSpace {
 public:
  AreaScale(int32_t widthPixels, int32_t heightPixels, int16_t scaleMode = vbTwips);

  float ScaleWidth() const override { return scaleWidth_; }
  float ScaleHeight() const override { return scaleHeight_; }
  int16_t ScaleMode() const override { return scaleMode_; }
  float ScaleX(float value, int16_t fromScale, int16_t toScale) const override;
  float ScaleY(float value, int16_t fromScale, int16_t toScale) const override;

  // The pixel a coordinate in the area's scale units lands on:
  // rnd(ScaleX(v, ScaleMode, pixels)), halves to even.
  int32_t PixelX(float v) const;
  int32_t PixelY(float v) const;

 private:
  int16_t scaleMode_;
  float scaleWidth_;
  float scaleHeight_;
};

// The area W x H pixels at the origin of hdc's image. Line and Box draw
// only inside it, as a picture box draws only into its own image; the
// blended painters reach the image through hDC directly.
class GdiBorderCanvas : public BorderCanvas {
 public:
  GdiBorderCanvas(HDC hdc, int32_t widthPixels, int32_t heightPixels, int16_t scaleMode = vbTwips);

  HDC hDC() const override { return hdc_; }
  float ScaleWidth() const override { return scale_.ScaleWidth(); }
  float ScaleHeight() const override { return scale_.ScaleHeight(); }
  int16_t ScaleMode() const override { return scale_.ScaleMode(); }
  float ScaleX(float value, int16_t fromScale, int16_t toScale) const override {
    return scale_.ScaleX(value, fromScale, toScale);
  }
  float ScaleY(float value, int16_t fromScale, int16_t toScale) const override {
    return scale_.ScaleY(value, fromScale, toScale);
  }

  // MoveToEx and LineTo with a solid one-pixel pen of the colour.
  void Line(float x1, float y1, float x2, float y2, Rgb color) override;
  // The outline of the box with both corners included, drawn by Rectangle
  // with that pen and the hollow brush; a box whose corners fall on one
  // pixel is that pixel.
  void Box(float x1, float y1, float x2, float y2, Rgb color) override;

 private:
  HDC hdc_;
  int32_t width_;
  int32_t height_;
  AreaScale scale_;
};

}  // namespace sf
