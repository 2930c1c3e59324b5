// Plain copies and fills.
#include <cstring>

#include "gfx/blit.h"
#include "gfx/blit_clip.h"
#include "gfx/simd/row_kernels.h"

namespace shiori {

void BlitCopy(CBuffer& dst, int x, int y, int w, int h, const CBuffer& src, int sx, int sy) {
  if (dst.pixels == src.pixels) {
    // Scrolling within one picture: rows may overlap, so move them in the
    // order that reads each row before it is overwritten.
    if (!IsPixels32(dst)) return;
    BlitRect r{x, y, w, h, sx, sy};
    if (!ClipBlit(r, dst, src)) return;
    const bool downwards = r.y > r.sy;
    for (int i = 0; i < r.h; ++i) {
      const int row = downwards ? r.h - 1 - i : i;
      std::memmove(dst.Row(r.y + row) + r.x * 4, src.Row(r.sy + row) + r.sx * 4,
                   static_cast<size_t>(r.w) * 4);
    }
    return;
  }
  const RowKernels& k = KernelsFor(dst);
  BlitRows(dst, x, y, w, h, src, sx, sy,
           [&](uint8_t* d, const uint8_t* s, int n) { k.copy(d, s, n); });
}

void FillColour(CBuffer& dst, int x, int y, int w, int h, uint32_t colour) {
  if (!IsPixels32(dst)) return;
  if (!ClipSpan(x, w, dst.Width()) || !ClipSpan(y, h, dst.Height())) return;
  const RowKernels& k = KernelsFor(dst);
  const uint32_t value = PixelOfColorref(colour, 0);
  for (int row = 0; row < h; ++row) k.fill(dst.Row(y + row) + x * 4, w, value);
}

}  // namespace shiori
