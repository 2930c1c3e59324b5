// The whole-screen blends of the transitions and fades: cross-fade, the mask
// transition and the per-channel offset of the fades. Each has a scalar
// reference and an SSE2 form with the same bytes; the form follows the
// written buffer's vector switch, as the gfx primitives do.
#pragma once

#include <cstdint>

#include "gfx/buffer.h"

namespace shiori {

// display = old + ((new - old) * p >> 8) per channel, p clamped to 0..255.
void CrossFade(CBuffer& display, const CBuffer& old, const CBuffer& fresh, int p);

// The mask transition at two-phase progress f (0..512): with the pixel's
// mask level m, h = clamp((m + 256 - f) >> 1, 0, 128) and
// out = new + (((old - new) * h) >> 7) per byte. Dark levels change first.
// `mask` holds one level per pixel of a 1280 x 720 plane (pitch `maskPitch`).
void MaskTransition(CBuffer& display, const CBuffer& old, const CBuffer& fresh, const uint8_t* mask,
                    int maskPitch, int f);

// The rectangle (clipped to the destination and source) of `source` into
// `destination` with each colour channel moved by its offset and clamped to
// 0..255; the alpha byte becomes 0.
void AddOffset(int x, int y, int w, int h, CBuffer& destination, const CBuffer& source, int dR,
               int dG, int dB);

// The row forms, for the differential tests and the benchmark.
void MaskRowScalar(uint8_t* d, const uint8_t* old, const uint8_t* fresh, const uint8_t* m, int n,
                   int f);
void MaskRowSse2(uint8_t* d, const uint8_t* old, const uint8_t* fresh, const uint8_t* m, int n,
                 int f);
void OffsetRowScalar(uint8_t* d, const uint8_t* s, int n, int dR, int dG, int dB);
// Only for offsets of one sign (all >= 0 or all <= 0); others take the scalar form.
void OffsetRowSse2(uint8_t* d, const uint8_t* s, int n, int dR, int dG, int dB);

// Whether the vector forms run for a picture written into `written`.
bool UseVectorForm(const CBuffer& written);

}  // namespace shiori
