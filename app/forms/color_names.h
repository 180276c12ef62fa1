// The names colours go by: the 31 system colours of the platform, by index
// (ButtonFace is 15, the OLE_COLOR 0x8000000F), and the 148 named colours of
// CSS, as CSS means them (gray is #808080). No name is in both lists, so a
// bare name means one colour.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/base/color.h"

namespace sf::app {

// Index 25 is one the platform leaves unused (it is black).
inline constexpr size_t kSystemColorCount = 31;
const std::array<std::string_view, kSystemColorCount>& SystemColorNames();
inline constexpr std::string_view kSystemColorPrefix = "system:";

// The system colour of that name (any case), as its OLE_COLOR.
std::optional<OleColor> SystemColorNamed(std::string_view name);

struct NamedColor {
  std::string_view name;  // lower case, as CSS writes it
  uint32_t rrggbb;        // as CSS writes it: red in the high byte
};
std::span<const NamedColor> CssColors();

// The CSS colour of that name (any case).
std::optional<Rgb> CssColorNamed(std::string_view name);

}  // namespace sf::app
