// Bytes of the files the picture tests make, written little-endian as the
// BMP and ICO formats store their numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sf::test {

using Bytes = std::vector<uint8_t>;

inline void Put16(Bytes& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void Put32(Bytes& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
// Overwrites the number at offset at.
inline void Poke16(Bytes& b, size_t at, uint32_t v) {
  b.at(at) = static_cast<uint8_t>(v);
  b.at(at + 1) = static_cast<uint8_t>(v >> 8);
}
inline void Poke32(Bytes& b, size_t at, uint32_t v) {
  Poke16(b, at, v & 0xFFFF);
  Poke16(b, at + 2, v >> 16);
}

}  // namespace sf::test
