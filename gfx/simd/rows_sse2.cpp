// The row kernels on 128-bit SSE2 vectors: four pixels per step. Every x86-64
// processor has SSE2; 32-bit x86 builds check for it at run time.
#include <cstdint>
#include <cstring>

#include "gfx/simd/pixel_math.h"
#include "gfx/simd/row_kernels.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("sse2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("sse2")
#endif

namespace shiori {
namespace {

// The set of vector operations `O` that rows_vector.h is built over. Each method maps to one or
// two SSE2 instructions on a 128-bit register, seen as four 32-bit pixels, eight 16-bit lanes or
// sixteen bytes.
struct Sse2 {
  using V = __m128i;
  // 16 bytes over 4 bytes per pixel. Rows uses this as its step, so the last n % 4 pixels of a row
  // go to the per-pixel forms.
  static constexpr int kPixels = 4;
  // Unaligned loads and stores, so row pointers need no 16-byte alignment.
  static V Load(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const V*>(p)); }
  static void Store(uint8_t* p, V v) { _mm_storeu_si128(reinterpret_cast<V*>(p), v); }
  static V Zero() { return _mm_setzero_si128(); }
  static V Set32(uint32_t v) { return _mm_set1_epi32(static_cast<int>(v)); }
  static V Set64(uint64_t v) { return _mm_set1_epi64x(static_cast<long long>(v)); }
  static V Set16(int v) { return _mm_set1_epi16(static_cast<short>(v)); }
  // With zero as `b`, Lo8 widens bytes 0..7 (pixels 0 and 1) to 16-bit lanes, and Hi8 widens bytes
  // 8..15 (pixels 2 and 3).
  static V Lo8(V a, V b) { return _mm_unpacklo_epi8(a, b); }
  static V Hi8(V a, V b) { return _mm_unpackhi_epi8(a, b); }
  // Packs with unsigned saturation: signed 16-bit lanes above 255 become 255, and negative lanes
  // become 0.
  static V Pack16(V lo, V hi) { return _mm_packus_epi16(lo, hi); }
  static V Add16(V a, V b) { return _mm_add_epi16(a, b); }
  static V Sub16(V a, V b) { return _mm_sub_epi16(a, b); }
  // Keeps only the low 16 bits of each product.
  static V Mul16(V a, V b) { return _mm_mullo_epi16(a, b); }
  template <int kBits>
  static V Srl16(V a) {
    return _mm_srli_epi16(a, kBits);
  }
  template <int kBits>
  static V Sll16(V a) {
    return _mm_slli_epi16(a, kBits);
  }
  static V Add32(V a, V b) { return _mm_add_epi32(a, b); }
  static V Sub32(V a, V b) { return _mm_sub_epi32(a, b); }
  template <int kBits>
  static V Srl32(V a) {
    return _mm_srli_epi32(a, kBits);
  }
  template <int kBits>
  static V Sll32(V a) {
    return _mm_slli_epi32(a, kBits);
  }
  static V And(V a, V b) { return _mm_and_si128(a, b); }
  // The first operand is the one inverted: the result is ~mask & a.
  static V AndNot(V mask, V a) { return _mm_andnot_si128(mask, a); }
  static V Or(V a, V b) { return _mm_or_si128(a, b); }
  static V Xor(V a, V b) { return _mm_xor_si128(a, b); }
  static V AddSat8(V a, V b) { return _mm_adds_epu8(a, b); }
  static V SubSat8(V a, V b) { return _mm_subs_epu8(a, b); }
  // Within each 64-bit half (one widened pixel), lane 3 (alpha) is copied into all four lanes. The
  // lo shuffle does the first pixel and the hi shuffle the second. For example, lanes (10, 20, 30,
  // 200) become (200, 200, 200, 200).
  static V AlphaLanes(V p16) {
    constexpr int kAlpha = _MM_SHUFFLE(3, 3, 3, 3);
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(p16, kAlpha), kAlpha);
  }
  // SSE2 has no gather instruction, so four 32-bit pixels are read one at a time at byte offsets
  // into `row` and then loaded as one vector.
  static V Gather(const uint8_t* row, const int32_t* offsets) {
    int32_t p[4];
    for (int k = 0; k < 4; ++k) std::memcpy(&p[k], row + offsets[k], 4);
    return _mm_loadu_si128(reinterpret_cast<const V*>(p));
  }
};

}  // namespace
}  // namespace shiori

#include "gfx/simd/rows_vector.h"

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

namespace shiori {

// Points at the table of Rows<Sse2>, whose kernels were compiled under the SSE2 target.
const RowKernels* Sse2RowKernels() {
  return &simd_rows::Rows<Sse2>::kTable;
}

}  // namespace shiori

#else

namespace shiori {
// On non-x86 targets no SSE2 table exists, and nullptr says so.
const RowKernels* Sse2RowKernels() {
  return nullptr;
}
}  // namespace shiori

#endif
