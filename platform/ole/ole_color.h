// OleTranslateColor: the one way from an OLE_COLOR to an RGB value.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/base/color.h"
#include "platform/gdi/gdi.h"
#include "platform/ole/hresult.h"
#include "platform/ole/ole_api.h"
#include "platform/user/user.h"

namespace sf {

// The forms an OLE_COLOR takes, each a range of its values.
enum class OleColorForm : uint8_t {
  Rgb,           // a plain RGB value, passed as it is
  PaletteIndex,  // an entry of a palette, its index in the low word
  PaletteRgb,    // a palette-relative RGB, which is just the RGB in the low bytes
  System,        // a system colour by its index, GetSysColor at the moment of the call
};

struct OleColorRange {
  OleColorForm form;
  uint32_t first;
  uint32_t last;
  std::string_view name;  // "RGB", "system colours"
  // Whether it resolves only through a palette: there is no default palette
  // to fall back on our true-colour display.
  bool needsPalette = false;
};

// Every OLE_COLOR that resolves, by its top byte; any other value is
// E_INVALIDARG.
inline constexpr OleColorRange kOleColorRanges[] = {
    {OleColorForm::Rgb, 0x00000000, 0x00FFFFFF, "RGB"},
    {OleColorForm::PaletteIndex, 0x01000000, 0x01FFFFFF, "palette entries", true},
    {OleColorForm::PaletteRgb, 0x02000000, 0x02FFFFFF, "palette-relative RGB"},
    {OleColorForm::System, 0x80000000, 0x80000000 + kSystemColorCount - 1, "system colours"},
};

// Resolves an OLE_COLOR by the range of kOleColorRanges it lies in; a
// palette entry resolves only when palette has that entry. result may be
// null to only validate the colour; it is left unchanged on failure.
SF_OLE_API HRESULT OleTranslateColor(OLE_COLOR color, HPALETTE palette, COLORREF* result);

}  // namespace sf
