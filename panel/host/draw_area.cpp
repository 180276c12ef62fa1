/*
 * Passes the three line-drawing calls to one picture box, differing only in the line form and
 * colour conversion.
 */
#include "panel/host/draw_area.h"

#include "panel/host/logo_icon.h"

namespace sf::host {

DrawArea::DrawArea(HWND surface) : box_(MakeRef<runtime::PictureBox>(surface, kDesignerWidth, kDesignerHeight)) {
  box_->putref_MouseIcon(LoadLogoIcon());
}

void DrawArea::Line(float x1, float y1, float x2, float y2, Rgb color) {
  box_->Line(x1, y1, x2, y2, OleColor(color), runtime::LineForm::Line);
}

void DrawArea::Box(float x1, float y1, float x2, float y2, Rgb color) {
  box_->Line(x1, y1, x2, y2, OleColor(color), runtime::LineForm::Box);
}

// The colour is already an OleColor and passes unchanged, whereas the two methods above convert
// from Rgb.
void DrawArea::FilledBox(float x1, float y1, float x2, float y2, OleColor color) {
  box_->Line(x1, y1, x2, y2, color, runtime::LineForm::FilledBox);
}

}  // namespace sf::host
