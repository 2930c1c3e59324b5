// The inner loops of the pixel primitives, one row at a time, in a scalar
// reference form and vector forms that give the same bytes. The primitives
// clip, then hand each row to the kernels chosen for the buffer they write.
#pragma once

#include <cstdint>

namespace shiori {

class CBuffer;

// Pixel arguments are rows of 4-byte B, G, R, A pixels; `n` counts pixels.
struct RowKernels {
  void (*copy)(uint8_t* d, const uint8_t* s, int n);
  // B, G, R from s; the destination alpha stays.
  void (*copyColour)(uint8_t* d, const uint8_t* s, int n);
  // `pixel` as it lies in memory (little-endian B | G << 8 | R << 16 | A << 24).
  void (*fill)(uint8_t* d, int n, uint32_t pixel);
  // Blend by the source alpha; the destination alpha becomes the source's.
  void (*alpha)(uint8_t* d, const uint8_t* s, int n);
  // Blend by the source alpha; the destination alpha stays.
  void (*alphaKeep)(uint8_t* d, const uint8_t* s, int n);
  // Blend by one opacity (0..255); the destination alpha stays.
  void (*alphaConst)(uint8_t* d, const uint8_t* s, int n, int opacity);
  // Blend by (opacity * source alpha) >> 8 with opacity 0..254; that factor
  // becomes the destination alpha.
  void (*alphaScaled)(uint8_t* d, const uint8_t* s, int n, int opacity);
  // Saturating B, G, R; the destination alpha stays.
  void (*add)(uint8_t* d, const uint8_t* s, int n);
  void (*sub)(uint8_t* d, const uint8_t* s, int n);
  // Blend `colour` (a pixel value, as for fill) by the source alpha.
  void (*tint)(uint8_t* d, const uint8_t* s, int n, uint32_t colour);
  // d = max(0, d - (b blended with s by s's alpha)); alpha becomes s's.
  void (*alphaAdd)(uint8_t* d, const uint8_t* b, const uint8_t* s, int n);
  // One of the normalised kinds of pixel::FilterKind.
  void (*filter)(uint8_t* d, int n, int kind);
  // out[i] = the pixel at byte offset offsets[i] of `row`.
  void (*gather)(uint8_t* out, const uint8_t* row, const int32_t* offsets, int n);
};

enum class VectorLevel { kScalar = 0, kSse2 = 1, kAvx2 = 2 };

// The widest form this processor runs (always kScalar off x86).
VectorLevel BestVectorLevel();
bool VectorLevelAvailable(VectorLevel level);
const RowKernels& KernelsFor(VectorLevel level);

// The form used for buffers whose switch is on: the best one unless changed
// (tests and benchmarks compare the forms). Requests the processor cannot
// run fall back to the best available.
VectorLevel ActiveVectorLevel();
void SetActiveVectorLevel(VectorLevel level);

// The kernels for a primitive writing `written`: the vector forms when its
// switch points to 1, else the scalar reference.
const RowKernels& KernelsFor(const CBuffer& written);

// Tables of each form; the vector ones are null where they are not built.
const RowKernels& ScalarRowKernels();
const RowKernels* Sse2RowKernels();
const RowKernels* Avx2RowKernels();

}  // namespace shiori
