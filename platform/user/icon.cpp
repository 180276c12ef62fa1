// Icons: made from a colour image and an AND mask, handed back as new
// bitmaps, and destroyed.
#include <algorithm>
#include <memory>

#include "platform/gdi/objects.h"
#include "platform/user/user.h"

namespace sf {

using namespace gdi;

namespace {

constexpr uint32_t kWhitePixel = 0x00FFFFFF;

// One pixel of the colour image as a memory word 0xAARRGGBB. A monochrome
// image gives black and white (1 is white), as GDI turns one into colour.
uint32_t ColorWordAt(const Bitmap& b, int32_t x, int32_t y) {
  if (b.IsMono()) return b.MonoBit(x, y) ? kWhitePixel : 0;
  return b.Row(y)[x];
}

// One bit of the AND mask, 1 for transparent. A colour mask counts as white
// wherever it is nearer white than black.
bool MaskBitAt(const Bitmap& b, int32_t x, int32_t y) {
  if (b.IsMono()) return b.MonoBit(x, y);
  return ToMonoBit(FromPixel(b.Row(y)[x]));
}

}  // namespace

HICON CreateIconIndirect(const ICONINFO* info) {
  if (!info) return {};
  const Bitmap* color = FindBitmap(info->hbmColor);
  const Bitmap* mask = FindBitmap(info->hbmMask);
  if (!color || !mask || mask->width != color->width || mask->height != color->height) return {};

  auto icon = std::make_unique<Icon>();
  icon->width = color->width;
  icon->height = color->height;
  const size_t count = static_cast<size_t>(icon->width) * static_cast<size_t>(icon->height);
  icon->color.reserve(count);
  icon->mask.reserve(count);
  for (int32_t y = 0; y < icon->height; ++y) {
    for (int32_t x = 0; x < icon->width; ++x) {
      icon->color.push_back(ColorWordAt(*color, x, y));
      icon->mask.push_back(MaskBitAt(*mask, x, y) ? 1 : 0);
    }
  }
  // Any alpha at all makes the whole image a straight-alpha image: a fully
  // transparent pixel then has alpha 0, whatever its mask bit says.
  icon->hasAlpha = std::any_of(icon->color.begin(), icon->color.end(), [](uint32_t p) { return (p >> 24) != 0; });
  return HICON{Handles().Insert(std::move(icon))};
}

BOOL GetIconInfo(HICON handle, ICONINFO* info) {
  const Icon* icon = FindIcon(handle);
  if (!icon || !info) return 0;
  const HBITMAP color = CreateBitmap(icon->width, icon->height, 1, 32, icon->color.data());
  const HBITMAP mask = CreateBitmap(icon->width, icon->height, 1, 1, nullptr);
  Bitmap* maskBits = FindBitmap(mask);
  if (!FindBitmap(color) || !maskBits) {
    DeleteObject(color);
    DeleteObject(mask);
    return 0;
  }
  for (int32_t y = 0; y < icon->height; ++y)
    for (int32_t x = 0; x < icon->width; ++x)
      maskBits->SetMonoBit(
          x, y, icon->mask[static_cast<size_t>(y) * static_cast<size_t>(icon->width) + static_cast<size_t>(x)] != 0);
  info->fIcon = 1;
  // An icon's hot spot is its centre.
  info->xHotspot = static_cast<DWORD>(icon->width / 2);
  info->yHotspot = static_cast<DWORD>(icon->height / 2);
  info->hbmColor = color;
  info->hbmMask = mask;
  return 1;
}

BOOL DestroyIcon(HICON icon) {
  if (!FindIcon(icon)) return 0;
  Handles().Erase(icon.value);
  return 1;
}

}  // namespace sf
