// The two lookup tables the engine blends with.
#pragma once

#include <cstdint>
#include <memory>

namespace shiori {

struct BlendTables {
  BlendTables();

  // multiply[a][b] = b * (a + 1) / 256.
  uint8_t Multiply(int a, int b) const { return multiply[a * 256 + b]; }
  // blend[a][b][c] = min(255, multiply[a][b] + multiply[255 - a][c]): with a the
  // opacity, b the source and c the destination value.
  uint8_t Blend(int a, int b, int c) const { return blend[(a << 16) | (b << 8) | c]; }

  std::unique_ptr<uint8_t[]> multiply;  // 256 x 256
  std::unique_ptr<uint8_t[]> blend;     // 256 x 256 x 256 (16 MiB)
};

// The tables every engine of the process reads: built on first use (the
// system screens' fades), never changed.
const BlendTables& SharedBlendTables();

}  // namespace shiori
