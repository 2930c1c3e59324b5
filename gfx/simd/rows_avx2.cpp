// The row kernels on 256-bit AVX2 vectors: eight pixels per step. Only this
// file's functions use AVX2; they run when the processor reports it.
#include <cstdint>
#include <cstring>

#include "gfx/simd/pixel_math.h"
#include "gfx/simd/row_kernels.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace shiori {
namespace {

// The unpack, pack and shuffle instructions act within each 128-bit half;
// unpacking and packing again undo each other, so pixel order is kept.
struct Avx2 {
  using V = __m256i;
  static constexpr int kPixels = 8;
  static V Load(const uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const V*>(p)); }
  static void Store(uint8_t* p, V v) { _mm256_storeu_si256(reinterpret_cast<V*>(p), v); }
  static V Zero() { return _mm256_setzero_si256(); }
  static V Set32(uint32_t v) { return _mm256_set1_epi32(static_cast<int>(v)); }
  static V Set64(uint64_t v) { return _mm256_set1_epi64x(static_cast<long long>(v)); }
  static V Set16(int v) { return _mm256_set1_epi16(static_cast<short>(v)); }
  static V Lo8(V a, V b) { return _mm256_unpacklo_epi8(a, b); }
  static V Hi8(V a, V b) { return _mm256_unpackhi_epi8(a, b); }
  static V Pack16(V lo, V hi) { return _mm256_packus_epi16(lo, hi); }
  static V Add16(V a, V b) { return _mm256_add_epi16(a, b); }
  static V Sub16(V a, V b) { return _mm256_sub_epi16(a, b); }
  static V Mul16(V a, V b) { return _mm256_mullo_epi16(a, b); }
  template <int kBits>
  static V Srl16(V a) {
    return _mm256_srli_epi16(a, kBits);
  }
  template <int kBits>
  static V Sll16(V a) {
    return _mm256_slli_epi16(a, kBits);
  }
  static V Add32(V a, V b) { return _mm256_add_epi32(a, b); }
  static V Sub32(V a, V b) { return _mm256_sub_epi32(a, b); }
  template <int kBits>
  static V Srl32(V a) {
    return _mm256_srli_epi32(a, kBits);
  }
  template <int kBits>
  static V Sll32(V a) {
    return _mm256_slli_epi32(a, kBits);
  }
  static V And(V a, V b) { return _mm256_and_si256(a, b); }
  static V AndNot(V mask, V a) { return _mm256_andnot_si256(mask, a); }
  static V Or(V a, V b) { return _mm256_or_si256(a, b); }
  static V Xor(V a, V b) { return _mm256_xor_si256(a, b); }
  static V AddSat8(V a, V b) { return _mm256_adds_epu8(a, b); }
  static V SubSat8(V a, V b) { return _mm256_subs_epu8(a, b); }
  static V AlphaLanes(V p16) {
    constexpr int kAlpha = _MM_SHUFFLE(3, 3, 3, 3);
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(p16, kAlpha), kAlpha);
  }
  // The alpha bytes 3, 7 (pixels 0, 1; Lo8) or 11, 15 (pixels 2, 3; Hi8) of
  // each half spread over the three colour lanes of their pixel; -1 zeroes
  // the high bytes and the alpha lane.
  static V AlphaColourLo16(V s) {
    const V spread = _mm256_setr_epi8(3, -1, 3, -1, 3, -1, -1, -1, 7, -1, 7, -1, 7, -1, -1, -1,  //
                                      3, -1, 3, -1, 3, -1, -1, -1, 7, -1, 7, -1, 7, -1, -1, -1);
    return _mm256_shuffle_epi8(s, spread);
  }
  static V AlphaColourHi16(V s) {
    const V spread =
        _mm256_setr_epi8(11, -1, 11, -1, 11, -1, -1, -1, 15, -1, 15, -1, 15, -1, -1, -1,  //
                         11, -1, 11, -1, 11, -1, -1, -1, 15, -1, 15, -1, 15, -1, -1, -1);
    return _mm256_shuffle_epi8(s, spread);
  }
  // Plain loads: the gather instruction measured slower than these here.
  static V Gather(const uint8_t* row, const int32_t* offsets) {
    int32_t p[8];
    for (int k = 0; k < 8; ++k) std::memcpy(&p[k], row + offsets[k], 4);
    return _mm256_loadu_si256(reinterpret_cast<const V*>(p));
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

const RowKernels* Avx2RowKernels() {
  return &simd_rows::Rows<Avx2>::kTable;
}

}  // namespace shiori

#else

namespace shiori {
const RowKernels* Avx2RowKernels() {
  return nullptr;
}
}  // namespace shiori

#endif
