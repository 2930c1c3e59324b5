// The per-call sample tables of the nearest-neighbour stretches (internal to gfx/).
#pragma once

#include <cstdint>
#include <vector>

namespace shiori {

// One axis of a stretch after clipping: destination pixels start .. start +
// count - 1, each reading source pixel index[i] (already times the scale).
struct StretchAxis {
  int start = 0;
  int count = 0;
  const int32_t* index = nullptr;
};

// Plans the destination span (dst, length) in [0, dstSize) sampling the
// source span (src, extent), every sample kept inside [0, srcSize). Uses
// `storage` (grown, never shrunk, so steady drawing does not allocate).
bool PlanStretchAxis(int dst, int length, int dstSize, int src, int extent, int srcSize, int scale,
                     std::vector<int32_t>& storage, StretchAxis& out);

}  // namespace shiori
