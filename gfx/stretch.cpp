// Nearest-neighbour stretching of pictures and the zoom about the centre.
#include <algorithm>
#include <vector>

#include "gfx/blit.h"
#include "gfx/blit_clip.h"
#include "gfx/simd/row_kernels.h"
#include "gfx/stretch.h"
#include "gfx/stretch_plan.h"

namespace shiori {
namespace {

// Samples are gathered into a small block on the stack and then copied or
// blended from there with the ordinary row kernels.
constexpr int kGatherBlock = 256;

// The zoom's fixed centre: the middle of the 1280 x 720 virtual screen.
constexpr int kCentreX = 640;
constexpr int kCentreY = 360;

}  // namespace

void StretchBlit(CBuffer& dst, int x, int y, int w, int h, const CBuffer& src, int sx, int sy,
                 int sw, int sh, bool alpha) {
  if (!IsPixels32(dst) || !IsPixels32(src)) return;
  thread_local std::vector<int32_t> columnStorage, rowStorage;
  StretchAxis columns, rows;
  if (!PlanStretchAxis(x, w, dst.Width(), sx, sw, src.Width(), 4, columnStorage, columns) ||
      !PlanStretchAxis(y, h, dst.Height(), sy, sh, src.Height(), 1, rowStorage, rows))
    return;
  const RowKernels& k = KernelsFor(dst);
  alignas(32) uint8_t block[kGatherBlock * 4];
  for (int j = 0; j < rows.count; ++j) {
    uint8_t* d = dst.Row(rows.start + j) + columns.start * 4;
    const uint8_t* s = src.Row(rows.index[j]);
    for (int i = 0; i < columns.count; i += kGatherBlock) {
      const int n = std::min(kGatherBlock, columns.count - i);
      k.gather(block, s, columns.index + i, n);
      if (alpha)
        k.alphaKeep(d + i * 4, block, n);
      else
        k.copyColour(d + i * 4, block, n);
    }
  }
}

void ScaleAroundCentre(const CBuffer& source, CBuffer& dest, double factor, platform::Rect* shrunk,
                       int draw) {
  const int width = source.Width(), height = source.Height();
  if (factor > 0 && factor < 1) {
    const int w = static_cast<int>(width * factor), h = static_cast<int>(height * factor);
    const int x = kCentreX - w / 2, y = kCentreY - h / 2;
    if (shrunk) *shrunk = {x, y, x + w, y + h};
    if (draw == 1) StretchBlit(dest, x, y, w, h, source, 0, 0, width, height, false);
    return;
  }
  if (draw != 1) return;
  if (factor == 1) {
    BlitCopy(dest, 0, 0, width, height, source, 0, 0);
  } else if (factor > 1) {
    const int w = static_cast<int>(width / factor), h = static_cast<int>(height / factor);
    StretchBlit(dest, kCentreX - width / 2, kCentreY - height / 2, width, height, source,
                kCentreX - w / 2, kCentreY - h / 2, w, h, false);
  }
}

}  // namespace shiori
