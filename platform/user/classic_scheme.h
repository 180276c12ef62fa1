// The classic Windows colour scheme, the system colours of our own
// platform; the native build's tests give the real platform the same
// scheme, so that both draw the same colours.
#pragma once

#include <array>

#include "platform/base/color.h"

namespace sf {

inline constexpr int kClassicSchemeSize = 31;

// The classic Windows scheme as COLORREF values 0x00BBGGRR, by index. Index
// 25 names no colour in this scheme and reads as black.
inline constexpr std::array<Rgb, kClassicSchemeSize> kClassicScheme = {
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
// Index 25 names no system colour.
inline constexpr int kNoSystemColorIndex = 25;

}  // namespace sf
