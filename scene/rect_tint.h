// RectTint: a rectangle filled with a colour, or tinted towards it (or
// darkened by its complement) by a percentage. Gauge bars are drawn with it.
#pragma once

#include "gfx/buffer.h"

namespace shiori {

// (left, top) to (right, bottom) inclusive, clipped to both pictures. Percent 0:
// every pixel becomes (blue, green, red) with alpha 0. Percent > 0: each
// channel + trunc(colour x percent / 100); percent < 0: + trunc(percent x
// (255 - colour) / 100); clamped to 0..255, alpha 0. `src` may be `dst`.
void RectTint(int left, int top, int right, int bottom, int red, int green, int blue, int percent,
              CBuffer& dst, const CBuffer& src);

}  // namespace shiori
