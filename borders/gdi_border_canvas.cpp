/*
 * Draws one-pixel lines and boxes on a GDI device context. Coordinates arrive in the area's scale
 * units, become whole pixels through the scale object, and are drawn into a scratch copy of the
 * whole area, which goes back to the device context as the call returns. Each call therefore costs
 * two full-area copies, however short the line.
 */
#include "borders/gdi_border_canvas.h"

#include <limits>

#include "platform/base/automation_error.h"
#include "platform/base/numerics.h"
#include "platform/gdi/gdi_owners.h"

namespace sf {

namespace {

// A scratch image holding a copy of the area while a line is drawn into it,
// so that GDI clips the line at the area's edges; the copy goes back when
// the drawing is done.
class ClippedArea {
 public:
  ClippedArea(HDC target, int32_t width, int32_t height)
      : target_(target),
        width_(width),
        height_(height),
        dc_(CreateCompatibleDC(target)),
        image_(CreateCompatibleBitmap(target, width, height)),
        select_(dc_.get(), image_.get()) {
    BitBlt(dc_.get(), 0, 0, width_, height_, target_, 0, 0, SRCCOPY);
  }
  ~ClippedArea() { BitBlt(target_, 0, 0, width_, height_, dc_.get(), 0, 0, SRCCOPY); }
  ClippedArea(const ClippedArea&) = delete;
  ClippedArea& operator=(const ClippedArea&) = delete;

  HDC dc() const { return dc_.get(); }

 private:
  // Borrowed: read at construction and written at destruction, so it must outlive this object.
  HDC target_;
  int32_t width_;
  int32_t height_;
  // Declaration order matters: the image is selected into this context, and destruction in reverse
  // order ends the selection before either handle goes.
  OwnedDC dc_;
  OwnedBitmap image_;
  ScopedSelect select_;
};

}  // namespace

AreaScale::AreaScale(int32_t widthPixels, int32_t heightPixels, int16_t scaleMode)
    : scaleMode_(scaleMode),
      scaleWidth_(sf::ScaleX(static_cast<float>(widthPixels), vbPixels, scaleMode)),
      scaleHeight_(sf::ScaleY(static_cast<float>(heightPixels), vbPixels, scaleMode)) {}

float AreaScale::ScaleX(float value, int16_t fromScale, int16_t toScale) const {
  // The sf:: qualifier picks the free function; the bare name would find this member and recurse
  // without end.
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
  const OwnedPen pen(CreatePen(PS_SOLID, 1, color));
  const ScopedSelect selectPen(area.dc(), pen.get());
  MoveToEx(area.dc(), fromX, fromY, nullptr);
  // LineTo leaves out its end pixel: a line from x 0 to x 3 covers 0, 1 and 2.
  LineTo(area.dc(), toX, toY);
}

void GdiBorderCanvas::Box(float x1, float y1, float x2, float y2, Rgb color) {
  const int32_t left = scale_.PixelX(x1);
  const int32_t top = scale_.PixelY(y1);
  const int32_t right = scale_.PixelX(x2);
  const int32_t bottom = scale_.PixelY(y2);
  if (width_ <= 0 || height_ <= 0) return;
  const ClippedArea area(hdc_, width_, height_);
  const OwnedPen pen(CreatePen(PS_SOLID, 1, color));
  const ScopedSelect selectPen(area.dc(), pen.get());
  const HDC dc = area.dc();
  MoveToEx(dc, left, top, nullptr);
  if (left == right && top == bottom) {
    // Every side would have length 0 and draw nothing. A pixel at the
    // largest coordinate lies outside every area anyway.
    if (left < std::numeric_limits<int32_t>::max()) LineTo(dc, left + 1, top);
    return;
  }
  // Each side leaves out its end pixel, which the next side starts with, so right and bottom are
  // part of the box. From (0, 0) to (3, 2) the sides draw 3, 2, 3 and 2 pixels: the 10 pixels of
  // the outline, once each.
  LineTo(dc, right, top);
  LineTo(dc, right, bottom);
  LineTo(dc, left, bottom);
  LineTo(dc, left, top);
}

}  // namespace sf
