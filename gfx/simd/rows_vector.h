// The row kernels written once over a small set of vector operations `O`
// (see rows_sse2.cpp and rows_avx2.cpp). Each file includes this after
// switching on its instruction set, so every function here is compiled for
// that set; pixel_math.h must be included before the switch, as its per-pixel
// forms (used for the last pixels of a row) must stay baseline code.
//
// The alpha blends use d + ((s - d) * a >> 8) == (d * (256 - a) + s * a) >> 8,
// whose terms all fit unsigned 16-bit lanes (at most 255 * 256), so the vector
// results equal the per-byte reference, not merely come near it.
#ifndef SHIORI_GFX_SIMD_ROWS_VECTOR_H_
#define SHIORI_GFX_SIMD_ROWS_VECTOR_H_

namespace shiori::simd_rows {

template <class O>
struct Rows {
  using V = typename O::V;
  static constexpr int kStep = O::kPixels;

  static V AlphaMask() { return O::Set32(0xFF000000u); }
  // Alpha byte from `a`, colour bytes from `colour`.
  static V WithAlphaOf(V colour, V a) {
    const V mask = AlphaMask();
    return O::Or(O::AndNot(mask, colour), O::And(mask, a));
  }
  // (d * (256 - a) + s * a) >> 8 on 16-bit lanes, computed as
  // (d * 256 + (s - d) * a) >> 8: the sum is below 65536, so the wrapping
  // 16-bit arithmetic of the terms still gives it exactly, with one multiply.
  static V Mix16(V d, V s, V a) {
    return O::template Srl16<8>(O::Add16(O::template Sll16<8>(d), O::Mul16(O::Sub16(s, d), a)));
  }
  // Both halves of a blend of d towards s by per-lane factors aLo / aHi.
  static V Mix8(V d, V s, V aLo, V aHi) {
    const V zero = O::Zero();
    return O::Pack16(Mix16(O::Lo8(d, zero), O::Lo8(s, zero), aLo),
                     Mix16(O::Hi8(d, zero), O::Hi8(s, zero), aHi));
  }
  // Each pixel's alpha copied to its four 16-bit lanes (for the pixels that
  // Lo8 / Hi8 unpack).
  static V AlphaLo(V s) { return O::AlphaLanes(O::Lo8(s, O::Zero())); }
  static V AlphaHi(V s) { return O::AlphaLanes(O::Hi8(s, O::Zero())); }

  // The 16-bit lanes of one pixel: colour (B, G, R) and alpha.
  static V PixelLanes(uint64_t b, uint64_t g, uint64_t r, uint64_t a) {
    return O::Set64(b | g << 16 | r << 32 | a << 48);
  }
  // Blend factors from the source alpha on the colour lanes; the alpha lane
  // gets `alphaLane`, 0 to keep the destination's alpha or 256 to take the
  // source's, so the blend itself settles the alpha byte. A byte shuffle does
  // it in one step where there is one.
  static V FactorLo(V s, V alphaLane) {
    if constexpr (requires { O::AlphaColourLo16(s); })
      return O::Or(O::AlphaColourLo16(s), alphaLane);
    else
      return O::Or(O::And(AlphaLo(s), PixelLanes(0xFFFF, 0xFFFF, 0xFFFF, 0)), alphaLane);
  }
  static V FactorHi(V s, V alphaLane) {
    if constexpr (requires { O::AlphaColourHi16(s); })
      return O::Or(O::AlphaColourHi16(s), alphaLane);
    else
      return O::Or(O::And(AlphaHi(s), PixelLanes(0xFFFF, 0xFFFF, 0xFFFF, 0)), alphaLane);
  }
  static V TakeAlpha() { return PixelLanes(0, 0, 0, 256); }
  static V KeepAlpha() { return O::Zero(); }

  // The C library's copy already picks the widest moves the processor has;
  // loops of our own measured slower (docs/performance.md).
  static void Copy(uint8_t* d, const uint8_t* s, int n) {
    std::memcpy(d, s, static_cast<size_t>(n) * 4);
  }

  static void CopyColour(uint8_t* d, const uint8_t* s, int n) {
    int i = 0;
    for (; i + kStep <= n; i += kStep)
      O::Store(d + i * 4, WithAlphaOf(O::Load(s + i * 4), O::Load(d + i * 4)));
    for (; i < n; ++i) pixel::CopyColour(d + i * 4, s + i * 4);
  }

