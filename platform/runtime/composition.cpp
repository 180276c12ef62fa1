#include "platform/runtime/composition.h"

#include <algorithm>

#include "platform/base/automation_error.h"
#include "platform/gdi/font.h"
#include "platform/ole/picture.h"
#include "platform/runtime/container_form.h"
#include "platform/runtime/control_site.h"
#include "platform/runtime/resolve_color.h"
#include "platform/runtime/user_control.h"

namespace sf::runtime {

namespace {

// A 32-bit device word, 0x00RRGGBB, of an RGB colour.
constexpr uint32_t DeviceWord(Rgb c) { return (c.Red() << 16) | (c.Green() << 8) | c.Blue(); }
constexpr uint32_t kColorBits = 0x00FFFFFF;

// The mask picture as 32-bit device words: a bitmap as it is (monochrome
// turned black and white), an icon drawn over the mask colour. Empty when
// the picture is neither.
struct MaskImage {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> words;
};

MaskImage ReadCanvas(const MemoryCanvas& canvas, int32_t width, int32_t height) {
  MaskImage m{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * static_cast<size_t>(height))};
  const auto bytes = static_cast<LONG>(m.words.size() * sizeof(uint32_t));
  if (GetBitmapBits(canvas.bitmap(), bytes, m.words.data()) != bytes) return {};
  return m;
}

MaskImage ReadMask(const Picture* mask, Rgb maskColor) {
  if (!mask) return {};
  if (const HICON icon = mask->Icon()) {
    const int32_t w = GetSystemMetrics(SM_CXICON);
    const int32_t h = GetSystemMetrics(SM_CYICON);
    const MemoryCanvas canvas(w, h);
    if (!canvas.ok()) return {};
    const OwnedBrush brush(CreateSolidBrush(maskColor));
    const RECT all{0, 0, w, h};
    FillRect(canvas.dc(), &all, brush.get());
    DrawIcon(canvas.dc(), 0, 0, icon);
    return ReadCanvas(canvas, w, h);
  }
  const HBITMAP bitmap = mask->Bitmap();
  BITMAP info;
  if (!bitmap || GetObject(bitmap, sizeof info, &info) == 0 || info.bmWidth <= 0 || info.bmHeight <= 0) return {};
  // Drawn into a colour canvas, a monochrome mask becomes black (0) and
  // white (1) through the memory DC's default colours.
  const MemoryCanvas source(bitmap);
  const MemoryCanvas canvas(info.bmWidth, info.bmHeight);
  if (!source.ok() || !canvas.ok()) return {};
  BitBlt(canvas.dc(), 0, 0, info.bmWidth, info.bmHeight, source.dc(), 0, 0, SRCCOPY);
  return ReadCanvas(canvas, info.bmWidth, info.bmHeight);
}

void FillBox(HDC dc, const Rect& box, OleColor color) {
  const OwnedBrush brush(CreateSolidBrush(ResolveColor(color)));
  FillRect(dc, &box, brush.get());
}

void DrawLabel(HDC dc, const ControlSite& site, const Rect& box) {
  const LabelStyle& style = site.Label();
  if (style.opaque) FillBox(dc, box, style.backColor);
  if (style.caption.empty()) return;
  const Ref<FontObject> font = style.font ? style.font : site.Form().Font();
  const Rgb color = ResolveColor(style.foreColor);
  const ScopedSelect select(dc, font->Realize());
  const COLORREF previous = SetTextColor(dc, color);
  RECT r = box;
  DrawTextA(dc, Utf8ToWindows1252(style.caption).c_str(), -1, &r, DT_WORDBREAK);
  SetTextColor(dc, previous);
}

// The site's own picture, without the sites inside it. A site that cannot
// be drawn (a label whose colour does not resolve) is left out, so that one
// bad control does not stop the container's composition.
void DrawSiteItself(HDC dc, const ControlSite& site, int32_t x, int32_t y) {
  const Rect bounds = site.Bounds();
  const Rect box{x, y, static_cast<int32_t>(x + bounds.Width()), static_cast<int32_t>(y + bounds.Height())};
  try {
    switch (site.Kind()) {
      case SiteKind::UserControl:
        if (const UserControl* surface = site.Surface()) DrawSurface(dc, x, y, *surface);
        break;
      case SiteKind::Label: DrawLabel(dc, site, box); break;
      case SiteKind::Box: FillBox(dc, box, site.FillColor()); break;
      case SiteKind::NoVisibleArea: break;
    }
  } catch (const AutomationError&) {
    // Left out; see above.
  }
}

}  // namespace

