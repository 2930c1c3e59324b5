// The alpha blends: by the source's alpha, by one opacity, and by both.
#include <algorithm>

#include "gfx/blit.h"
#include "gfx/blit_clip.h"
#include "gfx/simd/row_kernels.h"

namespace shiori {

void BlitAlpha(CBuffer& dst, int x, int y, int w, int h, const CBuffer& src, int sx, int sy) {
  // The kernels are chosen for the destination; the lambda receives one row's destination, source
  // and pixel count.
  const RowKernels& k = KernelsFor(dst);
  BlitRows(dst, x, y, w, h, src, sx, sy,
           [&](uint8_t* d, const uint8_t* s, int n) { k.alpha(d, s, n); });
}

void BlitAlphaConst(CBuffer& dst, int x, int y, int w, int h, const CBuffer& src, int sx, int sy,
                    int opacity) {
  const RowKernels& k = KernelsFor(dst);
  // The opacity is clamped once here rather than in every row call.
  const int o = std::clamp(opacity, 0, 255);
  BlitRows(dst, x, y, w, h, src, sx, sy,
           [&](uint8_t* d, const uint8_t* s, int n) { k.alphaConst(d, s, n, o); });
}

void BlitAlphaScaled(CBuffer& dst, int x, int y, int w, int h, const CBuffer& src, int sx, int sy,
                     int opacity) {
  // Full opacity is the plain blend (255 * a >> 8 would lose a step).
  if (opacity >= 255) return BlitAlpha(dst, x, y, w, h, src, sx, sy);
  const RowKernels& k = KernelsFor(dst);
  // Only the lower bound needs clamping, since values of 255 and above have already returned.
  const int o = std::max(opacity, 0);
  BlitRows(dst, x, y, w, h, src, sx, sy,
           [&](uint8_t* d, const uint8_t* s, int n) { k.alphaScaled(d, s, n, o); });
}

void BlitTint(CBuffer& dst, int x, int y, int w, int h, const CBuffer& src, int sx, int sy,
              uint32_t colour) {
  const RowKernels& k = KernelsFor(dst);
  // The colour is converted once to pixel byte order, with alpha 0.
  const uint32_t value = PixelOfColorref(colour, 0);
  BlitRows(dst, x, y, w, h, src, sx, sy,
           [&](uint8_t* d, const uint8_t* s, int n) { k.tint(d, s, n, value); });
}

void BlitAlphaAdd(CBuffer& dst, int x, int y, int w, int h, const CBuffer& base,
                  const CBuffer& overlay, int sx, int sy) {
  if (!IsPixels32(dst) || !IsPixels32(base) || !IsPixels32(overlay)) return;
  // Both sources are read at the same place: clip against the smaller.
  BlitRect r{x, y, w, h, sx, sy};
  // Both sources are read at the same coordinates, so each axis is clipped against the smaller of
  // the two; for example, a base 100 wide and an overlay 80 wide clip to 80.
  if (!ClipAxis(r.x, r.sx, r.w, dst.Width(), std::min(base.Width(), overlay.Width())) ||
      !ClipAxis(r.y, r.sy, r.h, dst.Height(), std::min(base.Height(), overlay.Height())))
    return;
  const RowKernels& k = KernelsFor(dst);
  for (int i = 0; i < r.h; ++i) {
    // r.x and r.sx are pixel offsets, four bytes each.
    k.alphaAdd(dst.Row(r.y + i) + r.x * 4, base.Row(r.sy + i) + r.sx * 4,
               overlay.Row(r.sy + i) + r.sx * 4, r.w);
  }
}

}  // namespace shiori
