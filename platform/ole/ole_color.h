// OleTranslateColor: the one way from an OLE_COLOR to an RGB value.
#pragma once

#include "platform/base/color.h"
#include "platform/gdi/gdi.h"
#include "platform/ole/hresult.h"

namespace sf {

// Resolves an OLE_COLOR by its top byte:
// - 0x00: a plain RGB value, passed as it is;
// - 0x80: a system colour, index in the low bytes, 0 to 30 (GetSysColor
//   at the moment of the call);
// - 0x01: an entry of palette (index in the low word); there is no default
//   palette to fall back on our true-colour display, so without a palette,
//   or for an index beyond its entries, the colour is invalid;
// - 0x02: a palette-relative RGB, which is just the RGB in the low bytes.
// Anything else is E_INVALIDARG. result may be null to only validate the
// colour; it is left unchanged on failure.
HRESULT OleTranslateColor(OLE_COLOR color, HPALETTE palette, COLORREF* result);

}  // namespace sf
