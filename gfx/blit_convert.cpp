// Copies from 24-bit and 8-bit bodies into 32-bit buffers. The alpha byte of
// the destination is left alone: decoders set it once for the whole picture.
#include "gfx/blit.h"
#include "gfx/blit_clip.h"

namespace shiori {
namespace {

// Clips a copy whose source may be read bottom row first (negative h): the
// source rows sy .. sy + |h| - 1 land in reverse order. Returns the physical
// source row of the first destination row and the row step (+1 or -1).
bool ClipConversion(BlitRect& r, const CBuffer& dst, const CBuffer& src, int& firstRow,
                    int& rowStep) {
  if (r.h >= 0) {
    if (!ClipBlit(r, dst, src)) return false;
    firstRow = r.sy;
    rowStep = 1;
    return true;
  }
  r.h = -r.h;
  if (!ClipAxis(r.x, r.sx, r.w, dst.Width(), src.Width())) return false;
  // Vertically the source runs backwards: destination row y + i reads source
  // row bottom - i. Cut the source span first (its top rows feed the last
  // destination rows), then the destination span.
  int64_t top = r.sy, bottom = int64_t{r.sy} + r.h - 1, y = r.y;
  if (top < 0) top = 0;
  if (bottom > src.Height() - 1) {
    y += bottom - (src.Height() - 1);
    bottom = src.Height() - 1;
  }
  if (y < 0) {
    bottom += y;
    y = 0;
  }
  if (y + (bottom - top + 1) > dst.Height()) top = bottom - (dst.Height() - y) + 1;
  if (bottom < top) return false;
  r.y = static_cast<int>(y);
  r.h = static_cast<int>(bottom - top + 1);
  firstRow = static_cast<int>(bottom);
  rowStep = -1;
  return true;
}

template <class PixelFn>
void ConvertRows(CBuffer& dst, int x, int y, int w, int h, const CBuffer& src, int sx, int sy,
                 int sourceBits, PixelFn convert) {
  if (!IsPixels32(dst) || !src.pixels || src.bitDepth != sourceBits) return;
  BlitRect r{x, y, w, h, sx, sy};
  int row = 0, step = 0;
  if (!ClipConversion(r, dst, src, row, step)) return;
  const int sourceBytes = sourceBits / 8;
  for (int i = 0; i < r.h; ++i, row += step) {
    uint8_t* d = dst.Row(r.y + i) + r.x * 4;
    const uint8_t* s = src.Row(row) + r.sx * sourceBytes;
    for (int j = 0; j < r.w; ++j, d += 4, s += sourceBytes) convert(d, s);
  }
}

}  // namespace

void BlitRgb24(CBuffer& dst, int x, int y, int w, int h, const CBuffer& src, int sx, int sy) {
  ConvertRows(dst, x, y, w, h, src, sx, sy, 24, [](uint8_t* d, const uint8_t* s) {
    d[0] = s[0];
    d[1] = s[1];
    d[2] = s[2];
  });
}

void BlitIndexed8(CBuffer& dst, int x, int y, int w, int h, const CBuffer& src, int sx, int sy,
                  const uint8_t* palette) {
  if (!palette) return;
  ConvertRows(dst, x, y, w, h, src, sx, sy, 8, [palette](uint8_t* d, const uint8_t* s) {
    const uint8_t* entry = palette + *s * 4;
    d[0] = entry[0];
    d[1] = entry[1];
    d[2] = entry[2];
  });
}

}  // namespace shiori
