// Cross-fading two byte streams through the blend table.
#pragma once

#include <cstdint>

#include "gfx/blend_tables.h"

namespace shiori {

// One stream of `rows` rows of `rowBytes` bytes, `step` bytes apart.
struct ByteStream {
  const uint8_t* bytes = nullptr;
  int step = 0;
};

// out = x where the first stream's byte x equals the second's y, else
// blend[o][x][y] with o = opacity clamped to 0..255 (extras screens' fades).
void BlendByTable(const BlendTables& tables, ByteStream first, ByteStream second, uint8_t* out,
                  int outStep, int rowBytes, int rows, int opacity);

}  // namespace shiori
