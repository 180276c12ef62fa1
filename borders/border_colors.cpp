#include "borders/border_colors.h"

#include <algorithm>
#include <iterator>

#include "platform/user/user.h"

namespace sf {

namespace {

// Where each field of the set comes from, in the order the fields are
// computed: the shade of BorderColor for the shaded styles, the system
// colour for the others.
struct BorderColorSource {
  Rgb BorderColorSet::*field;
  int32_t amount;
  int systemIndex;
};

constexpr BorderColorSource kBorderColorSources[] = {
    {&BorderColorSet::BorderShadow, kShadowAmount, COLOR_BTNSHADOW},
    {&BorderColorSet::BorderDarkShadow, kDarkShadowAmount, COLOR_3DDKSHADOW},
    {&BorderColorSet::BorderLight, kLightAmount, COLOR_3DLIGHT},
    {&BorderColorSet::BorderHighlight, kHighlightAmount, COLOR_BTNHIGHLIGHT},
};
static_assert(std::size(kBorderColorSources) == 4, "one source per field of BorderColorSet");

// Gradient (1), Picture (2) and Transparent (3) shade BorderColor; Standard
// (0) and every value outside the enumeration take the system colours.
constexpr int32_t kFirstShadedStyle = 1;
constexpr int32_t kLastShadedStyle = 3;

// A channel sum may pass 255 by far (a top byte in blue) or go below 0;
// 64 bits hold every sum of a channel and a 32-bit amount.
uint32_t ClampChannel(int64_t sum) { return static_cast<uint32_t>(std::clamp<int64_t>(sum, 0, 255)); }

}  // namespace

Rgb AdjustColor(OleColor color, int32_t delta) {
  // A system colour is looked up with bit 31 cleared, so even the invalid
  // colour 0xFFFFFFFF resolves (to index 0x7FFFFFFF, which is black).
  uint32_t v = color.value;
  if (color.IsSystemColor()) v = GetSysColor(static_cast<int>(color.SystemIndex())).value;

  // v is below 2^31 here. Division splits it the way the arithmetic of
  // OLE_COLOR does: everything from bit 16 up counts as blue.
  const int64_t red = (v % 65536) % 256;
  const int64_t green = (v % 65536) / 256;
  const int64_t blue = v / 65536;

  const uint32_t r = ClampChannel(red + delta);
  const uint32_t g = ClampChannel(green + delta);
  const uint32_t b = ClampChannel(blue + delta);
  return Rgb{r + 256 * g + 65536 * b};
}

BorderColorSet ComputeBorderColors(int32_t Style, OleColor BorderColor) {
  BorderColorSet set;
  const bool shaded = Style >= kFirstShadedStyle && Style <= kLastShadedStyle;
  for (const BorderColorSource& source : kBorderColorSources)
    set.*source.field = shaded ? AdjustColor(BorderColor, source.amount) : GetSysColor(source.systemIndex);
  return set;
}

}  // namespace sf
