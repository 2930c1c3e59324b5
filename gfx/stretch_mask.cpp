// Nearest-neighbour stretches of 8-bit planes (transition masks).
#include <algorithm>
#include <vector>

#include "gfx/blit_clip.h"
#include "gfx/stretch.h"
#include "gfx/stretch_plan.h"

namespace shiori {
namespace {

// Plans both axes with scale 1, then calls `sample` once per visible destination pixel, row by
// row, with its destination coordinates and the source byte. It returns false, sampling nothing,
// when the source has no bytes or either axis clips to nothing.
template <class SampleFn>
bool PlanMaskStretch(int x, int y, int w, int h, int dstWidth, int dstHeight, const MaskPlane& src,
                     int sx, int sy, int sw, int sh, SampleFn sample) {
  if (!src.bytes) return false;
  thread_local std::vector<int32_t> columnStorage, rowStorage;
  StretchAxis columns, rows;
  if (!PlanStretchAxis(x, w, dstWidth, sx, sw, src.width, 1, columnStorage, columns) ||
      !PlanStretchAxis(y, h, dstHeight, sy, sh, src.height, 1, rowStorage, rows))
    return false;
  for (int j = 0; j < rows.count; ++j) {
    // rows.index holds plain row numbers, so the pitch is applied here in ptrdiff_t rather than
    // int.
    const uint8_t* s = src.bytes + static_cast<ptrdiff_t>(rows.index[j]) * src.pitch;
    for (int i = 0; i < columns.count; ++i)
      sample(columns.start + i, rows.start + j, s[columns.index[i]]);
  }
  return true;
}

}  // namespace

void StretchMask8(MaskPlane& dst, int x, int y, int w, int h, const MaskPlane& src, int sx, int sy,
                  int sw, int sh) {
  // Only the destination buffer is checked here; PlanMaskStretch checks the source.
  if (!dst.bytes) return;
  PlanMaskStretch(x, y, w, h, dst.width, dst.height, src, sx, sy, sw, sh,
                  [&dst](int dx, int dy, uint8_t v) {
                    dst.bytes[static_cast<ptrdiff_t>(dy) * dst.pitch + dx] = v;
                  });
}

void StretchMaskGrey(CBuffer& dst, int x, int y, int w, int h, const MaskPlane& src, int sx, int sy,
                     int sw, int sh, float level) {
  if (!IsPixels32(dst)) return;
  // Written so that a NaN level counts as 0.
  const float l = level > 0.0f ? (level < 1.0f ? level : 1.0f) : 0.0f;
  PlanMaskStretch(x, y, w, h, dst.Width(), dst.Height(), src, sx, sy, sw, sh,
                  [&dst, l](int dx, int dy, uint8_t s) {
                    // Truncates: l = 0.5 and s = 255 give 127.5, so v = 127. Since l is at most 1,
                    // v stays within 0..255.
                    const auto v = static_cast<uint8_t>(l * static_cast<float>(s));
                    uint8_t* p = dst.Row(dy) + dx * 4;
                    p[0] = p[1] = p[2] = v;
                    // Zero samples become a fully transparent black pixel, and any non-zero grey
                    // is opaque.
                    p[3] = v ? 255 : 0;
                  });
}

}  // namespace shiori
