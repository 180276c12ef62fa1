// OLE_COLOR to RGB for the run time's drawing, and the colours its puts take.
#pragma once

#include <span>

#include "platform/base/color.h"
#include "platform/ole/ole_color.h"
#include "platform/runtime/runtime_api.h"

namespace sf::runtime {

// The RGB value of color through OleTranslateColor without a palette (a
// system colour as it is now); raises 380, invalid property value, for a
// colour that does not resolve (a palette entry, a bad top byte, a system
// index beyond the last).
SF_RUNTIME_API Rgb ResolveColor(OleColor color);

// The colours ResolveColor takes: the ranges of kOleColorRanges that need no
// palette. Every colour put of the run time (a picture box's, a form's, a
// label's, a surface's mask colour) takes these and raises 380 for others.
SF_RUNTIME_API std::span<const OleColorRange> ResolvableColors();

}  // namespace sf::runtime