void ComposeSite(HDC dc, const ControlSite& site, int32_t x, int32_t y) {
  if (!site.Visible()) return;
  if (site.Children().empty()) {
    DrawSiteItself(dc, site, x, y);
    return;
  }
  // The contained sites are clipped to their container: all of it is drawn
  // on a canvas of its size that starts as what lies behind it.
  const Rect bounds = site.Bounds();
  const auto w = static_cast<int32_t>(bounds.Width());
  const auto h = static_cast<int32_t>(bounds.Height());
  const MemoryCanvas canvas(w, h);
  if (!canvas.ok()) {
    DrawSiteItself(dc, site, x, y);
    return;
  }
  BitBlt(canvas.dc(), 0, 0, w, h, dc, x, y, SRCCOPY);
  DrawSiteItself(canvas.dc(), site, 0, 0);
  for (const auto& child : site.Children()) {
    const Rect at = child->Bounds();
    ComposeSite(canvas.dc(), *child, at.left, at.top);
  }
  BitBlt(dc, x, y, w, h, canvas.dc(), 0, 0, SRCCOPY);
}

std::vector<uint8_t> SurfaceOpacity(const UserControl& control) {
  const int32_t w = control.PixelWidth();
  const int32_t h = control.PixelHeight();
  const bool opaque = control.get_BackStyle() == vbOpaque;
  std::vector<uint8_t> shows(static_cast<size_t>(w) * static_cast<size_t>(h), opaque ? 1 : 0);
  if (opaque) return shows;
  const Rgb maskColor = ResolveColor(control.get_MaskColor());
  const Ref<Picture> picture = control.get_MaskPicture();
  const MaskImage mask = ReadMask(picture.get(), maskColor);
  const uint32_t key = DeviceWord(maskColor);
  const int32_t rows = std::min(h, mask.height);
  const int32_t columns = std::min(w, mask.width);
  for (int32_t y = 0; y < rows; ++y) {
    const uint32_t* in = mask.words.data() + static_cast<size_t>(y) * static_cast<size_t>(mask.width);
    uint8_t* out = shows.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
    for (int32_t x = 0; x < columns; ++x) out[x] = (in[x] & kColorBits) != key ? 1 : 0;
  }
  return shows;
}

void DrawSurface(HDC dc, int32_t x, int32_t y, const UserControl& control) {
  const int32_t w = control.PixelWidth();
  const int32_t h = control.PixelHeight();
  if (control.get_BackStyle() == vbOpaque) {
    BitBlt(dc, x, y, w, h, control.hDC(), 0, 0, SRCCOPY);
    return;
  }
  // One copy per run of pixels that show.
  const std::vector<uint8_t> shows = SurfaceOpacity(control);
  for (int32_t row = 0; row < h; ++row) {
    const uint8_t* line = shows.data() + static_cast<size_t>(row) * static_cast<size_t>(w);
    int32_t column = 0;
    while (column < w) {
      while (column < w && !line[column]) ++column;
      const int32_t start = column;
      while (column < w && line[column]) ++column;
      if (column > start) BitBlt(dc, x + start, y + row, column - start, 1, control.hDC(), start, row, SRCCOPY);
    }
  }
}

AlphaPicture RenderWithAlpha(int32_t width, int32_t height, const std::function<void(HDC)>& draw) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == 0 || height == 0) return AlphaPicture{width, height, {}, {}};
  const MemoryCanvas overBlack(width, height);
  const MemoryCanvas overWhite(width, height);
  if (!overBlack.ok() || !overWhite.ok()) throw AutomationError(kErrOutOfMemory);
  const RECT all{0, 0, width, height};
  FillRect(overWhite.dc(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  draw(overBlack.dc());
  draw(overWhite.dc());
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  std::vector<uint32_t> black(count);
  std::vector<uint32_t> white(count);
  const auto bytes = static_cast<LONG>(count * sizeof(uint32_t));
  GetBitmapBits(overBlack.bitmap(), bytes, black.data());
  GetBitmapBits(overWhite.bitmap(), bytes, white.data());

  AlphaPicture picture{width, height, {}, std::vector<uint8_t>(count)};
  std::vector<uint32_t> colors(count);
  for (size_t i = 0; i < count; ++i) {
    // Over black a pixel is c * a; over white c * a + (1 - a): the
    // difference is what shows through. The green channel stands for all.
    const auto b = static_cast<int32_t>((black[i] >> 8) & 0xFF);
    const auto w = static_cast<int32_t>((white[i] >> 8) & 0xFF);
    const int32_t a = std::clamp(255 - (w - b), 0, 255);
    picture.alpha[i] = static_cast<uint8_t>(a);
    uint32_t color = 0;
    for (int shift : {0, 8, 16}) {
      const uint32_t premultiplied = (black[i] >> shift) & 0xFF;
      const auto alpha = static_cast<uint32_t>(a);
      const uint32_t channel = a == 0 ? 0 : std::min<uint32_t>(255, (premultiplied * 255 + alpha / 2) / alpha);
      color |= channel << shift;
    }
    colors[i] = color;
  }
  picture.bitmap = OwnedBitmap(CreateBitmap(width, height, 1, 32, colors.data()));
  if (!picture.bitmap) throw AutomationError(kErrOutOfMemory);
  return picture;
}

}  // namespace sf::runtime
