// OLE_COLOR to RGB for the run time's drawing (internal to platform/runtime).
#pragma once

#include "platform/base/color.h"

namespace sf::runtime {

// The RGB value of color through OleTranslateColor (a system colour as it
// is now); raises 380, invalid property value, for a colour that does not
// resolve (a palette index, a bad top byte).
Rgb ResolveColor(OleColor color);

}  // namespace sf::runtime
