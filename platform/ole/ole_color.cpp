#include "platform/ole/ole_color.h"

#include <algorithm>

#include "platform/gdi/objects.h"

namespace sf {

namespace {

const OleColorRange* RangeOf(OLE_COLOR color) {
  const auto* it = std::find_if(std::begin(kOleColorRanges), std::end(kOleColorRanges), [&](const OleColorRange& r) {
    return color.value >= r.first && color.value <= r.last;
  });
  return it == std::end(kOleColorRanges) ? nullptr : it;
}

HRESULT Resolve(OLE_COLOR color, HPALETTE palette, COLORREF* rgb) {
  const OleColorRange* range = RangeOf(color);
  if (!range) return E_INVALIDARG;
  const uint32_t low = color.value & 0x00FFFFFFu;
  switch (range->form) {
    case OleColorForm::Rgb:
    case OleColorForm::PaletteRgb: *rgb = Rgb{low}; return S_OK;
    case OleColorForm::System: *rgb = GetSysColor(static_cast<int>(low)); return S_OK;
    case OleColorForm::PaletteIndex: {
      const gdi::Palette* p = gdi::FindPalette(palette);
      const uint32_t index = color.value & 0xFFFFu;
      if (!p || index >= p->entries.size()) return E_INVALIDARG;
      *rgb = p->entries[index];
      return S_OK;
    }
  }
  return E_INVALIDARG;
}

}  // namespace

HRESULT OleTranslateColor(OLE_COLOR color, HPALETTE palette, COLORREF* result) {
  // Resolve always gets a real target, so it need not handle a null result.
  COLORREF rgb{};
  const HRESULT hr = Resolve(color, palette, &rgb);
  if (SUCCEEDED(hr) && result) *result = rgb;
  return hr;
}

}  // namespace sf
