// The border colour set and AdjustColor, the one colour shading rule that
// the borders, the caption and the Transparent background share.
#pragma once

#include <cstdint>

#include "platform/base/color.h"

namespace sf {

// The four colours the classic borders draw with. Both sources (system
// colours and shades of BorderColor) give plain RGB, never a system colour.
struct BorderColorSet {
  Rgb BorderShadow;
  Rgb BorderDarkShadow;
  Rgb BorderLight;
  Rgb BorderHighlight;
  friend constexpr bool operator==(const BorderColorSet&, const BorderColorSet&) = default;
};

// The amounts that darken and lighten a border colour. The classic set
// derives its four colours with them and the blended borders add them to the
// pixels beneath.
inline constexpr int32_t kShadowAmount = -80;
inline constexpr int32_t kDarkShadowAmount = -160;
inline constexpr int32_t kLightAmount = +48;
inline constexpr int32_t kHighlightAmount = +96;

// Resolves color (a system colour through GetSysColor) and adds delta to each
// of its red, green and blue channels, each clamped to 0..255 on its own.
// Palette forms (top byte 1 or 2) are not translated: the top byte lands in
// the blue channel, which then clamps.
Rgb AdjustColor(OleColor color, int32_t delta);

// The set for a panel: the Windows 3D system colours under the Standard
// style (and any Style outside 1..3), shades of BorderColor under the
// Gradient, Picture and Transparent styles.
BorderColorSet ComputeBorderColors(int32_t Style, OleColor BorderColor);

}  // namespace sf
