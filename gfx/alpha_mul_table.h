// AlphaMulTable[a][v] = floor(a * v / 255): the multiply table of the
// indexed-sprite drawer (out = T[a][src] + T[255 - a][dst] per channel).
#pragma once

#include <array>
#include <cstdint>

namespace shiori {

using AlphaMulRows = std::array<std::array<uint8_t, 256>, 256>;

// Built at compile time, so it needs no start-up or shutdown step.
extern const AlphaMulRows AlphaMulTable;

}  // namespace shiori
