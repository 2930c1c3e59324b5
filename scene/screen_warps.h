// Whole-screen pictures of the sprite effects and the raster wave: the
// squash and stretch of the screen, the crack, a picture turned about a
// pivot, and the three raster renderers. Each is built from the blit
// primitives (row copies, stretches, fills), whose vector forms match their
// scalar reference.
#pragma once

#include <array>

#include "gfx/buffer.h"
#include "gfx/graphic_record.h"

namespace shiori {

// T[i] = floor(32 + 32 sin(2 pi i / 64) + 0.5), i = 0..64.
const std::array<int, 65>& RasterSineTable();

// Squash and stretch of the whole screen (effect kinds 54 to 61) at amount
// a (0..8): `base` into `display`.
void SquashScreen(CBuffer& display, const CBuffer& base, int kind, int a);

// The crack (kind 62) at amount a (0..7): the part left of the line
// x = 1200 - y moved 45a down and left, black where it uncovers.
void CrackScreen(CBuffer& display, const CBuffer& source, int a);

// One cell of a 32-bit or 24-bit picture turned by `degrees` about the pivot
// (px, py) in the picture, drawn in the picture's own rectangle at (x, y):
// alpha-blended for body type 32, copied for 24. Pixels whose turned source
// lies outside the picture keep their values.
void DrawTurnedPicture(CBuffer& display, const GraphicRecord& picture, int cellTop, int cellHeight,
                       int x, int y, int px, int py, double degrees);

// The raster wave's counters.
struct RasterState {
  int amplitude = 0;
  int phase = 0;
  int band = 0;
  int shake = 0;
};

// `base` into `scene` through the renderer of `kind` (0 ripple, 1 bands,
// 2 shake) in `mode` (0 first drawing, 1 running, 2 stopping); `advance`
// moves the wave on. True when the wave has died down.
bool RasterRender(int kind, int mode, bool advance, RasterState& state, CBuffer& scene,
                  const CBuffer& base);

}  // namespace shiori
