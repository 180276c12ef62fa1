// The system colours: the classic scheme, which tests may change and put
// back to see how painters follow a colour-scheme change.
#include <array>

#include "platform/user/classic_scheme.h"
#include "platform/user/user.h"

namespace sf {

namespace {

static_assert(kClassicScheme.size() == kSystemColorCount && kSystemColorCount == COLOR_MENUBAR + 1);
constexpr int kNoColorIndex = kNoSystemColorIndex;

std::array<Rgb, kSystemColorCount>& Scheme() {
  static std::array<Rgb, kSystemColorCount> scheme = kClassicScheme;
  return scheme;
}

constexpr bool NamesColor(int index) { return index >= 0 && index < kSystemColorCount && index != kNoColorIndex; }

}  // namespace

COLORREF GetSysColor(int index) {
  if (!NamesColor(index)) return Rgb{0};
  return Scheme()[static_cast<size_t>(index)];
}

BOOL SetSysColors(int count, const int* indices, const COLORREF* colors) {
  if (count < 0 || (count > 0 && (!indices || !colors))) return 0;
  // All or nothing: a bad index anywhere leaves the scheme as it was.
  for (int i = 0; i < count; ++i)
    if (!NamesColor(indices[i])) return 0;
  for (int i = 0; i < count; ++i) Scheme()[static_cast<size_t>(indices[i])] = Rgb{colors[i].value & 0xFFFFFF};
  return 1;
}

void ResetSysColors() { Scheme() = kClassicScheme; }

}  // namespace sf
