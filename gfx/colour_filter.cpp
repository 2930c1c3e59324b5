/*
 * Maps `kind` to its normalised value once, then runs the filter kernel chosen for the buffer over
 * each row of a 32-bit buffer, top to bottom.
 */
#include "gfx/colour_filter.h"

#include "gfx/blit_clip.h"
#include "gfx/simd/pixel_math.h"
#include "gfx/simd/row_kernels.h"

namespace shiori {

void ColourFilter(CBuffer& buffer, int kind) {
  if (!IsPixels32(buffer)) return;
  const RowKernels& k = KernelsFor(buffer);
  const int normalised = pixel::NormaliseFilterKind(kind);
  for (int y = 0; y < buffer.Height(); ++y) k.filter(buffer.Row(y), buffer.Width(), normalised);
}

}  // namespace shiori
