// The system colours: the classic scheme, which tests may change and put
// back to see how painters follow a colour-scheme change.
#include <array>

#include "platform/user/user.h"

namespace sf {

namespace {

// The classic Windows scheme as COLORREF values 0x00BBGGRR, by index. Index
// 25 names no colour in this scheme and reads as black.
constexpr std::array<Rgb, kSystemColorCount> kClassicScheme = {
    Rgb{0xC0C0C0},  // 0  COLOR_SCROLLBAR
    Rgb{0x808000},  // 1  COLOR_BACKGROUND: the teal desktop
    Rgb{0x800000},  // 2  COLOR_ACTIVECAPTION: navy
    Rgb{0x808080},  // 3  COLOR_INACTIVECAPTION
    Rgb{0xC0C0C0},  // 4  COLOR_MENU
    Rgb{0xFFFFFF},  // 5  COLOR_WINDOW
    Rgb{0x000000},  // 6  COLOR_WINDOWFRAME
    Rgb{0x000000},  // 7  COLOR_MENUTEXT
    Rgb{0x000000},  // 8  COLOR_WINDOWTEXT
    Rgb{0xFFFFFF},  // 9  COLOR_CAPTIONTEXT
    Rgb{0xC0C0C0},  // 10 COLOR_ACTIVEBORDER
    Rgb{0xC0C0C0},  // 11 COLOR_INACTIVEBORDER
    Rgb{0x808080},  // 12 COLOR_APPWORKSPACE
    Rgb{0x800000},  // 13 COLOR_HIGHLIGHT: navy
    Rgb{0xFFFFFF},  // 14 COLOR_HIGHLIGHTTEXT
    Rgb{0xC0C0C0},  // 15 COLOR_BTNFACE
    Rgb{0x808080},  // 16 COLOR_BTNSHADOW
    Rgb{0x808080},  // 17 COLOR_GRAYTEXT
    Rgb{0x000000},  // 18 COLOR_BTNTEXT
    Rgb{0xC0C0C0},  // 19 COLOR_INACTIVECAPTIONTEXT
    Rgb{0xFFFFFF},  // 20 COLOR_BTNHIGHLIGHT
    Rgb{0x000000},  // 21 COLOR_3DDKSHADOW
    Rgb{0xDFDFDF},  // 22 COLOR_3DLIGHT
    Rgb{0x000000},  // 23 COLOR_INFOTEXT
    Rgb{0xE1FFFF},  // 24 COLOR_INFOBK: pale yellow
    Rgb{0x000000},  // 25 no colour
    Rgb{0x800000},  // 26 COLOR_HOTLIGHT
    Rgb{0xD08410},  // 27 COLOR_GRADIENTACTIVECAPTION
    Rgb{0xB5B5B5},  // 28 COLOR_GRADIENTINACTIVECAPTION
    Rgb{0x800000},  // 29 COLOR_MENUHILIGHT
    Rgb{0xC0C0C0},  // 30 COLOR_MENUBAR
};
static_assert(kClassicScheme.size() == COLOR_MENUBAR + 1);

constexpr int kNoColorIndex = 25;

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
