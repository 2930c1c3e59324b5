// The rectangle primitives between 32-bit buffers: copies, conversions from
// 24- and 8-bit bodies, blends and fills. Each takes the destination, the
// destination rectangle, the source and the source's top-left corner.
//
// Clipping: the rectangle is cut to the destination and the source together
// (a negative destination coordinate moves the source start by the same
// amount), so no primitive ever reads or writes outside either buffer. A
// rectangle that clips to nothing, a missing buffer or a buffer that is not of
// the right depth draws nothing. Colours are COLORREF values: red in the low byte.
#pragma once

#include <cstdint>

#include "gfx/buffer.h"

namespace shiori {

// d = s, all four bytes.
void BlitCopy(CBuffer& dst, int x, int y, int w, int h, const CBuffer& src, int sx, int sy);

// The whole of `to` from the same place in `from`.
inline void CopyScreen(CBuffer& to, const CBuffer& from) {
  BlitCopy(to, 0, 0, to.Width(), to.Height(), from, 0, 0);
}

// B, G, R from a 24-bit buffer (alpha untouched). A negative `h` reads the
// source rectangle of -h rows bottom row first, as bitmap file bodies lie.
void BlitRgb24(CBuffer& dst, int x, int y, int w, int h, const CBuffer& src, int sx, int sy);

// B, G, R = palette[s] from an 8-bit buffer; `palette` has 256 entries of
// B, G, R, unused. A negative `h` reads bottom row first as for BlitRgb24.
void BlitIndexed8(CBuffer& dst, int x, int y, int w, int h, const CBuffer& src, int sx, int sy,
                  const uint8_t* palette);

// d += (s - d) * s.A >> 8; the destination alpha becomes s.A.
void BlitAlpha(CBuffer& dst, int x, int y, int w, int h, const CBuffer& src, int sx, int sy);

// d += (s - d) * o >> 8 with o = opacity clamped to 0..255; alpha untouched.
void BlitAlphaConst(CBuffer& dst, int x, int y, int w, int h, const CBuffer& src, int sx, int sy,
                    int opacity);

// a = o * s.A >> 8 with o clamped to 0..255; d += (s - d) * a >> 8 and the
// destination alpha becomes a. From 255 on it is BlitAlpha.
void BlitAlphaScaled(CBuffer& dst, int x, int y, int w, int h, const CBuffer& src, int sx, int sy,
                     int opacity);

// Saturating add / subtract of B, G, R; alpha untouched.
void BlitAdd(CBuffer& dst, int x, int y, int w, int h, const CBuffer& src, int sx, int sy);
void BlitSub(CBuffer& dst, int x, int y, int w, int h, const CBuffer& src, int sx, int sy);

// d += (c - d) * s.A >> 8 for the COLORREF `colour`: only the source's alpha
// is read. Alpha untouched.
void BlitTint(CBuffer& dst, int x, int y, int w, int h, const CBuffer& src, int sx, int sy,
              uint32_t colour);

// The COLORREF `colour` on every pixel of the rectangle, alpha 0.
void FillColour(CBuffer& dst, int x, int y, int w, int h, uint32_t colour);

// A delta frame over its base, taken away from the destination:
// e = b + ((s - b) * s.A >> 8), d = max(0, d - e); the destination alpha
// becomes s.A. `base` and `overlay` are read at the same coordinates.
void BlitAlphaAdd(CBuffer& dst, int x, int y, int w, int h, const CBuffer& base,
                  const CBuffer& overlay, int sx, int sy);

// The pixel value (bytes B, G, R, A in memory) of a COLORREF with alpha `a`.
inline uint32_t PixelOfColorref(uint32_t colour, uint32_t a) {
  return ((colour >> 16) & 0xFF) | (colour & 0xFF00) | ((colour & 0xFF) << 16) | (a << 24);
}

}  // namespace shiori
