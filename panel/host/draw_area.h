// The draw area picDrawArea: the hidden picture box on the panel's surface
// into which every repaint composes the panel's picture before one block
// copy puts it on the surface.
//
// It keeps the designer settings of the panel: at (0, 0) of the surface,
// 885 x 795 twips until the first resize sizes it to the surface, drawing
// into its persistent image (AutoRedraw), no border, the platform's
// BackColor (button face) and ForeColor (button text), transparent fill,
// draw width 1, and the logo icon as its MouseIcon. Its scale is twips.
//
// The painters reach it through the views they take: the border painter's
// canvas, the background steps' draw area and the caption renderer's
// target; the Gradient renderer takes it as a dispatch object with hWnd and
// hDc.
#pragma once

#include <cstdint>

#include "background/background_styles.h"
#include "background/caption.h"
#include "borders/border_canvas.h"
#include "platform/ole/font_object.h"
#include "platform/ole/picture.h"
#include "platform/runtime/picture_box.h"

namespace sf::host {

class DrawArea final : public BorderCanvas, public BackgroundDrawArea, public CaptionTarget {
 public:
  static constexpr float kDesignerWidth = 885;   // twips
  static constexpr float kDesignerHeight = 795;  // twips

  // A draw area on the surface's window.
  explicit DrawArea(HWND surface);

  HWND hWnd() const { return box_->hWnd(); }
  // The device context of the persistent image, for the border painter, the
  // background steps and the caption renderer alike.
  HDC hDC() const override { return box_->hDC(); }

  OleColor get_BackColor() const override { return box_->get_BackColor(); }
  void put_BackColor(OleColor color) { box_->put_BackColor(color); }
  // Also the text colour of hDC.
  OleColor get_ForeColor() const override { return box_->get_ForeColor(); }
  void put_ForeColor(OleColor color) override { box_->put_ForeColor(color); }
  // The font object itself, held by reference.
  Ref<FontObject> get_Font() const { return box_->get_Font(); }
  void putref_Font(Ref<FontObject> font) { box_->putref_Font(std::move(font)); }

  Ref<Picture> get_Picture() const { return box_->get_Picture(); }
  void putref_Picture(Ref<Picture> picture) override { box_->putref_Picture(std::move(picture)); }
  Ref<Picture> get_Image() const override { return box_->get_Image(); }
  Ref<Picture> get_MouseIcon() const { return box_->get_MouseIcon(); }

  void Cls() override { box_->Cls(); }
  void Refresh() override { box_->Refresh(); }
  void put_Width(float twips) { box_->put_Width(twips); }
  void put_Height(float twips) { box_->put_Height(twips); }

  // The scale members, for the border painters.
  float ScaleWidth() const override { return box_->get_ScaleWidth(); }
  float ScaleHeight() const override { return box_->get_ScaleHeight(); }
  int16_t ScaleMode() const override { return box_->get_ScaleMode(); }
  float ScaleX(float value, int16_t fromScale, int16_t toScale) const override {
    return box_->ScaleX(value, fromScale, toScale);
  }
  float ScaleY(float value, int16_t fromScale, int16_t toScale) const override {
    return box_->ScaleY(value, fromScale, toScale);
  }

  // The three forms of the Line method, coordinates in twips.
  void Line(float x1, float y1, float x2, float y2, Rgb color) override;
  void Box(float x1, float y1, float x2, float y2, Rgb color) override;
  void FilledBox(float x1, float y1, float x2, float y2, OleColor color) override;

  // The picture box as a dispatch object (hWnd, hDc and the rest by name).
  Ref<DispatchObject> Object() const { return Ref<DispatchObject>(box_); }

 private:
  Ref<runtime::PictureBox> box_;
};

}  // namespace sf::host
