/*
 * Resolves an OLE_COLOR by switching on its top byte, and writes the caller's result only on
 * success.
 */
#include "platform/ole/ole_color.h"

#include "platform/gdi/objects.h"
#include "platform/user/user.h"

namespace sf {

namespace {

constexpr uint32_t kTopPlain = 0x00;
constexpr uint32_t kTopPaletteIndex = 0x01;
constexpr uint32_t kTopPaletteRgb = 0x02;
constexpr uint32_t kTopSystem = 0x80;

HRESULT Resolve(OLE_COLOR color, HPALETTE palette, COLORREF* rgb) {
  const uint32_t low = color.value & 0x00FFFFFFu;
  switch (color.value >> 24) {
    case kTopPlain:
    case kTopPaletteRgb: *rgb = Rgb{low}; return S_OK;
    case kTopSystem:
      // All 24 low bits count as the index, so 0x80010005 is refused, not read as 5.
      if (low >= static_cast<uint32_t>(kSystemColorCount)) return E_INVALIDARG;
      *rgb = GetSysColor(static_cast<int>(low));
      return S_OK;
    case kTopPaletteIndex: {
      const gdi::Palette* p = gdi::FindPalette(palette);
      // Only the low word counts here: 0x01050002 means entry 2.
      const uint32_t index = color.value & 0xFFFFu;
      if (!p || index >= p->entries.size()) return E_INVALIDARG;
      *rgb = p->entries[index];
      return S_OK;
    }
    default: return E_INVALIDARG;
  }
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
