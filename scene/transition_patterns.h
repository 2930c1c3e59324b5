// The renderers of the pattern transitions (`ud` 19 to 39). Each draws one
// frame into `display` from whole 1280 x 720 pictures and allocates nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "gfx/buffer.h"

namespace shiori {

// The centre of the 1280 x 720 screen the patterns turn, zoom and open about.
inline constexpr int kCentreX = 640, kCentreY = 360;

// The source zoomed by `zoom` about (640, 360) through the index tables of
// ScaleAroundCentre, each sample turned by `degrees` about the centre with
// 7-bit fixed-point sine and cosine. Samples outside the source are black;
// B, G, R are written and the alpha byte stays.
void RotateZoom(CBuffer& display, const CBuffer& source, double zoom, double degrees);

// A filled circle of radius r about (640, 360) from the midpoint circle
// algorithm: on every row it covers, columns 640 - x .. 639 + x come from
// `inside` and the rest of the row from `outside`. Other rows stay.
void DrawIris(CBuffer& display, int r, const CBuffer& inside, const CBuffer& outside);

// The 4 x 4 block dissolve at level 0..15: block (c, r) shows the new
// picture where the table has position 4 (c mod 4) + (r mod 4) new.
void Dissolve(CBuffer& display, const CBuffer& old, const CBuffer& fresh, int level);
// Whether position 0..15 shows the new picture at `level`.
bool DissolveShowsNew(int level, int position);

// Bands at extent e: rows (or columns when `vertical`) grow in from both
// edges half-blended; past the middle the new picture takes over.
void Bands(CBuffer& display, const CBuffer& old, const CBuffer& fresh, int e, bool vertical);

// Blocks of `block` pixels, each filled with the integer mean B, G, R of its
// pixels (alpha 0).
void Mosaic(CBuffer& display, const CBuffer& source, int block);

// Each pixel the integer mean B, G, R of the pixels within `radius` on its
// row (the window cut at the row's ends), alpha 0; radius 0 or 1 copies.
// `sums` is work space of at least (width + 1) * 4 entries.
void HorizontalBlur(CBuffer& display, const CBuffer& source, int radius,
                    std::vector<int32_t>& sums);

// The row forms of the blur, for the differential tests and the benchmark.
void BlurRowScalar(uint8_t* d, const uint8_t* s, int n, int radius, int32_t* sums);
void BlurRowSse2(uint8_t* d, const uint8_t* s, int n, int radius, int32_t* sums);

// Clock wipes: each quarter of the screen (640 x 360 about the centre)
// swept clockwise from its starting edge through `degrees[q]` (0..90) of
// the new picture; quarter 0 is the top right one, from 12 o'clock.
void ClockWipe(CBuffer& display, const CBuffer& old, const CBuffer& fresh, const double degrees[4]);

// Row y shifted right by trunc(amount * 1280 * sin(phase + 0.05 y)) (left
// when negative); the uncovered part black. `amount` 0..1.
void Wave(CBuffer& display, const CBuffer& source, double amount, float phase);

// Squashed towards the middle row (`vertical` false) or the middle column:
// the outer bands black, the rest of the picture stretched between them.
void Flatten(CBuffer& display, const CBuffer& source, double amount, bool vertical);

// Each column (`vertical`) or row cut into runs of rand() % a + 1 pixels,
// every run the integer mean B, G, R of its pixels, alpha 0. `seed` is the
// generator's state, carried from frame to frame.
void Streaks(CBuffer& display, const CBuffer& source, int a, bool vertical, uint32_t& seed);

// The 1024 scattering discs at progress `amount` 0..1: the new picture, with
// discs of radius trunc((1 - amount) * 9) cut from the old one around each
// grid point and moved towards the point's fixed end.
void ScatterDiscs(CBuffer& display, const CBuffer& old, const CBuffer& fresh, double amount);
// Start and end of point i (0..1023) in the 800 x 600 layout space.
void ScatterPoint(int i, int& startX, int& startY, int& endX, int& endY);

// The C library generator of the engine's home platform: deterministic, so
// runs repeat frame for frame.
int NextRandom(uint32_t& seed);

}  // namespace shiori
