// Colours in a saved game's units: red, green and blue in the top three
// bytes of one 32-bit value (the windows' fills and the gauges).
#pragma once

#include <cstdint>

namespace shiori::save {

inline int32_t PackColour(uint8_t red, uint8_t green, uint8_t blue) {
  return static_cast<int32_t>((static_cast<uint32_t>(red) << 24) |
                              (static_cast<uint32_t>(green) << 16) |
                              (static_cast<uint32_t>(blue) << 8));
}

// The byte of a packed unit that starts at bit `shift`.
inline uint8_t UnitByte(int32_t packed, int shift) {
  return static_cast<uint8_t>(static_cast<uint32_t>(packed) >> shift);
}

}  // namespace shiori::save
