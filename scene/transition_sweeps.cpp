// The renderers that move whole regions: the clock wipes, the wave, the two
// flattenings, the streaks and the scattering discs.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "gfx/blit.h"
#include "gfx/stretch.h"
#include "scene/transition_patterns.h"

namespace shiori {
namespace {

// Horizontal distance swept per unit of distance from the centre along the
// starting edge; infinite once the quarter is swept whole.
double Run(double theta) {
  if (theta <= 0) return 0;
  if (theta >= 90) return 1e9;
  return theta <= 45 ? theta / 45 : 45 / (90 - theta);
}

void CopySpan(CBuffer& display, const CBuffer& from, int y, int x0, int x1) {
  x0 = std::max(x0, 0);
  x1 = std::min(x1, display.Width());
  if (x1 > x0) BlitCopy(display, x0, y, x1 - x0, 1, from, x0, y);
}

// A span length in pixels; a whole quarter's run would overflow an int.
int Span(double length) {
  return static_cast<int>(std::ceil(std::min(length, 640.0)));
}

}  // namespace

void ClockWipe(CBuffer& display, const CBuffer& old, const CBuffer& fresh,
               const double degrees[4]) {
  BlitCopy(display, 0, 0, display.Width(), display.Height(), old, 0, 0);
  for (int q = 0; q < 4; ++q) {
    const double run = Run(degrees[q]);
    if (run == 0) continue;
    const bool top = q == 0 || q == 3;
    for (int y = top ? 0 : kCentreY; y < (top ? kCentreY : 720); ++y) {
      // u runs along the quarter's starting edge, v across it in the sweep's direction.
      switch (q) {
        case 0: {  // from 12 o'clock: u = height above the centre, v = to the right
          const double u = kCentreY - y;
          CopySpan(display, fresh, y, kCentreX, kCentreX + Span(run * u));
          break;
        }
        case 1: {  // from 3 o'clock: v = depth below, swept where u > v / run
          const double v = y - kCentreY;
          CopySpan(display, fresh, y, kCentreX + static_cast<int>(std::floor(v / run)) + 1, 1280);
          break;
        }
        case 2: {  // from 6 o'clock: u = depth below, v = to the left
          const double u = y - kCentreY + 1;
          CopySpan(display, fresh, y, kCentreX - Span(run * u), kCentreX);
          break;
        }
        default: {  // from 9 o'clock: v = height above
          const double v = kCentreY - 1 - y;
          CopySpan(display, fresh, y, 0, kCentreX - static_cast<int>(std::floor(v / run)) - 1);
          break;
        }
      }
    }
  }
}

void Wave(CBuffer& display, const CBuffer& source, double amount, float phase) {
  const int width = std::min(display.Width(), source.Width());
  const int height = std::min(display.Height(), source.Height());
  for (int y = 0; y < height; ++y) {
    const int shift = static_cast<int>(amount * 1280 * std::sin(phase + 0.05 * y));
    FillColour(display, 0, y, width, 1, 0);
    if (shift >= 0)
      BlitCopy(display, shift, y, width - shift, 1, source, 0, y);
    else
      BlitCopy(display, 0, y, width + shift, 1, source, -shift, y);
  }
}

void Flatten(CBuffer& display, const CBuffer& source, double amount, bool vertical) {
  const int b = static_cast<int>(amount * 720 / 2);
  const int c = static_cast<int>(amount * 1280 / 2);
  FillColour(display, 0, 0, 1280, 720, 0);
  if (!vertical && 720 - 2 * b > 0)
    StretchBlit(display, 0, b, 1280, 720 - 2 * b, source, c, 0, 1280 - 2 * c, 720, false);
  if (vertical && 1280 - 2 * c > 0)
    StretchBlit(display, c, 0, 1280 - 2 * c, 720, source, 0, b, 1280, 720 - 2 * b, false);
}

int NextRandom(uint32_t& seed) {
  seed = seed * 214013u + 2531011u;
  return static_cast<int>((seed >> 16) & 0x7FFF);
}

void Streaks(CBuffer& display, const CBuffer& source, int a, bool vertical, uint32_t& seed) {
  if (a <= 0) return;
  const int lines = vertical ? 1280 : 720, length = vertical ? 720 : 1280;
  for (int line = 0; line < lines; ++line) {
    for (int at = 0; at < length;) {
      const int run = std::min(NextRandom(seed) % a + 1, length - at);
      uint32_t sum[3] = {0, 0, 0};
      for (int k = at; k < at + run; ++k) {
        const uint8_t* p = vertical ? source.Row(k) + line * 4 : source.Row(line) + k * 4;
        for (int ch = 0; ch < 3; ++ch) sum[ch] += p[ch];
      }
      const uint32_t n = static_cast<uint32_t>(run);
      const uint32_t colour = sum[2] / n | (sum[1] / n) << 8 | (sum[0] / n) << 16;
      if (vertical)
        FillColour(display, line, at, 1, run, colour);
      else
        FillColour(display, at, line, run, 1, colour);
      at += run;
    }
  }
}

void ScatterPoint(int i, int& startX, int& startY, int& endX, int& endY) {
  const int k = i % 32, j = i / 32;
  startX = 12 + 25 * k;
  startY = 9 + 75 * j / 4;
  // Fixed ends spread over the whole space: four chosen ones, the rest from
  // a hash of the point's number.
  switch (i) {
    case 0:
      endX = 391, endY = 21;
      return;
    case 1:
      endX = 742, endY = 381;
      return;
    case 2:
      endX = 34, endY = 117;
      return;
    case 1023:
      endX = 634, endY = 318;
      return;
    default:
      break;
  }
  // A multiply-xorshift hash of the number: neighbouring points land far apart.
  uint32_t h = static_cast<uint32_t>(i) * 2654435761u;
  h ^= h >> 15;
  h *= 2246822519u;
  h ^= h >> 13;
  h *= 3266489917u;
  h ^= h >> 16;
  endX = 1 + static_cast<int>(h % 799);
  endY = static_cast<int>((h / 799) % 600);
}

void ScatterDiscs(CBuffer& display, const CBuffer& old, const CBuffer& fresh, double amount) {
  BlitCopy(display, 0, 0, display.Width(), display.Height(), fresh, 0, 0);
  const int r = static_cast<int>((1 - amount) * 9);
  if (r < 0) return;
  // The half-widths of the disc's rows from the midpoint circle.
  std::array<int, 19> half;
  half.fill(-1);
  auto mark = [&half, r](int dy, int w) { half[dy + r] = std::max(half[dy + r], w); };
  for (int x = r, y = 0, err = r; y <= x;) {
    mark(y, x), mark(-y, x), mark(x, y), mark(-x, y);
    err -= 2 * y + 1;
    ++y;
    if (err < 0) err += 2 * --x;
  }
  for (int i = 0; i < 1024; ++i) {
    int sx, sy, ex, ey;
    ScatterPoint(i, sx, sy, ex, ey);
    sx = sx * 1280 / 800, sy = sy * 720 / 600, ex = ex * 1280 / 800, ey = ey * 720 / 600;
    const int cx = sx + static_cast<int>(amount * (ex - sx));
    const int cy = sy + static_cast<int>(amount * (ey - sy));
    for (int dy = -r; dy <= r; ++dy) {
      const int w = half[dy + r];
      if (w < 0) continue;
      // BlitCopy clips both pictures; the span is cut on the left by hand
      // so the source keeps its offset from the destination.
      int x0 = cx - w, from = sx - w;
      if (x0 < 0) from -= x0, x0 = 0;
      if (from < 0) x0 -= from, from = 0;
      const int y = cy + dy, fromY = sy + dy;
      if (y < 0 || fromY < 0 || y >= 720 || fromY >= 720) continue;
      BlitCopy(display, x0, y, cx + w - x0, 1, old, from, fromY);
    }
  }
}

}  // namespace shiori
