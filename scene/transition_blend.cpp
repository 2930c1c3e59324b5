/*
 * Implements the whole-screen blends of transitions and fades, each as row routines over 4-byte
 * pixels. UseVectorForm reads the written buffer's switch once per call and chooses between the
 * SSE2 row form and the scalar row form. The SSE2 forms handle four pixels at a time and pass the
 * remaining zero to three pixels to the scalar form. On builds other than x86-64, the SSE2 names
 * forward to the scalar forms.
 */
#include "scene/transition_blend.h"

#include <algorithm>
#include <cstring>

#include "gfx/blit.h"
#include "gfx/simd/row_kernels.h"

#if defined(__x86_64__)
#include <emmintrin.h>
#define SHIORI_TRANSITION_SSE2 1
#endif

namespace shiori {

bool UseVectorForm(const CBuffer& written) {
#if SHIORI_TRANSITION_SSE2
  // A missing switch pointer, a switch other than 1, or a scalar vector level all select the
  // scalar forms.
  return written.mmxSwitch && *written.mmxSwitch == 1 &&
         ActiveVectorLevel() != VectorLevel::kScalar;
#else
  (void)written;
  return false;
#endif
}

void CrossFade(CBuffer& display, const CBuffer& old, const CBuffer& fresh, int p) {
  // Both primitives already pick their vector form from the display's switch.
  BlitCopy(display, 0, 0, display.Width(), display.Height(), old, 0, 0);
  BlitAlphaConst(display, 0, 0, display.Width(), display.Height(), fresh, 0, 0,
                 std::clamp(p, 0, 255));
}

namespace {

int MaskWeight(int m, int f) {
  // With f = 256 and m = 100, the weight is 50. With f = 0 every level gives at least 128, so the
  // output is the old picture. With f = 512 and m = 255 the value is -1, which clamps to 0, so the
  // output is the new picture.
  return std::clamp((m + 256 - f) >> 1, 0, 128);
}

}  // namespace

void MaskRowScalar(uint8_t* d, const uint8_t* old, const uint8_t* fresh, const uint8_t* m, int n,
                   int f) {
  for (int i = 0; i < n; ++i) {
    const int h = MaskWeight(m[i], f);
    for (int c = 0; c < 4; ++c) {
      // All four bytes of the pixel, alpha included, are blended. Example: old 10, new 200, h 64
      // gives 200 + (-12160 >> 7) = 105.
      const int k = i * 4 + c;
      // Arithmetic shift of a negative product rounds down, as the vector form does.
      d[k] = static_cast<uint8_t>(fresh[k] + (((old[k] - fresh[k]) * h) >> 7));
    }
  }
}

void OffsetRowScalar(uint8_t* d, const uint8_t* s, int n, int dR, int dG, int dB) {
  for (int i = 0; i < n; ++i) {
    // Byte 0 takes the blue offset and byte 2 the red one, matching the packing in OffsetRowSse2.
    d[i * 4 + 0] = static_cast<uint8_t>(std::clamp(s[i * 4 + 0] + dB, 0, 255));
    d[i * 4 + 1] = static_cast<uint8_t>(std::clamp(s[i * 4 + 1] + dG, 0, 255));
    d[i * 4 + 2] = static_cast<uint8_t>(std::clamp(s[i * 4 + 2] + dR, 0, 255));
    d[i * 4 + 3] = 0;
  }
}

#if SHIORI_TRANSITION_SSE2

void MaskRowSse2(uint8_t* d, const uint8_t* old, const uint8_t* fresh, const uint8_t* m, int n,
                 int f) {
  const __m128i zero = _mm_setzero_si128();
  // Adding this to each widened mask level gives m + 256 - f in every lane.
  const __m128i bias = _mm_set1_epi16(static_cast<short>(256 - f));
  const __m128i top = _mm_set1_epi16(128);
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    int32_t levels;
    std::memcpy(&levels, m + i, 4);
    // (m + 256 - f) lies in -256..511: 16-bit lanes hold it, and the
    // arithmetic shift and signed min/max give the scalar weight exactly.
    __m128i h = _mm_unpacklo_epi8(_mm_cvtsi32_si128(levels), zero);
    h = _mm_srai_epi16(_mm_add_epi16(h, bias), 1);
    h = _mm_min_epi16(_mm_max_epi16(h, zero), top);
    // Each weight is repeated across four 16-bit lanes, so one weight covers all four bytes of its
    // pixel. hLo lines up with sLo and hHi with sHi.
    const __m128i pairs = _mm_unpacklo_epi16(h, h);
    const __m128i hLo = _mm_unpacklo_epi32(pairs, pairs);  // pixels 0, 1
    const __m128i hHi = _mm_unpackhi_epi32(pairs, pairs);  // pixels 2, 3
    const __m128i o = _mm_loadu_si128(reinterpret_cast<const __m128i*>(old + i * 4));
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(fresh + i * 4));
    const __m128i sLo = _mm_unpacklo_epi8(s, zero), sHi = _mm_unpackhi_epi8(s, zero);
    // (old - new) * h stays within +-255 * 128: no 16-bit overflow.
    const __m128i lo = _mm_add_epi16(
        sLo,
        _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(_mm_unpacklo_epi8(o, zero), sLo), hLo), 7));
    const __m128i hi = _mm_add_epi16(
        sHi,
        _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(_mm_unpackhi_epi8(o, zero), sHi), hHi), 7));
    // Because h lies in 0..128, each result lies between the old and new byte, so the saturating
    // pack never changes it.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i * 4), _mm_packus_epi16(lo, hi));
  }
  MaskRowScalar(d + i * 4, old + i * 4, fresh + i * 4, m + i, n - i, f);
}

