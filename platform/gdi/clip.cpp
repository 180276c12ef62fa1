// Rectangular regions and the DC's clip rectangle.
//
// The drawing calls read the clip through DrawableBox (objects.h): the
// bitmap's bounds cut to the clip, which every primitive clips its runs to.
#include <memory>

#include "platform/gdi/objects.h"

namespace sf::gdi {

namespace {

int Complexity(const Rect& clip) { return clip.IsEmpty() ? NULLREGION : SIMPLEREGION; }

}  // namespace

}  // namespace sf::gdi

namespace sf {

using namespace gdi;

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  auto region = std::make_unique<Region>();
  region->rect = Rect{left, top, right, bottom}.Normalized();
  return HRGN{Handles().Insert(std::move(region))};
}

int SelectClipRgn(HDC hdc, HRGN region) {
  DeviceContext* dc = FindDC(hdc);
  if (!dc) return ERROR;
  if (!region) {
    dc->clip.reset();
    return SIMPLEREGION;
  }
  const Region* r = FindRegion(region);
  if (!r) return ERROR;
  dc->clip = r->rect;
  return Complexity(r->rect);
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
  DeviceContext* dc = FindDC(hdc);
  if (!dc) return ERROR;
  const Rect rect = Rect{left, top, right, bottom}.Normalized();
  dc->clip = dc->clip ? dc->clip->Intersect(rect) : rect;
  return Complexity(*dc->clip);
}

}  // namespace sf
