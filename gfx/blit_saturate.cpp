// The saturating add and subtract blends.
#include "gfx/blit.h"
#include "gfx/blit_clip.h"
#include "gfx/simd/row_kernels.h"

namespace shiori {

// BlitRows does nothing unless both buffers hold 32-bit pixels. It clips the rectangle to both
// buffers and hands each row to the add kernel.
void BlitAdd(CBuffer& dst, int x, int y, int w, int h, const CBuffer& src, int sx, int sy) {
  const RowKernels& k = KernelsFor(dst);
  BlitRows(dst, x, y, w, h, src, sx, sy,
           [&](uint8_t* d, const uint8_t* s, int n) { k.add(d, s, n); });
}

// The same path as BlitAdd, but each clipped row goes to the sub kernel.
void BlitSub(CBuffer& dst, int x, int y, int w, int h, const CBuffer& src, int sx, int sy) {
  const RowKernels& k = KernelsFor(dst);
  BlitRows(dst, x, y, w, h, src, sx, sy,
           [&](uint8_t* d, const uint8_t* s, int n) { k.sub(d, s, n); });
}

}  // namespace shiori
