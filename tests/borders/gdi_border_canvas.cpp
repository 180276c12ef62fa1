#include "tests/borders/gdi_border_canvas.h"

#include <limits>

#include "platform/base/numerics.h"
#include "platform/gdi/gdi_owners.h"

namespace sf {

namespace {

// The DC clipped to the area while a line is drawn, so that GDI clips the
// line at the area's edges. The DCs these areas are made on have no clip of
// their own, so the clip is removed afterwards.
class ClippedArea {
 public:
  ClippedArea(HDC target, int32_t width, int32_t height) : target_(target) {
    IntersectClipRect(target_, 0, 0, width, height);
  }
  ~ClippedArea() { SelectClipRgn(target_, HRGN{}); }
  ClippedArea(const ClippedArea&) = delete;
  ClippedArea& operator=(const ClippedArea&) = delete;

  HDC dc() const { return target_; }

 private:
  HDC target_;
};

}  // namespace

AreaScale::AreaScale(int32_t widthPixels, int32_t heightPixels, int16_t scaleMode)
    : scaleMode_(scaleMode),
      scaleWidth_(sf::ScaleX(static_cast<float>(widthPixels), vbPixels, scaleMode)),
      scaleHeight_(sf::ScaleY(static_cast<float>(heightPixels), vbPixels, scaleMode)) {}

float AreaScale::ScaleX(float value, int16_t fromScale, int16_t toScale) const {
  return sf::ScaleX(value, fromScale, toScale);
}
float AreaScale::ScaleY(float value, int16_t fromScale, int16_t toScale) const {
  return sf::ScaleY(value, fromScale, toScale);
}

int32_t AreaScale::PixelX(float v) const { return RoundHalfEven(ScaleX(v, scaleMode_, vbPixels)); }
int32_t AreaScale::PixelY(float v) const { return RoundHalfEven(ScaleY(v, scaleMode_, vbPixels)); }

GdiBorderCanvas::GdiBorderCanvas(HDC hdc, int32_t widthPixels, int32_t heightPixels, int16_t scaleMode)
    : hdc_(hdc), width_(widthPixels), height_(heightPixels), scale_(widthPixels, heightPixels, scaleMode) {}

void GdiBorderCanvas::Line(float x1, float y1, float x2, float y2, Rgb color) {
  const int32_t fromX = scale_.PixelX(x1);
  const int32_t fromY = scale_.PixelY(y1);
  const int32_t toX = scale_.PixelX(x2);
  const int32_t toY = scale_.PixelY(y2);
  if (width_ <= 0 || height_ <= 0) return;
  const ClippedArea area(hdc_, width_, height_);
  const SelectedPen pen(area.dc(), color);
  MoveToEx(area.dc(), fromX, fromY, nullptr);
  LineTo(area.dc(), toX, toY);
}

// As the picture box draws a box: a hollow rectangle whose right and bottom
// edges lie one past the far corner, which a corner at the end of the 32-bit
// range cannot reach (nothing drawable lies there).
void GdiBorderCanvas::Box(float x1, float y1, float x2, float y2, Rgb color) {
  const Rect box = Rect{scale_.PixelX(x1), scale_.PixelY(y1), scale_.PixelX(x2), scale_.PixelY(y2)}.Normalized();
  if (width_ <= 0 || height_ <= 0) return;
  const auto past = [](int32_t v) { return v < std::numeric_limits<int32_t>::max() ? v + 1 : v; };
  const ClippedArea area(hdc_, width_, height_);
  const SelectedPen pen(area.dc(), color);
  const ScopedSelect hollow(area.dc(), GetStockObject(NULL_BRUSH));
  Rectangle(area.dc(), box.left, box.top, past(box.right), past(box.bottom));
}

}  // namespace sf
