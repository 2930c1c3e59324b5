// Plain BMP bodies (types 8 and 24): rows of one index byte or three bytes
// (blue, green, red) padded to a multiple of 4, bottom row first when the
// header's height is positive. A body cut short gives the rows it holds;
// the rows it lacks are cleared.
#pragma once

#include <cstdint>
#include <span>

#include "gfx/buffer.h"
#include "gfx/image_format.h"

namespace shiori {

// Into a 32-bit buffer of the header's size, alpha 255 on every pixel.
// Type 8 goes through `palette` (256 entries of B, G, R, unused).
void DecodeBitmapBody(std::span<const uint8_t> file, const ImageHeader& header,
                      const uint8_t* palette, CBuffer& out);

// A type-8 body as an index plane of width x height bytes, top row first.
void DecodeIndexRows(std::span<const uint8_t> file, const ImageHeader& header, uint8_t* plane);

}  // namespace shiori
