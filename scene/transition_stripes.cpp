/*
 * Draws the blinds and wipes as a few one-pixel columns or rows of the new picture per call, with
 * the step counter kept by the caller; CopyColumn and CopyRow skip lines off the screen.
 */
#include "scene/transition_stripes.h"

#include "gfx/blit.h"

namespace shiori {
namespace {

// One column or row; BlitCopy clips what lies off the screen.
void CopyColumn(CBuffer& display, const CBuffer& fresh, int x) {
  if (x >= 0 && x < display.Width()) BlitCopy(display, x, 0, 1, display.Height(), fresh, x, 0);
}
void CopyRow(CBuffer& display, const CBuffer& fresh, int y) {
  if (y >= 0 && y < display.Height()) BlitCopy(display, 0, y, display.Width(), 1, fresh, 0, y);
}

}  // namespace

void BlindsStep(CBuffer& display, const CBuffer& fresh, int kind, int n, int s) {
  if (n <= 0) return;
  const bool columns = kind == 9 || kind == 10;
  // With n = 8 and s = 3, kind 9 copies columns 3, 11, 19 and so on, while kind 10 copies columns
  // 5, 13, 21 and so on.
  const int first = (kind == 9 || kind == 11) ? s : n - s;
  const int extent = columns ? display.Width() : display.Height();
  for (int v = first; v < extent; v += n) {
    if (columns)
      CopyColumn(display, fresh, v);
    else
      CopyRow(display, fresh, v);
  }
}

bool WipeRunning(int kind, int n, int s) {
  const int extent = (kind == 13 || kind == 14) ? 1280 : 720;
  // Kind 13 with n = 16 keeps running while s < 80; a period of 0 or less never runs.
  return n > 0 && n * s < extent;
}

void WipeStep(CBuffer& display, const CBuffer& fresh, int kind, int n, int s) {
  // Kind 13 with n = 4 and s = 2 has k run from 0 to 5 and copies columns 2, 6, 10, 14, 18 and 22.
  for (int k = 0; k <= n + s - 1; ++k) {
    switch (kind) {
      case 13:
        CopyColumn(display, fresh, n * k + s);
        break;
      case 14:
        CopyColumn(display, fresh, 1280 - n * k - s);
        break;
      case 15:
        CopyRow(display, fresh, n * k + s);
        break;
      default:
        CopyRow(display, fresh, 720 - n * k - s);
        break;
    }
  }
}

}  // namespace shiori
