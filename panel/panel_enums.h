// The panel's five enumerations. Their names and values are part of the
// automation interface (the type library lists the same members; a test
// holds the two together). The properties that carry them store any 32-bit
// value: the painters treat a value outside an enumeration as their own
// descriptions say (an Appearance outside 0..7 draws the etched border, an
// Alignment outside 0..8 centres the caption, a Style above 3 paints like
// sfsStandard).
#pragma once

#include <cstdint>

#include "background/background_styles.h"  // sfStyle and sfAutoSize, which the background steps test
#include "background/caption.h"       // sfAlignment and sfCaptionStyle, which the caption renderer places and decorates
#include "borders/border_painter.h"   // sfAppearance, which the border painter dispatches on
#include "gradient/gradient_enums.h"  // GradType and GradBlendMode, for GradientType and GradientBlendMode
