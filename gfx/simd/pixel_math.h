// The per-byte arithmetic of every pixel routine, one pixel at a time. The
// scalar row kernels are built from these and are the reference that every
// vector form must match byte for byte; the vector forms use them for the
// pixels left over after their last full vector.
#pragma once

#include <cstdint>

namespace shiori::pixel {

// Bytes of a pixel in memory.
inline constexpr int kB = 0, kG = 1, kR = 2, kA = 3;

// d + (s - d) * a / 256 rounded towards minus infinity (a shift, not a division
// by 255: a = 255 leaves d one step short of s).
inline uint8_t Mix(int d, int s, int a) {
  return static_cast<uint8_t>(d + (((s - d) * a) >> 8));
}

inline void MixColour(uint8_t* d, const uint8_t* s, int a) {
  d[kB] = Mix(d[kB], s[kB], a);
  d[kG] = Mix(d[kG], s[kG], a);
  d[kR] = Mix(d[kR], s[kR], a);
}

inline void Alpha(uint8_t* d, const uint8_t* s) {
  MixColour(d, s, s[kA]);
  d[kA] = s[kA];
}

inline void AlphaKeep(uint8_t* d, const uint8_t* s) {
  MixColour(d, s, s[kA]);
}

// `opacity` is already clamped to 0..255.
inline void AlphaConst(uint8_t* d, const uint8_t* s, int opacity) {
  MixColour(d, s, opacity);
}

// `opacity` is already clamped to 0..254 (255 is BlitAlpha itself).
inline void AlphaScaled(uint8_t* d, const uint8_t* s, int opacity) {
  const int a = (opacity * s[kA]) >> 8;
  MixColour(d, s, a);
  d[kA] = static_cast<uint8_t>(a);
}

inline uint8_t AddSat(int d, int s) {
  return static_cast<uint8_t>(d + s > 255 ? 255 : d + s);
}
inline uint8_t SubSat(int d, int s) {
  return static_cast<uint8_t>(d - s < 0 ? 0 : d - s);
}

inline void Add(uint8_t* d, const uint8_t* s) {
  for (int c = kB; c <= kR; ++c) d[c] = AddSat(d[c], s[c]);
}

inline void Sub(uint8_t* d, const uint8_t* s) {
  for (int c = kB; c <= kR; ++c) d[c] = SubSat(d[c], s[c]);
}

// `colour` holds the tint as pixel bytes (B, G, R, unused).
inline void Tint(uint8_t* d, const uint8_t* s, const uint8_t* colour) {
  MixColour(d, colour, s[kA]);
}

// The base b with the overlay s blended over it, subtracted from d.
inline void AlphaAdd(uint8_t* d, const uint8_t* b, const uint8_t* s) {
  const int a = s[kA];
  for (int c = kB; c <= kR; ++c) d[c] = SubSat(d[c], Mix(b[c], s[c], a));
  d[kA] = s[kA];
}

inline void CopyColour(uint8_t* d, const uint8_t* s) {
  d[kB] = s[kB];
  d[kG] = s[kG];
  d[kR] = s[kR];
}

// Filter kinds after normalising (every unknown kind is grey).
enum FilterKind : int {
  kFilterGrey = 0,
  kFilterSepia = 2,
  kFilterReddish = 3,
  kFilterBluish = 4,
  kFilterNegative = 5,
  kFilterWarm = 6,
  kFilterGreenish = 7,
  kFilterDeepRed = 8,
};

inline int NormaliseFilterKind(int kind) {
  return kind >= 2 && kind <= 8 ? kind : kFilterGrey;
}

// Blue weighs most: the engine's pictures were tuned with this weighting.
inline int Luma(int b, int g, int r) {
  return (b * 151 + g * 77 + r * 28) >> 8;
}

inline void Filter(uint8_t* p, int kind) {
  int b = p[kB], g = p[kG], r = p[kR];
  switch (kind) {
    case kFilterSepia: {
      const int y = Luma(b, g, r);
      b = y - ((y * 56) >> 8);
      g = y - (y >> 5);
      r = y + ((765 - 3 * y) >> 4);
      break;
    }
    case kFilterReddish:
      b -= (b * 51) >> 8;
      g -= (g * 51) >> 8;
      break;
    case kFilterBluish:
      b = b + ((b >> 3) ^ 31);
      g -= g / 4;
      r -= r / 4;
      break;
    case kFilterNegative:
      b = 255 - b;
      g = 255 - g;
      r = 255 - r;
      break;
    case kFilterWarm:
      g -= (g * 80) >> 8;
      r = r + ((765 - 3 * r) >> 3);
      break;
    case kFilterGreenish:
      b -= (b * 96) >> 8;
      r -= (r * 96) >> 8;
      g = g + ((g >> 3) ^ 31);
      break;
    case kFilterDeepRed:
      b -= (b * 3) >> 2;
      g -= (g * 3) >> 2;
      r = r + ((r >> 3) ^ 31);
      break;
    default:
      b = g = r = Luma(b, g, r);
      break;
  }
  // Results keep their low eight bits, as byte stores do.
  p[kB] = static_cast<uint8_t>(b);
  p[kG] = static_cast<uint8_t>(g);
  p[kR] = static_cast<uint8_t>(r);
}

}  // namespace shiori::pixel
