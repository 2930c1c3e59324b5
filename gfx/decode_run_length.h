// The two run-length codes of the engine's pictures. Both are sequences of
// two-byte codes (c, v):
//
// Component runs (type-32 bodies and animation frames) count colour
// components, three per pixel (blue, green, red):
//   (0, v)    v components of 0              alpha 0
//   (255, v)  v literal component bytes follow  alpha 255
//   (c, v)    one component of value v       alpha c
// The alpha byte of a pixel is written when its third component is, from
// the code that produced that component; runs may cross pixels.
//
// Pixel runs (type-248 bodies) count pixels:
//   (0, v)    v transparent pixels (index 0, alpha 0)
//   (255, v)  v literal index bytes follow, each opaque
//   (c, v)    one pixel of index v with alpha c
//
// The decoders stop when the picture is full or the data ends, whichever is
// first, never reading past `data` nor writing past `count` pixels. When the
// data ends early the pixels not reached (and a pixel left half-written) are
// cleared to transparent black, so that a reused block shows nothing stale.
// Each returns true when the data filled the whole picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace shiori {

// Component runs into `count` pixels of B, G, R, A at `out`.
bool DecodeComponentRuns(std::span<const uint8_t> data, uint8_t* out, size_t count);

// Pixel runs into an index plane and an alpha plane of `count` bytes each.
bool DecodePixelRuns(std::span<const uint8_t> data, uint8_t* index, uint8_t* alpha, size_t count);

// Pixel runs straight to B, G, R, A through `palette` (256 entries of B, G,
// R, unused); transparent runs take entry 0's colour with alpha 0.
bool DecodePixelRunsToBgra(std::span<const uint8_t> data, const uint8_t* palette, uint8_t* out,
                           size_t count);

}  // namespace shiori
