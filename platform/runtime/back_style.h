// BackStyle, shared by the user control's surface and the forms' labels:
// see-through (what is behind shows) or opaque.
#pragma once

#include <cstdint>

namespace sf::runtime {

inline constexpr int16_t vbTransparent = 0;
inline constexpr int16_t vbOpaque = 1;

}  // namespace sf::runtime