  static void Fill(uint8_t* d, int n, uint32_t value) {
    const V v = O::Set32(value);
    int i = 0;
    for (; i + kStep <= n; i += kStep) O::Store(d + i * 4, v);
    for (; i < n; ++i) std::memcpy(d + i * 4, &value, 4);
  }

  static void Alpha(uint8_t* d, const uint8_t* s, int n) {
    const V take = TakeAlpha();
    int i = 0;
    for (; i + kStep <= n; i += kStep) {
      const V sv = O::Load(s + i * 4);
      O::Store(d + i * 4, Mix8(O::Load(d + i * 4), sv, FactorLo(sv, take), FactorHi(sv, take)));
    }
    for (; i < n; ++i) pixel::Alpha(d + i * 4, s + i * 4);
  }

  static void AlphaKeep(uint8_t* d, const uint8_t* s, int n) {
    const V keep = KeepAlpha();
    int i = 0;
    for (; i + kStep <= n; i += kStep) {
      const V sv = O::Load(s + i * 4);
      O::Store(d + i * 4, Mix8(O::Load(d + i * 4), sv, FactorLo(sv, keep), FactorHi(sv, keep)));
    }
    for (; i < n; ++i) pixel::AlphaKeep(d + i * 4, s + i * 4);
  }

  static void AlphaConst(uint8_t* d, const uint8_t* s, int n, int opacity) {
    const uint64_t o = static_cast<uint64_t>(opacity);
    const V a = PixelLanes(o, o, o, 0);  // alpha lane 0: the destination alpha stays
    int i = 0;
    for (; i + kStep <= n; i += kStep)
      O::Store(d + i * 4, Mix8(O::Load(d + i * 4), O::Load(s + i * 4), a, a));
    for (; i < n; ++i) pixel::AlphaConst(d + i * 4, s + i * 4, opacity);
  }

  static void AlphaScaled(uint8_t* d, const uint8_t* s, int n, int opacity) {
    const V o = O::Set16(opacity);
    int i = 0;
    for (; i + kStep <= n; i += kStep) {
      const V sv = O::Load(s + i * 4);
      const V aLo = O::template Srl16<8>(O::Mul16(AlphaLo(sv), o));
      const V aHi = O::template Srl16<8>(O::Mul16(AlphaHi(sv), o));
      const V mixed = Mix8(O::Load(d + i * 4), sv, aLo, aHi);
      O::Store(d + i * 4, WithAlphaOf(mixed, O::Pack16(aLo, aHi)));
    }
    for (; i < n; ++i) pixel::AlphaScaled(d + i * 4, s + i * 4, opacity);
  }

  static void Add(uint8_t* d, const uint8_t* s, int n) {
    const V mask = AlphaMask();
    int i = 0;
    for (; i + kStep <= n; i += kStep) {
      // Adding 0 to the alpha byte keeps it.
      O::Store(d + i * 4, O::AddSat8(O::Load(d + i * 4), O::AndNot(mask, O::Load(s + i * 4))));
    }
    for (; i < n; ++i) pixel::Add(d + i * 4, s + i * 4);
  }

  static void Sub(uint8_t* d, const uint8_t* s, int n) {
    const V mask = AlphaMask();
    int i = 0;
    for (; i + kStep <= n; i += kStep) {
      O::Store(d + i * 4, O::SubSat8(O::Load(d + i * 4), O::AndNot(mask, O::Load(s + i * 4))));
    }
    for (; i < n; ++i) pixel::Sub(d + i * 4, s + i * 4);
  }

  static void Tint(uint8_t* d, const uint8_t* s, int n, uint32_t colour) {
    const V c = O::Set32(colour);
    const V keep = KeepAlpha();
    int i = 0;
    for (; i + kStep <= n; i += kStep) {
      const V sv = O::Load(s + i * 4);
      O::Store(d + i * 4, Mix8(O::Load(d + i * 4), c, FactorLo(sv, keep), FactorHi(sv, keep)));
    }
    const uint8_t bytes[4] = {static_cast<uint8_t>(colour), static_cast<uint8_t>(colour >> 8),
                              static_cast<uint8_t>(colour >> 16), 0};
    for (; i < n; ++i) pixel::Tint(d + i * 4, s + i * 4, bytes);
  }