void OffsetRowSse2(uint8_t* d, const uint8_t* s, int n, int dR, int dG, int dB) {
  const bool up = dR >= 0 && dG >= 0 && dB >= 0;
  const bool down = dR <= 0 && dG <= 0 && dB <= 0;
  // A single saturating add or subtract cannot move channels in opposite directions, so mixed
  // signs take the scalar form.
  if (!up && !down) return OffsetRowScalar(d, s, n, dR, dG, dB);
  // A byte moved by 255 or more saturates either way, so capping the
  // magnitude at 255 keeps the saturating bytes equal to the clamp.
  auto mag = [](int v) { return static_cast<uint32_t>(std::min(v < 0 ? -v : v, 255)); };
  // Example: dR = 300, dG = 10, dB = 0 packs to 0x00FF0A00. The alpha byte gets no offset.
  const __m128i offset = _mm_set1_epi32(static_cast<int>(mag(dB) | mag(dG) << 8 | mag(dR) << 16));
  const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i * 4));
    const __m128i q = up ? _mm_adds_epu8(p, offset) : _mm_subs_epu8(p, offset);
    // The mask clears the alpha byte, as the scalar form does.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i * 4), _mm_and_si128(q, colour));
  }
  OffsetRowScalar(d + i * 4, s + i * 4, n - i, dR, dG, dB);
}

#else

void MaskRowSse2(uint8_t* d, const uint8_t* old, const uint8_t* fresh, const uint8_t* m, int n,
                 int f) {
  MaskRowScalar(d, old, fresh, m, n, f);
}
void OffsetRowSse2(uint8_t* d, const uint8_t* s, int n, int dR, int dG, int dB) {
  OffsetRowScalar(d, s, n, dR, dG, dB);
}

#endif

void MaskTransition(CBuffer& display, const CBuffer& old, const CBuffer& fresh, const uint8_t* mask,
                    int maskPitch, int f) {
  // The mask must hold h rows of at least w levels at maskPitch.
  const int w = std::min({display.Width(), old.Width(), fresh.Width()});
  const int h = std::min({display.Height(), old.Height(), fresh.Height()});
  if (!display.pixels || !old.pixels || !fresh.pixels || !mask) return;
  const bool vector = UseVectorForm(display);
  for (int y = 0; y < h; ++y) {
    const uint8_t* m = mask + static_cast<ptrdiff_t>(y) * maskPitch;
    if (vector)
      MaskRowSse2(display.Row(y), old.Row(y), fresh.Row(y), m, w, f);
    else
      MaskRowScalar(display.Row(y), old.Row(y), fresh.Row(y), m, w, f);
  }
}

void AddOffset(int x, int y, int w, int h, CBuffer& destination, const CBuffer& source, int dR,
               int dG, int dB) {
  if (!destination.pixels || !source.pixels) return;
  // Right and bottom are computed before x and y are clamped. So x = -10 with w = 100 writes
  // columns 0 to 89, not 0 to 99.
  const int right = std::min({x + w, destination.Width(), source.Width()});
  const int bottom = std::min({y + h, destination.Height(), source.Height()});
  x = std::max(x, 0);
  y = std::max(y, 0);
  if (right <= x || bottom <= y) return;
  const bool vector = UseVectorForm(destination);
  for (int row = y; row < bottom; ++row) {
    uint8_t* d = destination.Row(row) + x * 4;
    const uint8_t* s = source.Row(row) + x * 4;
    if (vector)
      OffsetRowSse2(d, s, right - x, dR, dG, dB);
    else
      OffsetRowScalar(d, s, right - x, dR, dG, dB);
  }
}

}  // namespace shiori
