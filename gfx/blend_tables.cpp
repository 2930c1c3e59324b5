/*
 * Builds the 64 KiB multiply table and the 16 MiB blend table from it, and hands out one shared
 * copy that is built on first use.
 */
#include "gfx/blend_tables.h"

#include <algorithm>

namespace shiori {

BlendTables::BlendTables()
    : multiply(new uint8_t[256 * 256]), blend(new uint8_t[256 * 256 * 256]) {
  for (int a = 0; a < 256; ++a)
    for (int b = 0; b < 256; ++b) multiply[a * 256 + b] = static_cast<uint8_t>(b * (a + 1) / 256);
  for (int a = 0; a < 256; ++a) {
    const uint8_t* source = &multiply[a * 256];
    // The destination weight is 255 - a, so the two weights (a + 1 and 256 - a) add up to 256.
    const uint8_t* dest = &multiply[(255 - a) * 256];
    for (int b = 0; b < 256; ++b) {
      uint8_t* row = &blend[(a << 16) | (b << 8)];
      for (int c = 0; c < 256; ++c)
        row[c] = static_cast<uint8_t>(std::min(255, source[b] + dest[c]));
    }
  }
}

const BlendTables& SharedBlendTables() {
  // A function-local static is built once, on the first call, with initialisation safe across
  // threads.
  static const BlendTables tables;
  return tables;
}

}  // namespace shiori
