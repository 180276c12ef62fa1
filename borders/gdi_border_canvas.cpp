#include "borders/gdi_border_canvas.h"

#include <limits>

#include "platform/base/automation_error.h"
#include "platform/base/numerics.h"

namespace sf {

namespace {

constexpr double kTwipsPerPixel = 15;
constexpr double kTwipsPerInch = 1440;
constexpr double kHimetricPerInch = 2540;

double TwipsPerUnit(int16_t scaleMode) {
  switch (scaleMode) {
    case vbUser:
    case vbTwips: return 1;
    case vbPixels: return kTwipsPerPixel;
    case vbInches: return kTwipsPerInch;
    case vbHimetric: return kTwipsPerInch / kHimetricPerInch;
    default: throw AutomationError(kErrInvalidProcedureCall);
  }
}

float Convert(float value, int16_t fromScale, int16_t toScale) {
  return static_cast<float>(value * TwipsPerUnit(fromScale) / TwipsPerUnit(toScale));
}

// A solid pen selected for the lifetime of the object, then selected out
// and deleted.
class SelectedPen {
 public:
  SelectedPen(HDC hdc, Rgb color)
      : hdc_(hdc), pen_(CreatePen(PS_SOLID, 1, color)), previous_(SelectObject(hdc, pen_)) {}
  ~SelectedPen() {
    if (previous_) SelectObject(hdc_, previous_);
    DeleteObject(pen_);
  }
  SelectedPen(const SelectedPen&) = delete;
  SelectedPen& operator=(const SelectedPen&) = delete;

 private:
  HDC hdc_;
  HPEN pen_;
  HGDIOBJ previous_;
};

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
        previous_(SelectObject(dc_, image_)) {
    BitBlt(dc_, 0, 0, width_, height_, target_, 0, 0, SRCCOPY);
  }
  ~ClippedArea() {
    BitBlt(target_, 0, 0, width_, height_, dc_, 0, 0, SRCCOPY);
    if (previous_) SelectObject(dc_, previous_);
    DeleteObject(image_);
    DeleteDC(dc_);
  }
  ClippedArea(const ClippedArea&) = delete;
  ClippedArea& operator=(const ClippedArea&) = delete;

  HDC dc() const { return dc_; }

 private:
  HDC target_;
  int32_t width_;
  int32_t height_;
  HDC dc_;
  HBITMAP image_;
  HGDIOBJ previous_;
};

}  // namespace

AreaScale::AreaScale(int32_t widthPixels, int32_t heightPixels, int16_t scaleMode)
    : scaleMode_(scaleMode),
      scaleWidth_(Convert(static_cast<float>(widthPixels), vbPixels, scaleMode)),
      scaleHeight_(Convert(static_cast<float>(heightPixels), vbPixels, scaleMode)) {}

// Twips are square, so both axes convert alike.
float AreaScale::ScaleX(float value, int16_t fromScale, int16_t toScale) const {
  return Convert(value, fromScale, toScale);
}
float AreaScale::ScaleY(float value, int16_t fromScale, int16_t toScale) const {
  return Convert(value, fromScale, toScale);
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

void GdiBorderCanvas::Box(float x1, float y1, float x2, float y2, Rgb color) {
  const int32_t left = scale_.PixelX(x1);
  const int32_t top = scale_.PixelY(y1);
  const int32_t right = scale_.PixelX(x2);
  const int32_t bottom = scale_.PixelY(y2);
  if (width_ <= 0 || height_ <= 0) return;
  const ClippedArea area(hdc_, width_, height_);
  const SelectedPen pen(area.dc(), color);
  const HDC dc = area.dc();
  MoveToEx(dc, left, top, nullptr);
  if (left == right && top == bottom) {
    // Every side would have length 0 and draw nothing. A pixel at the
    // largest coordinate lies outside every area anyway.
    if (left < std::numeric_limits<int32_t>::max()) LineTo(dc, left + 1, top);
    return;
  }
  LineTo(dc, right, top);
  LineTo(dc, right, bottom);
  LineTo(dc, left, bottom);
  LineTo(dc, left, top);
}

}  // namespace sf
