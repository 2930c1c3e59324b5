// Whole-picture colour filters (grey, sepia, negative and tints).
#pragma once

#include "gfx/buffer.h"

namespace shiori {

// Rewrites B, G, R of every pixel in place; alpha untouched. Kinds: 0, 1 and
// any unknown value grey; 2 sepia; 3 blue and green dimmed; 4 bluish; 5
// negative; 6 warm; 7 greenish; 8 deep red. Grey is y = (151 B + 77 G + 28 R) >> 8.
void ColourFilter(CBuffer& buffer, int kind);

}  // namespace shiori
