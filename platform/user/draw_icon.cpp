// DrawIcon: an icon at the standard icon size, through its AND mask and XOR
// image, or blended by its alpha.
#include <algorithm>

#include "platform/gdi/objects.h"
#include "platform/user/user.h"

namespace sf {

using namespace gdi;

namespace {

// The source index for destination index i when `size` source pixels are
// drawn as `drawn` pixels: the one under the destination pixel's centre.
int32_t SourceIndex(int32_t i, int32_t drawn, int32_t size) {
  return static_cast<int32_t>((int64_t{2} * i + 1) * size / (int64_t{2} * drawn));
}

// Straight (not premultiplied) alpha over the destination, per channel,
// rounded to nearest.
uint32_t Blend(uint32_t src, uint32_t dst) {
  const uint32_t a = src >> 24;
  uint32_t out = 0;
  for (const int shift : {0, 8, 16}) {
    const uint32_t c = (src >> shift) & 0xFF;
    const uint32_t d = (dst >> shift) & 0xFF;
    out |= ((a * c + (255 - a) * d + 127) / 255) << shift;
  }
  return out;
}

// The classic pair: the AND mask keeps (1) or clears (0) the destination,
// and the colour image is XORed in.
uint32_t MaskAndXor(uint32_t src, bool transparent, uint32_t dst) {
  return (transparent ? dst : 0) ^ (src & 0x00FFFFFF);
}

// What one icon pixel makes of one destination memory word. Icons with
// alpha ignore their mask, as 32-bit icons do on Windows.
uint32_t IconOver(const Icon& icon, size_t i, uint32_t dst) {
  return icon.hasAlpha ? Blend(icon.color[i], dst) : MaskAndXor(icon.color[i], icon.mask[i] != 0, dst);
}

struct IconPlacement {
  int32_t x, y;            // where the icon's top-left lands
  int32_t drawnW, drawnH;  // the size it is drawn at
};

// The columns [left, right) of the icon's box inside the clip.
struct Columns {
  int32_t left, right;
};

void DrawIconRow(Bitmap& bitmap, int32_t y, Columns columns, const Icon& icon, const IconPlacement& at) {
  const int32_t sy = SourceIndex(y - at.y, at.drawnH, icon.height);
  const size_t rowStart = static_cast<size_t>(sy) * static_cast<size_t>(icon.width);
  for (int32_t x = columns.left; x < columns.right; ++x) {
    const size_t i = rowStart + static_cast<size_t>(SourceIndex(x - at.x, at.drawnW, icon.width));
    if (bitmap.IsMono()) {
      const uint32_t dst = bitmap.MonoBit(x, y) ? 0x00FFFFFF : 0;
      bitmap.SetMonoBit(x, y, ToMonoBit(FromPixel(IconOver(icon, i, dst))));
    } else {
      uint32_t& dst = bitmap.Row(y)[x];
      dst = IconOver(icon, i, dst);
    }
  }
}

}  // namespace

BOOL DrawIcon(HDC hdc, int x, int y, HICON handle) {
  const DrawTarget target = FindTarget(hdc);
  const Icon* icon = FindIcon(handle);
  if (!target.dc || !icon) return 0;
  if (!target.bitmap) return 1;
  // Icons of another size are scaled, nearest pixel, to the standard size.
  const IconPlacement at{x, y, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)};
  Bitmap& bitmap = *target.bitmap;
  const Rect& clip = target.clip;
  // The box's far sides may lie beyond 32 bits; the clip's do not.
  const Columns columns{std::max(x, clip.left),
                        static_cast<int32_t>(std::min<int64_t>(int64_t{x} + at.drawnW, clip.right))};
  const int32_t top = std::max(y, clip.top);
  const auto bottom = static_cast<int32_t>(std::min<int64_t>(int64_t{y} + at.drawnH, clip.bottom));
  if (columns.right <= columns.left || bottom <= top) return 1;
  for (int32_t row = top; row < bottom; ++row) DrawIconRow(bitmap, row, columns, *icon, at);
  return 1;
}

}  // namespace sf
