#include "gfx/alpha_mul_table.h"

namespace shiori {
namespace {

// Row by row with a running sum: column j holds (a added j times) / 255, which
// is exactly floor(a * j / 255) without a multiply per entry.
constexpr AlphaMulRows BuildAlphaMulTable() {
  AlphaMulRows table{};
  for (int a = 0; a < 256; ++a) {
    int sum = 0;
    for (int v = 0; v < 256; ++v) {
      table[a][v] = static_cast<uint8_t>(sum / 255);
      sum += a;
    }
  }
  return table;
}

}  // namespace

constinit const AlphaMulRows AlphaMulTable = BuildAlphaMulTable();

}  // namespace shiori
