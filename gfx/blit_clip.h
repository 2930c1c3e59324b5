// Clipping shared by the primitives (internal to gfx/).
#pragma once

#include <algorithm>
#include <cstdint>

#include "gfx/buffer.h"

namespace shiori {

// One axis of a copy of `length` pixels from `src` to `dst`: both spans are
// cut to [0, dstSize) and [0, srcSize), their starts moving together.
// False when nothing is left. 64-bit sums keep huge inputs from wrapping.
inline bool ClipAxis(int& dst, int& src, int& length, int dstSize, int srcSize) {
  int64_t d = dst, s = src, n = length;
  if (n <= 0) return false;
  if (d < 0) {
    s -= d;
    n += d;
    d = 0;
  }
  if (s < 0) {
    d -= s;
    n += s;
    s = 0;
  }
  n = std::min({n, int64_t{dstSize} - d, int64_t{srcSize} - s});
  if (n <= 0) return false;
  dst = static_cast<int>(d);
  src = static_cast<int>(s);
  length = static_cast<int>(n);
  return true;
}

// One span of a single buffer cut to [0, size).
inline bool ClipSpan(int& start, int& length, int size) {
  int64_t s = start, n = length;
  if (n <= 0) return false;
  if (s < 0) {
    n += s;
    s = 0;
  }
  n = std::min(n, int64_t{size} - s);
  if (n <= 0) return false;
  start = static_cast<int>(s);
  length = static_cast<int>(n);
  return true;
}

struct BlitRect {
  int x, y, w, h, sx, sy;
};

inline bool ClipBlit(BlitRect& r, const CBuffer& dst, const CBuffer& src) {
  return ClipAxis(r.x, r.sx, r.w, dst.Width(), src.Width()) &&
         ClipAxis(r.y, r.sy, r.h, dst.Height(), src.Height());
}

inline bool IsPixels32(const CBuffer& b) {
  return b.pixels && b.bitDepth == 32;
}

}  // namespace shiori

namespace shiori {

// Runs `row(d, s, n)` over the clipped rectangle, each buffer advancing by
// its own pitch.
template <class RowFn>
void ForEachRow(CBuffer& dst, const CBuffer& src, const BlitRect& r, RowFn row) {
  uint8_t* d = dst.Row(r.y) + r.x * 4;
  const uint8_t* s = src.Row(r.sy) + r.sx * 4;
  for (int i = 0; i < r.h; ++i, d += dst.pitch, s += src.pitch) row(d, s, r.w);
}

// Clips a blit between two 32-bit buffers and runs `row` over it.
template <class RowFn>
void BlitRows(CBuffer& dst, int x, int y, int w, int h, const CBuffer& src, int sx, int sy,
              RowFn row) {
  if (!IsPixels32(dst) || !IsPixels32(src)) return;
  BlitRect r{x, y, w, h, sx, sy};
  if (ClipBlit(r, dst, src)) ForEachRow(dst, src, r, row);
}

}  // namespace shiori
