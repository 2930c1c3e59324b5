/*
 * Builds the nearest-neighbour sample table for one axis of a stretch. PlanStretchAxis clips the
 * destination span to the buffer and fills only the visible entries through BuildIndexTable. It
 * then clamps them into the source and applies the scale. The StretchAxis it returns points into
 * `storage`, so it is valid only until that storage is next resized or reused.
 */
#include "gfx/stretch_plan.h"

#include <algorithm>

#include "gfx/stretch.h"

namespace shiori {

void BuildIndexTable(int32_t* table, int first, int count, int n, int start, int extent,
                     int scale) {
  if (n <= 0 || extent <= 0) return;
  const float perSample = static_cast<float>(extent);
  for (int k = 0; k < count; ++k) {
    const int i = first + k;
    // With extent 2 and n 4, i = 0..3 gives 0.5, 1.0, 1.5 and 2.0, which truncate to 0, 1, 1, 2;
    // the next line turns the 2 into 1.
    int offset = static_cast<int>(static_cast<float>(i) * perSample / static_cast<float>(n) + 0.5f);
    // Magnifying rounds the last samples up to `extent` itself, one pixel past
    // the source rectangle: keep them on its last pixel.
    offset = std::min(offset, extent - 1);
    table[k] = (start + offset) * scale;
  }
}

bool PlanStretchAxis(int dst, int length, int dstSize, int src, int extent, int srcSize, int scale,
                     std::vector<int32_t>& storage, StretchAxis& out) {
  if (length <= 0 || extent <= 0 || srcSize <= 0) return false;
  const int64_t begin = std::max<int64_t>(dst, 0);
  const int64_t end = std::min<int64_t>(int64_t{dst} + length, dstSize);
  if (end <= begin) return false;
  const int count = static_cast<int>(end - begin);
  if (storage.size() < static_cast<size_t>(count)) storage.resize(count);
  // first = begin - dst skips the clipped-off entries: dst -3 starts at entry 3. The scale is 1 so
  // that the clamp below compares pixel numbers.
  BuildIndexTable(storage.data(), static_cast<int>(begin - dst), count, length, src, extent, 1);
  // Needed because the source span (src, extent) may itself reach outside the source buffer.
  for (int i = 0; i < count; ++i) storage[i] = std::clamp(storage[i], 0, srcSize - 1) * scale;
  out.start = static_cast<int>(begin);
  out.count = count;
  out.index = storage.data();
  return true;
}

}  // namespace shiori
