/*
 * Draws single frames of the pattern transitions into `display`: the zoom with rotation, the iris
 * circle, the 4 x 4 block dissolve and the half-blended bands. The transition step picks which
 * picture counts as old or new. It also turns the progress into a zoom, radius, level or extent
 * before calling. Any work space is a fixed stack array sized for the 1280 x 720 screen, so a
 * frame needs no heap memory.
 */
#include "scene/transition_patterns.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>

#include "gfx/blit.h"
#include "gfx/stretch.h"

namespace shiori {
namespace {


}  // namespace

void RotateZoom(CBuffer& display, const CBuffer& source, double zoom, double degrees) {
  const int width = source.Width(), height = source.Height();
  // The size guard keeps the source within the 1280-entry column and 720-entry row tables below.
  if (!display.pixels || !source.pixels || zoom <= 0 || width > 1280 || height > 720) return;
  // The rectangles of ScaleAroundCentre: above 1 the central part of the
  // source fills the screen, below 1 the whole source fills a centred part.
  int x = 0, y = 0, w = width, h = height, sx = 0, sy = 0, sw = width, sh = height;
  // Zoom 0.5 gives w = 640, h = 360 at x = 320, y = 180; zoom 2 gives the source rectangle sw =
  // 640, sh = 360 at sx = 320, sy = 180.
  if (zoom < 1) {
    w = static_cast<int>(width * zoom);
    h = static_cast<int>(height * zoom);
    x = kCentreX - w / 2;
    y = kCentreY - h / 2;
  } else if (zoom > 1) {
    sw = static_cast<int>(width / zoom);
    sh = static_cast<int>(height / zoom);
    sx = kCentreX - sw / 2;
    sy = kCentreY - sh / 2;
  }
  // A tiny zoom truncates w or h to 0 and a huge one sw or sh, and then nothing is drawn.
  if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return;
  std::array<int32_t, 1280> columns;
  std::array<int32_t, 720> rows;
  // Going by their use below, columns[i] and rows[j] hold the unrotated source coordinates sampled
  // for output column i and row j.
  BuildIndexTable(columns.data(), 0, w, w, sx, sw, 1);
  BuildIndexTable(rows.data(), 0, h, h, sy, sh, 1);
  const double radians = degrees * std::numbers::pi / 180.0;
  // Sine and cosine are scaled by 128 and the >> 7 below undoes it; at 90 degrees s = 128 and c
  // truncates to 0.
  const int s = static_cast<int>(std::sin(radians) * 128);
  const int c = static_cast<int>(std::cos(radians) * 128);
  for (int j = 0; j < h; ++j) {
    const int out = y + j;
    if (out < 0 || out >= display.Height()) continue;
    uint8_t* d = display.Row(out);
    const int dy = rows[j] - kCentreY;
    for (int i = 0; i < w; ++i) {
      const int col = x + i;
      if (col < 0 || col >= display.Width()) continue;
      const int dx = columns[i] - kCentreX;
      // (dx, dy) is turned about the centre in fixed point; in C++20 the shift of a negative
      // product rounds towards minus infinity.
      const int px = kCentreX + ((c * dx + s * dy) >> 7);
      const int py = kCentreY + ((c * dy - s * dx) >> 7);
      uint8_t* p = d + col * 4;
      if (px < 0 || px >= width || py < 0 || py >= height) {
        p[0] = p[1] = p[2] = 0;
      } else {
        std::memcpy(p, source.Row(py) + px * 4, 3);
      }
    }
  }
}

void DrawIris(CBuffer& display, int r, const CBuffer& inside, const CBuffer& outside) {
  if (r < 0 || !display.pixels) return;
  // The widest span of each screen row; -1 marks rows the circle misses.
  std::array<int, 720> span;
  span.fill(-1);
  auto mark = [&span](int row, int half) {
    if (row >= 0 && row < 720) span[row] = std::max(span[row], half);
  };
  // The midpoint loop: err loses 2y + 1 per step and x steps inwards when err goes negative; the
  // four marks per step give every row from 360 - r to 360 + r its widest half-width, e.g. r = 0
  // marks only row 360 with half-width 0.
  int x = r, y = 0, err = r;
  while (y <= x) {
    mark(kCentreY + y, x);
    mark(kCentreY - y, x);
    mark(kCentreY + x, y);
    mark(kCentreY - x, y);
    err -= 2 * y + 1;
    ++y;
    if (err < 0) {
      --x;
      err += 2 * x;
    }
  }
  const int width = display.Width();
  for (int row = 0; row < std::min(720, display.Height()); ++row) {
    if (span[row] < 0) continue;
    // The clamps keep all three spans inside the row; at r = 734, row 360 gets left = 0 and right
    // = 1280, so both outside spans are empty.
    const int left = std::clamp(kCentreX - span[row], 0, width);
    const int right = std::clamp(kCentreX + span[row], 0, width);  // one past the last
    BlitCopy(display, 0, row, left, 1, outside, 0, row);
    BlitCopy(display, left, row, right - left, 1, inside, left, row);
    BlitCopy(display, right, row, width - right, 1, outside, right, row);
  }
}

bool DissolveShowsNew(int level, int position) {
  // Bit k of a level's word: position k shows the new picture. Level 7 turns
  // position 6 back to the old picture; that is how the pattern goes.
  static constexpr std::array<uint16_t, 16> kNew = {0x0000, 0x0010, 0x4010, 0x4050, 0x5050, 0x5250,
                                                    0x5258, 0x5A1A, 0x5B5A, 0x5B5E, 0x5B5F, 0x5F5F,
                                                    0x7F5F, 0x7FDF, 0xFFDF, 0xFFFF};
  // Any level above 15 shows the new picture for every position, even an invalid one; any other
  // bad input shows the old picture.
  if (level < 0 || level > 15 || position < 0 || position > 15) return level > 15;
  return (kNew[level] >> position) & 1;
}

void Dissolve(CBuffer& display, const CBuffer& old, const CBuffer& fresh, int level) {
  const int width = std::min({display.Width(), old.Width(), fresh.Width()});
  const int height = std::min({display.Height(), old.Height(), fresh.Height()});
  for (int y = 0; y < height; ++y) {
    // r and c are the block's row and column within a repeating 16 x 16 pixel tile, so each tile
    // holds the 16 positions once; x = 20 gives c = 1.
    const int r = (y / 4) % 4;
    uint8_t* d = display.Row(y);
    for (int x = 0; x < width; x += 4) {
      const int c = (x / 4) % 4;
      const CBuffer& from = DissolveShowsNew(level, 4 * c + r) ? fresh : old;
      // The last chunk of a row narrower than 4 pixels copies only width - x pixels.
      std::memcpy(d + x * 4, from.Row(y) + x * 4, static_cast<size_t>(std::min(4, width - x)) * 4);
    }
  }
}

void Bands(CBuffer& display, const CBuffer& old, const CBuffer& fresh, int e, bool vertical) {
  const int extent = vertical ? display.Width() : display.Height();
  // Horizontal, extent 720: e = 100 blends the new picture over rows 0..99 and 620..719 of the
  // old; e = 500 blends the old one over rows 0..219 and 500..719 of the new.
  const bool early = e <= extent / 2;
  const CBuffer& under = early ? old : fresh;
  const CBuffer& over = early ? fresh : old;
  // Early: the new picture at half strength on the outer e lines; late: the
  // old one at half strength on the lines the bands have not yet passed.
  const int firstEnd = early ? e : extent - e;
  const int secondStart = early ? extent - e : e;
  const int w = display.Width(), h = display.Height();
  BlitCopy(display, 0, 0, w, h, under, 0, 0);
  if (vertical) {
    BlitAlphaConst(display, 0, 0, firstEnd, h, over, 0, 0, 128);
    BlitAlphaConst(display, secondStart, 0, w - secondStart, h, over, secondStart, 0, 128);
  } else {
    BlitAlphaConst(display, 0, 0, w, firstEnd, over, 0, 0, 128);
    BlitAlphaConst(display, 0, secondStart, w, h - secondStart, over, 0, secondStart, 128);
  }
}

}  // namespace shiori
