// The stepped transitions: blinds (kinds 9 to 12) and wipes (13 to 16). They
// ignore the clock and copy a few stripes of the new picture per tick, so a
// slow tick slows them down instead of skipping frames.
#pragma once

#include "gfx/buffer.h"

namespace shiori {

// One step of the blinds: with period n and step s, the columns (kinds 9,
// 10) or rows (11, 12) s + k n (9, 11) or n - s + k n (10, 12).
void BlindsStep(CBuffer& display, const CBuffer& fresh, int kind, int n, int s);

// One step of the wipes: for k = 0 .. n + s - 1 the columns n k + s (13),
// 1280 - n k - s (14) or rows n k + s (15), 720 - n k - s (16) on screen.
void WipeStep(CBuffer& display, const CBuffer& fresh, int kind, int n, int s);

// Whether a wipe of period n has a step s left to draw.
bool WipeRunning(int kind, int n, int s);

}  // namespace shiori