  static void AlphaAdd(uint8_t* d, const uint8_t* b, const uint8_t* s, int n) {
    int i = 0;
    for (; i + kStep <= n; i += kStep) {
      const V sv = O::Load(s + i * 4);
      const V over = Mix8(O::Load(b + i * 4), sv, AlphaLo(sv), AlphaHi(sv));
      O::Store(d + i * 4, WithAlphaOf(O::SubSat8(O::Load(d + i * 4), over), sv));
    }
    for (; i < n; ++i) pixel::AlphaAdd(d + i * 4, b + i * 4, s + i * 4);
  }

  // The filters work on 32-bit lanes, one pixel each, one channel at a time;
  // every product stays below 65536, so 16-bit multiplies are exact.
  template <int kShift>
  static V Channel(V p) {
    return O::And(O::template Srl32<kShift>(p), O::Set32(0xFF));
  }
  static V MulSmall(V v, int k) {
    return O::Mul16(v, O::Set32(static_cast<uint32_t>(k)));
  }
  // v + ((v >> 3) ^ 31)
  static V Lift(V v) {
    return O::Add32(v, O::Xor(O::template Srl32<3>(v), O::Set32(31)));
  }
  // v + ((765 - 3v) >> shift)
  template <int kShift>
  static V TowardsWhite(V v) {
    return O::Add32(v, O::template Srl32<kShift>(O::Sub32(O::Set32(765), MulSmall(v, 3))));
  }
  // v - (v * k >> 8)
  static V Dim(V v, int k) {
    return O::Sub32(v, O::template Srl32<8>(MulSmall(v, k)));
  }

  static V FilterPixels(V p, int kind) {
    if (kind == pixel::kFilterNegative) return O::Xor(p, O::Set32(0x00FFFFFFu));
    V b = Channel<0>(p), g = Channel<8>(p), r = Channel<16>(p);
    switch (kind) {
      case pixel::kFilterSepia: {
        const V y = Luma(b, g, r);
        b = Dim(y, 56);
        g = O::Sub32(y, O::template Srl32<5>(y));
        r = TowardsWhite<4>(y);
        break;
      }
      case pixel::kFilterReddish:
        b = Dim(b, 51);
        g = Dim(g, 51);
        break;
      case pixel::kFilterBluish:
        b = Lift(b);
        g = O::Sub32(g, O::template Srl32<2>(g));
        r = O::Sub32(r, O::template Srl32<2>(r));
        break;
      case pixel::kFilterWarm:
        g = Dim(g, 80);
        r = TowardsWhite<3>(r);
        break;
      case pixel::kFilterGreenish:
        b = Dim(b, 96);
        r = Dim(r, 96);
        g = Lift(g);
        break;
      case pixel::kFilterDeepRed:
        b = O::Sub32(b, O::template Srl32<2>(MulSmall(b, 3)));
        g = O::Sub32(g, O::template Srl32<2>(MulSmall(g, 3)));
        r = Lift(r);
        break;
      default:
        b = g = r = Luma(b, g, r);
        break;
    }
    const V byte = O::Set32(0xFF);
    return O::Or(
        O::Or(O::And(p, AlphaMask()), O::And(b, byte)),
        O::Or(O::template Sll32<8>(O::And(g, byte)), O::template Sll32<16>(O::And(r, byte))));
  }
  static V Luma(V b, V g, V r) {
    return O::template Srl32<8>(
        O::Add32(O::Add32(MulSmall(b, 151), MulSmall(g, 77)), MulSmall(r, 28)));
  }

  static void Filter(uint8_t* d, int n, int kind) {
    int i = 0;
    for (; i + kStep <= n; i += kStep) O::Store(d + i * 4, FilterPixels(O::Load(d + i * 4), kind));
    for (; i < n; ++i) pixel::Filter(d + i * 4, kind);
  }

  static void Gather(uint8_t* out, const uint8_t* row, const int32_t* offsets, int n) {
    int i = 0;
    for (; i + kStep <= n; i += kStep) O::Store(out + i * 4, O::Gather(row, offsets + i));
    for (; i < n; ++i) std::memcpy(out + i * 4, row + offsets[i], 4);
  }

  static constexpr RowKernels kTable = {Copy,       CopyColour,  Fill,  Alpha, AlphaKeep,
                                        AlphaConst, AlphaScaled, Add,   Sub,   Tint,
                                        AlphaAdd,   Filter,      Gather};
};

}  // namespace shiori::simd_rows

#endif  // SHIORI_GFX_SIMD_ROWS_VECTOR_H_
