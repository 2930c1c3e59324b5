/*
 * Cross-fades two byte streams row by row. Each differing pair of bytes is looked up in one 64 KiB
 * plane of the blend table, chosen by the clamped opacity.
 */
#include "gfx/blend_by_table.h"

#include <algorithm>

namespace shiori {

void BlendByTable(const BlendTables& tables, ByteStream first, ByteStream second, uint8_t* out,
                  int outStep, int rowBytes, int rows, int opacity) {
  if (!first.bytes || !second.bytes || !out || !tables.blend) return;
  // Plane o starts at o << 16; within it, x selects the row and y the byte.
  const uint8_t* plane = &tables.blend[static_cast<size_t>(std::clamp(opacity, 0, 255)) << 16];
  for (int j = 0; j < rows; ++j) {
    const uint8_t* x = first.bytes + static_cast<ptrdiff_t>(j) * first.step;
    const uint8_t* y = second.bytes + static_cast<ptrdiff_t>(j) * second.step;
    uint8_t* o = out + static_cast<ptrdiff_t>(j) * outStep;
    // Equal bytes are kept exactly, because the table does not always return them:
    // blend[128][1][1] is 0.
    for (int i = 0; i < rowBytes; ++i) o[i] = x[i] == y[i] ? x[i] : plane[(x[i] << 8) | y[i]];
  }
}

}  // namespace shiori
