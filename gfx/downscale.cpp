// Box reductions by 2 and by 4 (thumbnails and small previews).
#include <algorithm>

#include "gfx/blit_clip.h"
#include "gfx/stretch.h"

namespace shiori {
namespace {

// One axis of a reduction by `k`: destination pixel i reads source pixels
// src + k*i .. src + k*i + k - 1, all of which must lie in [0, srcSize).
bool ClipReducedAxis(int& dst, int& src, int& length, int dstSize, int srcSize, int k) {
  int64_t d = dst, s = src, n = length;
  if (n <= 0) return false;
  if (d < 0) {
    s -= d * k;
    n += d;
    d = 0;
  }
  if (s < 0) {
    const int64_t skip = (-s + k - 1) / k;
    d += skip;
    n -= skip;
    s += skip * k;
  }
  n = std::min({n, int64_t{dstSize} - d, (int64_t{srcSize} - s) / k});
  if (n <= 0) return false;
  dst = static_cast<int>(d);
  src = static_cast<int>(s);
  length = static_cast<int>(n);
  return true;
}

template <int kFactor>
void Downscale(CBuffer& dst, int x, int y, int w, int h, const CBuffer& src, int sx, int sy) {
  constexpr int kShift = kFactor == 2 ? 2 : 4;
  if (!IsPixels32(dst) || !IsPixels32(src)) return;
  if (!ClipReducedAxis(x, sx, w, dst.Width(), src.Width(), kFactor) ||
      !ClipReducedAxis(y, sy, h, dst.Height(), src.Height(), kFactor))
    return;
  for (int j = 0; j < h; ++j) {
    uint8_t* d = dst.Row(y + j) + x * 4;
    const uint8_t* top = src.Row(sy + j * kFactor) + sx * 4;
    for (int i = 0; i < w; ++i, d += 4, top += kFactor * 4) {
      for (int c = 0; c < 3; ++c) {
        int sum = 0;
        const uint8_t* row = top;
        for (int by = 0; by < kFactor; ++by, row += src.pitch)
          for (int bx = 0; bx < kFactor; ++bx) sum += row[bx * 4 + c];
        d[c] = static_cast<uint8_t>(sum >> kShift);
      }
    }
  }
}

}  // namespace

void Downscale2(CBuffer& dst, int x, int y, int w, int h, const CBuffer& src, int sx, int sy) {
  Downscale<2>(dst, x, y, w, h, src, sx, sy);
}

void Downscale4(CBuffer& dst, int x, int y, int w, int h, const CBuffer& src, int sx, int sy) {
  Downscale<4>(dst, x, y, w, h, src, sx, sy);
}

}  // namespace shiori
