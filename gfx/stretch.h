// Scaling: nearest-neighbour stretches of pixels and 8-bit planes, box
// reductions by 2 and 4, and the zoom about the screen centre.
#pragma once

#include <cstdint>

#include "gfx/buffer.h"
#include "platform/geometry.h"

namespace shiori {

// An 8-bit plane (masks): `pitch` bytes from one row to the next.
struct MaskPlane {
  uint8_t* bytes = nullptr;
  int width = 0;
  int height = 0;
  int pitch = 0;
};

// Entries first .. first + count - 1 of the table that spreads `extent`
// source pixels starting at `start` over `n` destination pixels:
// start + trunc(i * extent / n + 0.5) in single precision, never past the
// last source pixel start + extent - 1, then times `scale` (1, 4 for byte
// offsets within a row, or a pitch for row offsets).
void BuildIndexTable(int32_t* table, int first, int count, int n, int start, int extent, int scale);

// Fills the destination rectangle (x, y, w, h) from the source rectangle
// (sx, sy, sw, sh) by nearest neighbour. With `alpha` each sample is blended
// by its alpha (destination alpha untouched); without, B, G, R are copied.
// The scale comes from the whole rectangles; the parts outside the
// destination are then cut off, and samples are taken inside the source.
void StretchBlit(CBuffer& dst, int x, int y, int w, int h, const CBuffer& src, int sx, int sy,
                 int sw, int sh, bool alpha);

// Each destination pixel is the mean (sum >> 2, >> 4) of a 2 x 2 or 4 x 4
// source block starting at (sx + 2i, sy + 2j) or (sx + 4i, sy + 4j); B, G, R
// only, alpha untouched.
void Downscale2(CBuffer& dst, int x, int y, int w, int h, const CBuffer& src, int sx, int sy);
void Downscale4(CBuffer& dst, int x, int y, int w, int h, const CBuffer& src, int sx, int sy);

// Zooms `source` into `dest` by `factor` about the screen centre (640, 360):
// above 1 the central part of the source fills the source-sized rectangle
// about the centre; below 1 the whole source shrinks into the centred
// rectangle of trunc(size * factor), which is also stored in `shrunk` when
// given; exactly 1 copies the whole. Nothing is drawn for factor 0 or when
// `draw` is not 1. Pixels outside the drawn rectangle keep their values.
void ScaleAroundCentre(const CBuffer& source, CBuffer& dest, double factor, platform::Rect* shrunk,
                       int draw);

// Nearest-neighbour stretch of an 8-bit plane.
void StretchMask8(MaskPlane& dst, int x, int y, int w, int h, const MaskPlane& src, int sx, int sy,
                  int sw, int sh);

// Nearest-neighbour stretch of an 8-bit plane into a 32-bit buffer as grey:
// v = trunc(level * s) with level clamped to 0..1; B = G = R = v and A = 255
// where v is non-zero, else all four bytes are 0.
void StretchMaskGrey(CBuffer& dst, int x, int y, int w, int h, const MaskPlane& src, int sx, int sy,
                     int sw, int sh, float level);

}  // namespace shiori
