/*
 * Fills or tints a clipped rectangle of 32-bit pixels from src into dst row by row, adding one
 * offset per channel that is worked out once from the colour and percent.
 */
#include "scene/rect_tint.h"

#include <algorithm>
#include <cstdint>

#include "gfx/blit.h"

namespace shiori {

void RectTint(int left, int top, int right, int bottom, int red, int green, int blue, int percent,
              CBuffer& dst, const CBuffer& src) {
  if (!dst.pixels || !src.pixels || dst.bitDepth != 32 || src.bitDepth != 32) return;
  const int x0 = std::max(left, 0), y0 = std::max(top, 0);
  // Right and bottom are inclusive, hence the +1.
  const int x1 = std::min({right + 1, dst.Width(), src.Width()});
  const int y1 = std::min({bottom + 1, dst.Height(), src.Height()});
  if (x1 <= x0 || y1 <= y0) return;
  // Blue first, to match the pixel's byte order.
  const int colour[3] = {blue, green, red};
  int offset[3];
  for (int c = 0; c < 3; ++c)
    offset[c] = percent > 0 ? colour[c] * percent / 100 : percent * (255 - colour[c]) / 100;
  for (int y = y0; y < y1; ++y) {
    const uint8_t* s = src.Row(y) + x0 * 4;
    uint8_t* d = dst.Row(y) + x0 * 4;
    for (int x = x0; x < x1; ++x, s += 4, d += 4) {
      for (int c = 0; c < 3; ++c)
        d[c] =
            static_cast<uint8_t>(percent == 0 ? colour[c] : std::clamp(s[c] + offset[c], 0, 255));
      d[3] = 0;
    }
  }
}

}  // namespace shiori
