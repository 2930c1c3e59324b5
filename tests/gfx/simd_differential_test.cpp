// Every vector form of the pixel primitives against the per-byte reference:
// random pictures, random rectangles (negative, partly or wholly outside,
// odd and zero sizes) and random opacities, comparing every byte of the
// destination, inside the rectangle and out.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "gfx/blit.h"
#include "gfx/colour_filter.h"
#include "gfx/simd/row_kernels.h"
#include "gfx/stretch.h"
#include "tests/gfx/picture_fixture.h"

namespace shiori::simd_differential_test {
namespace {

using testkit::Picture;

// One random case: the destination rectangle (x, y, w, h), the source origin (sx, sy), a source
// extent (sw, sh) that only the two StretchBlit runners read, and value, which is an opacity, a
// colour seed or a filter kind depending on the primitive.
struct Params {
  int x, y, w, h, sx, sy, sw, sh, value;
};

// A uniform runner so that one loop can drive every primitive; base is read only by BlitAlphaAdd,
// and FillColour and ColourFilter ignore src.
struct Primitive {
  const char* name;
  std::function<void(CBuffer& dst, const CBuffer& src, const CBuffer& base, const Params& p)> run;
};

// Built once as a function-local static and shared by every round of both vector levels.
const std::vector<Primitive>& Primitives() {
  static const std::vector<Primitive> all = {
      {"BlitCopy", [](CBuffer& d, const CBuffer& s, const CBuffer&,
                      const Params& p) { BlitCopy(d, p.x, p.y, p.w, p.h, s, p.sx, p.sy); }},
      {"BlitAlpha", [](CBuffer& d, const CBuffer& s, const CBuffer&,
                       const Params& p) { BlitAlpha(d, p.x, p.y, p.w, p.h, s, p.sx, p.sy); }},
      {"BlitAlphaConst",
       [](CBuffer& d, const CBuffer& s, const CBuffer&, const Params& p) {
         BlitAlphaConst(d, p.x, p.y, p.w, p.h, s, p.sx, p.sy, p.value);
       }},
      {"BlitAlphaScaled",
       [](CBuffer& d, const CBuffer& s, const CBuffer&, const Params& p) {
         BlitAlphaScaled(d, p.x, p.y, p.w, p.h, s, p.sx, p.sy, p.value);
       }},
      {"BlitAdd", [](CBuffer& d, const CBuffer& s, const CBuffer&,
                     const Params& p) { BlitAdd(d, p.x, p.y, p.w, p.h, s, p.sx, p.sy); }},
      {"BlitSub", [](CBuffer& d, const CBuffer& s, const CBuffer&,
                     const Params& p) { BlitSub(d, p.x, p.y, p.w, p.h, s, p.sx, p.sy); }},
      {"BlitTint",
       [](CBuffer& d, const CBuffer& s, const CBuffer&, const Params& p) {
         // Multiplying by 2654435761, with 32-bit wraparound, turns the small random value into a
         // full colour word: value 1 gives 2654435761, and value 2 gives 5308871522 - 4294967296 =
         // 1013904226.
         BlitTint(d, p.x, p.y, p.w, p.h, s, p.sx, p.sy,
                  static_cast<uint32_t>(p.value) * 2654435761u);
       }},
      {"FillColour",
       [](CBuffer& d, const CBuffer&, const CBuffer&, const Params& p) {
         FillColour(d, p.x, p.y, p.w, p.h, static_cast<uint32_t>(p.value) * 2654435761u);
       }},
      {"BlitAlphaAdd",
       [](CBuffer& d, const CBuffer& s, const CBuffer& b, const Params& p) {
         BlitAlphaAdd(d, p.x, p.y, p.w, p.h, b, s, p.sx, p.sy);
       }},
      {"StretchBlit",
       [](CBuffer& d, const CBuffer& s, const CBuffer&, const Params& p) {
         StretchBlit(d, p.x, p.y, p.w, p.h, s, p.sx, p.sy, p.sw, p.sh, false);
       }},
      {"StretchBlitAlpha",
       [](CBuffer& d, const CBuffer& s, const CBuffer&, const Params& p) {
         StretchBlit(d, p.x, p.y, p.w, p.h, s, p.sx, p.sy, p.sw, p.sh, true);
       }},
      {"ColourFilter",
       [](CBuffer& d, const CBuffer&, const CBuffer&, const Params& p) {
         ColourFilter(d, p.value % 11 - 1);  // -1 .. 9: every kind and two unknown ones
       }},
  };
  return all;
}

class VectorForms : public ::testing::TestWithParam<VectorLevel> {
 protected:
  void SetUp() override {
    // Skipped rather than failed, so the suite still passes on processors without AVX2.
    if (!VectorLevelAvailable(GetParam())) GTEST_SKIP() << "this processor lacks the form";
    // The level is process-wide, so every buffer whose switch is on now runs this form.
    SetActiveVectorLevel(GetParam());
  }
  // Restores the best level so that tests running after this one do not inherit a forced form.
  void TearDown() override { SetActiveVectorLevel(BestVectorLevel()); }
};

TEST_P(VectorForms, MatchTheReferenceByteForByte) {
  // The seed is fixed per level, so a failing round repeats exactly on the next run.
  std::mt19937 rng(1234 + static_cast<int>(GetParam()));
  auto between = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  // The reference picture gets no switch and so runs the scalar kernels; only the picture given
  // this switch uses the vector form under test.
  const int32_t vectorsOn = 1;
  for (const Primitive& primitive : Primitives()) {
    for (int round = 0; round < 300; ++round) {
      // Mostly narrow pictures (every tail length), sometimes wide ones (long
      // vector runs and more than one gather block).
      const int dw = round % 10 == 0 ? between(250, 600) : between(1, 40);
      // The source may be up to 20 pixels wider than the destination, and both stay small enough
      // to be filled quickly.
      const int dh = between(1, 9), sw = between(1, dw + 20), sh = between(1, 12);
      Picture reference(dw, dh), vector(dw, dh, &vectorsOn);
      Picture src(sw, sh), base(sw, sh);
      reference.Randomise(rng);
      // Both destinations start byte-identical, so any difference afterwards comes from the
      // primitive alone.
      vector.CopyFrom(reference);
      src.Randomise(rng);
      base.Randomise(rng);
      // x from -dw-4 to dw+4 places the rectangle wholly left, partly outside, inside or wholly
      // right; w, h, sw and sh may be negative or zero; value runs beyond 0..255 on both sides.
      const Params p{between(-dw - 4, dw + 4), between(-dh - 2, dh + 2), between(-4, dw + sw + 4),
                     between(-2, dh + sh + 2), between(-4, sw),          between(-3, sh),
                     between(-2, sw + 8),      between(-2, sh + 4),      between(-20, 300)};
      primitive.run(reference, src, base, p);
      primitive.run(vector, src, base, p);
      // Whole pictures are compared, so a vector form that writes outside its rectangle fails too;
      // ASSERT stops at the first bad round, whose parameters the message prints.
      ASSERT_TRUE(vector.SamePixels(reference))
          << primitive.name << " round " << round << ": dst " << dw << "x" << dh << " src " << sw
          << "x" << sh << " rect (" << p.x << "," << p.y << " " << p.w << "x" << p.h << ") from ("
          << p.sx << "," << p.sy << " " << p.sw << "x" << p.sh << ") value " << p.value;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Gfx, VectorForms,
                         ::testing::Values(VectorLevel::kSse2, VectorLevel::kAvx2),
                         [](const auto& test) {
                           return std::string(test.param == VectorLevel::kSse2 ? "Sse2" : "Avx2");
                         });

// Identity of the returned kernel tables is compared: no switch and a zero switch both fall back
// to the scalar table, and only a set switch follows the active level.
TEST(VectorForms, OnlyBuffersWhoseSwitchIsOnUseThem) {
  const int32_t on = 1, off = 0;
  Picture none(4, 1), zero(4, 1, &off), one(4, 1, &on);
  EXPECT_EQ(&KernelsFor(none), &ScalarRowKernels());
  EXPECT_EQ(&KernelsFor(zero), &ScalarRowKernels());
  EXPECT_EQ(&KernelsFor(one), &KernelsFor(ActiveVectorLevel()));
}

}  // namespace
}  // namespace shiori::simd_differential_test
