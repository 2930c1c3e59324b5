// The two averaging renderers of the pattern transitions: the mosaic (block
// means filled with the vector fill) and the horizontal blur (a sliding mean
// over prefix sums, with an SSE2 form that divides in single precision).
#include <algorithm>
#include <cstring>

#include "gfx/blit.h"
#include "scene/transition_blend.h"
#include "scene/transition_patterns.h"

#if defined(__x86_64__)
#include <emmintrin.h>
#define SHIORI_BLUR_SSE2 1
#endif

namespace shiori {

void Mosaic(CBuffer& display, const CBuffer& source, int block) {
  if (block <= 0 || !display.pixels || !source.pixels) return;
  const int width = std::min(display.Width(), source.Width());
  const int height = std::min(display.Height(), source.Height());
  for (int by = 0; by < height; by += block) {
    const int bh = std::min(block, height - by);
    for (int bx = 0; bx < width; bx += block) {
      const int bw = std::min(block, width - bx);
      uint32_t b = 0, g = 0, r = 0;
      for (int y = by; y < by + bh; ++y) {
        const uint8_t* p = source.Row(y) + bx * 4;
        for (int x = 0; x < bw; ++x, p += 4) {
          b += p[0];
          g += p[1];
          r += p[2];
        }
      }
      const uint32_t count = static_cast<uint32_t>(bw * bh);
      FillColour(display, bx, by, bw, bh, (r / count) | (g / count) << 8 | (b / count) << 16);
    }
  }
}

namespace {

// sums[4 (i + 1) + c] = the sum of channel c over pixels 0..i.
void PrefixSums(const uint8_t* s, int n, int32_t* sums) {
  sums[0] = sums[1] = sums[2] = sums[3] = 0;
  for (int i = 0; i < n; ++i)
    for (int c = 0; c < 4; ++c) sums[(i + 1) * 4 + c] = sums[i * 4 + c] + s[i * 4 + c];
}

}  // namespace

void BlurRowScalar(uint8_t* d, const uint8_t* s, int n, int radius, int32_t* sums) {
  PrefixSums(s, n, sums);
  for (int i = 0; i < n; ++i) {
    const int lo = std::max(0, i - radius), hi = std::min(n - 1, i + radius);
    const int count = hi - lo + 1;
    for (int c = 0; c < 3; ++c)
      d[i * 4 + c] = static_cast<uint8_t>((sums[(hi + 1) * 4 + c] - sums[lo * 4 + c]) / count);
    d[i * 4 + 3] = 0;
  }
}

#if SHIORI_BLUR_SSE2

void BlurRowSse2(uint8_t* d, const uint8_t* s, int n, int radius, int32_t* sums) {
  const __m128i zero = _mm_setzero_si128();
  // One pixel's four channels per 32-bit lane.
  __m128i running = zero;
  _mm_storeu_si128(reinterpret_cast<__m128i*>(sums), running);
  for (int i = 0; i < n; ++i) {
    int32_t pixel;
    std::memcpy(&pixel, s + i * 4, 4);
    const __m128i wide =
        _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(pixel), zero), zero);
    running = _mm_add_epi32(running, wide);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + (i + 1) * 4), running);
  }
  // A sum is below 2^24 and the count below 2^10, so the single-precision
  // quotient never rounds up to the next integer: truncating it is the
  // integer division of the scalar form.
  const __m128i colour = _mm_set_epi32(0, -1, -1, -1);
  for (int i = 0; i < n; ++i) {
    const int lo = std::max(0, i - radius), hi = std::min(n - 1, i + radius);
    const __m128i total =
        _mm_sub_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(sums + (hi + 1) * 4)),
                      _mm_loadu_si128(reinterpret_cast<const __m128i*>(sums + lo * 4)));
    const __m128 mean =
        _mm_div_ps(_mm_cvtepi32_ps(total), _mm_set1_ps(static_cast<float>(hi - lo + 1)));
    __m128i q = _mm_and_si128(_mm_cvttps_epi32(mean), colour);
    q = _mm_packs_epi32(q, zero);
    q = _mm_packus_epi16(q, zero);
    const int32_t out = _mm_cvtsi128_si32(q);
    std::memcpy(d + i * 4, &out, 4);
  }
}

#else

void BlurRowSse2(uint8_t* d, const uint8_t* s, int n, int radius, int32_t* sums) {
  BlurRowScalar(d, s, n, radius, sums);
}

#endif

void HorizontalBlur(CBuffer& display, const CBuffer& source, int radius,
                    std::vector<int32_t>& sums) {
  const int width = std::min(display.Width(), source.Width());
  const int height = std::min(display.Height(), source.Height());
  if (radius <= 1) {
    BlitCopy(display, 0, 0, width, height, source, 0, 0);
    return;
  }
  if (sums.size() < static_cast<size_t>(width + 1) * 4) return;  // sized once by its owner
  const bool vector = UseVectorForm(display);
  for (int y = 0; y < height; ++y) {
    if (vector)
      BlurRowSse2(display.Row(y), source.Row(y), width, radius, sums.data());
    else
      BlurRowScalar(display.Row(y), source.Row(y), width, radius, sums.data());
  }
}

}  // namespace shiori
