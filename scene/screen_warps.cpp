/*
 * Whole-screen warps built from row copies, stretches and fills on a fixed 1280 x 720 frame.
 * SquashScreen and CrackScreen redraw the base screen into the display for the squash and crack
 * effects. DrawTurnedPicture rotates one picture cell into the display. RasterRender sends each
 * call to one of three raster renderers, which read and update a shared RasterState; the ripple
 * and the bands take their offsets from RasterSineTable, which is computed once. A renderer
 * returns true only when its stopping mode has finished.
 */
#include "scene/screen_warps.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "gfx/blit.h"
#include "gfx/stretch.h"

namespace shiori {
namespace {

constexpr int kW = 1280;
constexpr int kH = 720;

// Zero or negative sizes are skipped, so callers may pass strips that shrink to nothing, such as a
// shift of 0 or a band run that already reached the bottom.
void Black(CBuffer& dst, int x, int y, int w, int h) {
  if (w > 0 && h > 0) FillColour(dst, x, y, w, h, 0);
}

// Rows y .. y + rows - 1 of `src` moved right by `shift` (left when
// negative), black where they uncover.
void ShiftRows(CBuffer& dst, const CBuffer& src, int y, int rows, int shift) {
  // A shift of a full width or more leaves nothing to copy, so the rows are only blackened.
  // Example: shift 10 copies source columns 0..1269 to 10..1279 and blackens 0..9.
  if (shift >= kW || shift <= -kW) {
    Black(dst, 0, y, kW, rows);
    return;
  }
  if (shift >= 0) {
    BlitCopy(dst, shift, y, kW - shift, rows, src, 0, y);
    Black(dst, 0, y, shift, rows);
  } else {
    BlitCopy(dst, 0, y, kW + shift, rows, src, -shift, y);
    Black(dst, kW + shift, y, -shift, rows);
  }
}

void CopyAll(CBuffer& dst, const CBuffer& src) {
  BlitCopy(dst, 0, 0, kW, kH, src, 0, 0);
}

bool Ripple(int mode, bool advance, RasterState& s, CBuffer& scene, const CBuffer& base) {
  const std::array<int, 65>& t = RasterSineTable();
  // Amplitude stays in -2..64. Mode 0 restarts from flat, mode 2 takes off 4 a call and an advance
  // adds 2, so a stopping wave that also advances loses 2 a call.
  int a = std::clamp(s.amplitude, -2, 64);
  if (mode == 0) {
    a = 0;
    s.phase = 0;
  }
  if (mode == 2) a -= 4;
  if (advance) {
    a = std::min(a + 2, 64);
    s.phase = (s.phase + 1) % 64;
  }
  s.amplitude = a;
  // The phase steps every second row, so rows go in pairs.
  for (int y = 0; y < kH; y += 2) {
    const int f = (s.phase + y / 2) % 64;
    const int v = t[static_cast<size_t>(f)];
    // In the first half of the period (f 0..31, T at least 32) rows shift left, and in the second
    // half they shift right. At a = 64, f = 16 gives T 64 and shift -16; f = 48 gives T 0 and
    // shift +16.
    const int shift = f > 31 ? (32 - v) * a / 128 : -(a * (v - 32) / 128);
    ShiftRows(scene, base, y, std::min(2, kH - y), shift);
  }
  return mode == 2 && a <= 0;
}

// Heights are 10..14, because T[2c] - 32 lies in -32..32 and truncates to -2..2 when divided by
// 16: T 64 gives 10, T 0 gives 14 and T 47 gives 12.
int BandHeight(int band, int i) {
  const int c = (band + i) % 33;
  return 12 - (RasterSineTable()[static_cast<size_t>(2 * c)] - 32) / 16;
}

bool Bands(int mode, bool advance, RasterState& s, CBuffer& scene, const CBuffer& base) {
  if (mode == 2) {
    CopyAll(scene, base);
    return true;
  }
  if (advance) s.band = (s.band + 1) % 33;
  int y = 0;
  // Sixty 12-row source strips cover the 720 rows. Each is stretched to its band height, and
  // neighbours of equal height are merged into one stretch; rows below the last band are blackened
  // (all heights 10 leave 120 black rows).
  for (int i = 0; i < 60 && y < kH;) {
    const int h = BandHeight(s.band, i);
    int n = 1;
    while (i + n < 60 && BandHeight(s.band, i + n) == h) ++n;
    StretchBlit(scene, 0, y, kW, h * n, base, 0, 12 * i, kW, 12 * n, false);
    y += h * n;
    i += n;
  }
  Black(scene, 0, y, kW, kH - y);
  return false;
}

bool Shake(int mode, bool advance, RasterState& s, CBuffer& scene, const CBuffer& base) {
  if (mode == 2) {
    CopyAll(scene, base);
    return true;
  }
  if (advance) s.shake = (s.shake + 1) % 33;
  // Even counters show source columns 0..1263 and odd ones 16..1279, each widened to the full
  // screen, so the picture jumps sideways from tick to tick.
  StretchBlit(scene, 0, 0, kW, kH, base, s.shake % 2 == 0 ? 0 : 16, 0, kW - 16, kH, false);
  return false;
}

}  // namespace

const std::array<int, 65>& RasterSineTable() {
  // Built on the first call. There are 65 entries, so index 2 * 32 from BandHeight stays inside;
  // T[0] = 32, T[16] = 64, T[48] = 0.
  static const std::array<int, 65> table = [] {
    std::array<int, 65> t{};
    for (int i = 0; i <= 64; ++i)
      t[static_cast<size_t>(i)] = static_cast<int>(
          std::floor(32.0 + 32.0 * std::sin(2.0 * std::numbers::pi * i / 64.0) + 0.5));
    return t;
  }();
  return table;
}

void SquashScreen(CBuffer& display, const CBuffer& base, int kind, int a) {
  // h and g keep the screen's 16:9 ratio (80:45). Example a = 8, kind 54: g = 360, and source
  // columns 320..959 are stretched across the full width into the lower 360 rows, with the top 360
  // rows black.
  const int h = 80 * a, g = 45 * a;
  switch (kind) {
    case 54:
      Black(display, 0, 0, kW, g);
      StretchBlit(display, 0, g, kW, kH - g, base, 40 * a, 0, kW - 80 * a, kH, false);
      break;
    case 55:
      StretchBlit(display, 0, 0, kW, kH - g, base, 40 * a, 0, kW - 80 * a, kH, false);
      Black(display, 0, kH - g, kW, g);
      break;
    case 56:
      StretchBlit(display, 0, 0, kW - h, kH, base, 0, g / 2, kW, kH - g, false);
      Black(display, kW - h, 0, h, kH);
      break;
    case 57:
      Black(display, 0, 0, h, kH);
      StretchBlit(display, h, 0, kW - h, kH, base, 0, g / 2, kW, kH - g, false);
      break;
    case 58:
      StretchBlit(display, 0, 0, kW, kH, base, 0, g / 2, kW, kH - g / 2, false);
      break;
    case 59:
      StretchBlit(display, 0, 0, kW, kH, base, 0, 0, kW, kH - g / 2, false);
      break;
    case 60:
      StretchBlit(display, 0, 0, kW, kH, base, 0, 0, kW - 80 * a, kH, false);
      break;
    case 61:
      StretchBlit(display, 0, 0, kW, kH, base, 40 * a, 0, kW - 40 * a, kH, false);
      break;
    default:
      CopyAll(display, base);
      break;
  }
}

void CrackScreen(CBuffer& display, const CBuffer& source, int a) {
  // Each row keeps its pixels right of the line and takes its left part from source (x + d, y -
  // d). Rows with y < d have no such source and are black; at a = 7, d = 315.
  const int d = 45 * a;
  for (int y = 0; y < kH; ++y) {
    const int cut = 1200 - y;
    BlitCopy(display, cut, y, kW - cut, 1, source, cut, y);
    // Left of the line: the row d above, moved d to the left; the line
    // itself does not move, so the two parts meet.
    if (y - d >= 0)
      BlitCopy(display, 0, y, cut, 1, source, d, y - d);
    else
      Black(display, 0, y, cut, 1);
  }
}

void DrawTurnedPicture(CBuffer& display, const GraphicRecord& picture, int cellTop, int cellHeight,
                       int x, int y, int px, int py, double degrees) {
  const int w = picture.width, h = cellHeight;
  if (w <= 0 || h <= 0 || cellTop < 0 || picture.height < cellTop + h) return;
  const size_t need = static_cast<size_t>(picture.width) * picture.height * 4;
  if (picture.pixels.size() < need) return;
  // Each destination pixel is mapped back through the inverse rotation about the pivot and sampled
  // at the nearest source pixel, so the turned picture has no holes. Only the picture's own w x h
  // rectangle is written, so corners turned outside it are cut off.
  const double r = degrees * std::numbers::pi / 180.0;
  const double c = std::cos(r), s = std::sin(r);
  const bool blend = picture.bodyType == 32;
  for (int dy = 0; dy < h; ++dy) {
    const int ty = y + dy;
    if (ty < 0 || ty >= display.Height()) continue;
    uint8_t* row = display.pixels + static_cast<size_t>(ty) * display.pitch;
    for (int dx = 0; dx < w; ++dx) {
      const int tx = x + dx;
      if (tx < 0 || tx >= display.Width()) continue;
      const double rx = dx - px, ry = dy - py;
      const int sx = static_cast<int>(std::floor(px + rx * c + ry * s + 0.5));
      const int sy = static_cast<int>(std::floor(py - rx * s + ry * c + 0.5));
      // A source outside the picture leaves the pixel as it was.
      if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
      const uint8_t* from =
          picture.pixels.data() + (static_cast<size_t>(cellTop + sy) * w + sx) * 4;
      uint8_t* to = row + static_cast<size_t>(tx) * 4;
      // Only the three colour bytes are written. A blend moves each byte toward the source by
      // alpha/256: alpha 128 takes 0 toward 200 and gives 100.
      for (int k = 0; k < 3; ++k) {
        if (blend)
          to[k] = static_cast<uint8_t>(to[k] + (((from[k] - to[k]) * from[3]) >> 8));
        else
          to[k] = from[k];
      }
    }
  }
}

bool RasterRender(int kind, int mode, bool advance, RasterState& state, CBuffer& scene,
                  const CBuffer& base) {
  switch (kind) {
    case 1:
      return Bands(mode, advance, state, scene, base);
    case 2:
      return Shake(mode, advance, state, scene, base);
    default:
      return Ripple(mode, advance, state, scene, base);
  }
}

}  // namespace shiori
