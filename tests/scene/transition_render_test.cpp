/*
 * Tests the transition row kernels and pattern helpers directly, outside any running transition.
 * Each SSE2 row form is run on the same fixed-seed random rows as its scalar reference, at lengths
 * that cover whole vector steps and leftovers, and the two outputs must match byte for byte. Small
 * hand-made rows then pin the scalar arithmetic of the mask weights, channel offsets and box blur
 * to worked numbers. The dissolve table is checked at every level and position. The fixture tests
 * draw iris, rotate-zoom and mosaic onto the fixture's display and probe single pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "scene/transition_blend.h"
#include "scene/transition_patterns.h"
#include "tests/scene/transition_fixture.h"

namespace shiori::testkit::transition_render_test {
namespace {

// A fixed seed makes every run draw the same bytes, so a mismatch reproduces; each draw keeps only
// its low 8 bits.
std::vector<uint8_t> RandomBytes(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> v(n);
  for (auto& b : v) b = static_cast<uint8_t>(rng());
  return v;
}

// Row lengths that cover whole vector steps and every leftover.
constexpr int kLengths[] = {1, 3, 4, 7, 64, 1280};

TEST(TransitionKernels, MaskVectorFormEqualsTheReference) {
  const auto old = RandomBytes(1280 * 4, 1), fresh = RandomBytes(1280 * 4, 2);
  auto mask = RandomBytes(1280, 3);
  // Forcing levels 0 and 255 into the first two pixels means every length except n = 1 meets both
  // ends of the mask range.
  mask[0] = 0;
  mask[1] = 255;
  for (int n : kLengths)
    for (int f : {1, 2, 127, 128, 255, 256, 300, 509, 510, 511}) {
      std::vector<uint8_t> a(n * 4), b(n * 4);
      MaskRowScalar(a.data(), old.data(), fresh.data(), mask.data(), n, f);
      MaskRowSse2(b.data(), old.data(), fresh.data(), mask.data(), n, f);
      ASSERT_EQ(a, b) << "n " << n << " f " << f;
    }
}

// The expected blues fit h = (level + 256 - f) >> 1 capped at 128, with out = new + ((old - new) *
// h >> 7). For level 0 at f = 1, h = 127 and 200 * 127 >> 7 = 198. At f = 255, h = 0 and the pixel
// is all new. Level 255 stays at 200 until f = 256.
TEST(TransitionKernels, MaskWeightsAtTheEdgesOfTheChange) {
  const uint8_t old[8] = {200, 100, 50, 9, 200, 100, 50, 9};
  // With the new picture all zero, each output blue is simply 200 * h >> 7.
  const uint8_t fresh[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  const uint8_t levels[2] = {0, 255};
  struct Case {
    int f;
    uint8_t level0Blue, level255Blue;
  } cases[] = {{1, 198, 200}, {128, 100, 200}, {255, 0, 200},
               {256, 0, 198}, {383, 0, 100},  // level 255: h = (255 + 256 - 383) >> 1 = 64
               {510, 0, 0}};
  for (const Case& c : cases) {
    uint8_t out[8];
    MaskRowScalar(out, old, fresh, levels, 2, c.f);
    EXPECT_EQ(out[0], c.level0Blue) << c.f;
    EXPECT_EQ(out[4], c.level255Blue) << c.f;
  }
}

TEST(TransitionKernels, OffsetVectorFormEqualsTheReference) {
  const auto src = RandomBytes(1280 * 4, 4);
  // The offsets run past the byte range (256, -300) so both forms must saturate in the same way.
  const int offsets[][3] = {{0, 0, 0},     {-1, -1, -1}, {-128, -128, -128}, {-256, -256, -256},
                            {1, 1, 1},     {64, 64, 64}, {256, 256, 256},    {10, 0, 255},
                            {-5, -300, 0}, {20, -20, 0}};
  for (int n : kLengths)
    for (const auto& o : offsets) {
      std::vector<uint8_t> a(n * 4), b(n * 4);
      OffsetRowScalar(a.data(), src.data(), n, o[0], o[1], o[2]);
      OffsetRowSse2(b.data(), src.data(), n, o[0], o[1], o[2]);
      ASSERT_EQ(a, b) << n << " " << o[0] << " " << o[1] << " " << o[2];
    }
  const uint8_t pixel[4] = {10, 100, 250, 77};
  uint8_t out[4];
  // The arguments are ordered R, G, B, but the bytes are B, G, R, A. So B becomes 10 + 30 = 40, G
  // becomes 100 - 20 = 80, and R becomes 250 + 10, which saturates at 255. Alpha comes out 0.
  OffsetRowScalar(out, pixel, 1, 10, -20, 30);  // R +10, G -20, B +30
  EXPECT_EQ(out[0], 40);
  EXPECT_EQ(out[1], 80);
  EXPECT_EQ(out[2], 255);
  EXPECT_EQ(out[3], 0);
}

TEST(TransitionKernels, BlurVectorFormEqualsTheReference) {
  const auto src = RandomBytes(1280 * 4, 5);
  // The scratch sums hold (n + 1) * 4 ints for the longest row, as the five-pixel test sizes its
  // own 6 * 4. Both forms reuse the same scratch.
  std::vector<int32_t> sums(1281 * 4);
  for (int n : kLengths)
    for (int radius : {2, 3, 17, 320, 2000}) {
      std::vector<uint8_t> a(n * 4), b(n * 4);
      BlurRowScalar(a.data(), src.data(), n, radius, sums.data());
      BlurRowSse2(b.data(), src.data(), n, radius, sums.data());
      ASSERT_EQ(a, b) << n << " " << radius;
    }
}

TEST(TransitionKernels, BlurIsTheMeanOfTheWindowCutAtTheEnds) {
  // Blue channel 0, 30, 60, 90, 120; radius 2.
  uint8_t row[20] = {};
  for (int i = 0; i < 5; ++i) row[i * 4] = static_cast<uint8_t>(30 * i);
  uint8_t out[20];
  std::vector<int32_t> sums(6 * 4);
  BlurRowScalar(out, row, 5, 2, sums.data());
  // The ends average fewer pixels. Pixel 0 sees 0, 30, 60 (mean 30). The middle pixel sees all
  // five: 300 / 5 = 60.
  const uint8_t expected[5] = {30, 45, 60, 75, 90};  // (0+30+60)/3, (0..90)/4, ...
  for (int i = 0; i < 5; ++i) EXPECT_EQ(out[i * 4], expected[i]) << i;
}

TEST(TransitionPatterns, DissolveTableAsListed) {
  const std::vector<std::vector<int>> shown = {
      {},
      {4},
      {4, 14},
      {4, 6, 14},
      {4, 6, 12, 14},
      {4, 6, 9, 12, 14},
      {3, 4, 6, 9, 12, 14},
      {1, 3, 4, 9, 11, 12, 14},
      {1, 3, 4, 6, 8, 9, 11, 12, 14},
      {1, 2, 3, 4, 6, 8, 9, 11, 12, 14},
      {0, 1, 2, 3, 4, 6, 8, 9, 11, 12, 14},
      {0, 1, 2, 3, 4, 6, 8, 9, 10, 11, 12, 14},
      {0, 1, 2, 3, 4, 6, 8, 9, 10, 11, 12, 13, 14},
      {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14},
      {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
      {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}};
  for (int level = 0; level < 16; ++level)
    for (int pos = 0; pos < 16; ++pos) {
      const bool listed =
          std::find(shown[level].begin(), shown[level].end(), pos) != shown[level].end();
      // All 256 level/position pairs are checked. A position shows the new picture exactly when it
      // is listed for that level, from none at level 0 to all sixteen at level 15.
      EXPECT_EQ(DissolveShowsNew(level, pos), listed) << level << " " << pos;
    }
}

using TransitionRender = TransitionFixture;

TEST_F(TransitionRender, IrisCoversItsRadiusAndLeavesOtherRows) {
  DrawIris(display, 100, base, previous);
  constexpr uint32_t kNew = 0x00102030, kOld = 0x00C8C8C8;
  // The radius is 100 about (640, 360). A row's span runs from 640 - r inclusive to 640 + r
  // exclusive, so 539 and 740 stay old.
  EXPECT_EQ(PixelAt(display, 640, 360), kNew);
  EXPECT_EQ(PixelAt(display, 540, 360), kNew);  // 640 - r is inside on the middle row
  EXPECT_EQ(PixelAt(display, 539, 360), kOld);
  EXPECT_EQ(PixelAt(display, 739, 360), kNew);
  EXPECT_EQ(PixelAt(display, 740, 360), kOld);
  EXPECT_EQ(PixelAt(display, 640, 460), kNew);  // the bottom row of the circle
  // For (690, 440): 50² + 80² = 8900 < 10000, so it is inside. For (720, 440): 80² + 80² = 12800,
  // so it is outside.
  EXPECT_EQ(PixelAt(display, 690, 440), kNew);  // 50, 80 from the centre: inside
  EXPECT_EQ(PixelAt(display, 720, 440), kOld);
  // A row the circle misses keeps what was there.
  FillColour(display, 0, 0, 1280, 720, 0xFF);
  DrawIris(display, 10, base, previous);
  // Row 371 is beyond 360 + 10, so it keeps the red fill. Row 370 is touched, and outside the span
  // it is rewritten with the old picture.
  EXPECT_EQ(PixelAt(display, 640, 371), 0x00FF0000u);
  EXPECT_EQ(PixelAt(display, 0, 370), kOld);
  DrawIris(display, -1, base, base);
  // A negative radius leaves even the top-left pixel with its fill.
  EXPECT_EQ(PixelAt(display, 0, 0), 0x00FF0000u);
}

TEST_F(TransitionRender, RotateZoomAtUnitZoomTurnsAboutTheCentre) {
  // A marker left of the centre; turned by 180 degrees it lands on the right.
  FillColour(previous, 600, 360, 1, 1, 0x0000FF);
  RotateZoom(display, previous, 1.0, 0.0);
  EXPECT_EQ(PixelAt(display, 600, 360) & 0xFFFFFF, 0x00FF0000u);
  RotateZoom(display, previous, 1.0, 180.0);
  // s = 0, c = -128: source x = 640 + ((-128 * dx) >> 7) = 640 - dx.
  EXPECT_EQ(PixelAt(display, 680, 360) & 0xFFFFFF, 0x00FF0000u);
  // The marker's old spot now shows the grey it was turned away from.
  EXPECT_EQ(PixelAt(display, 600, 360) & 0xFFFFFF, 0x00C8C8C8u);
  // Turned by 90 degrees the corners sample outside the picture: black.
  RotateZoom(display, previous, 1.0, 90.0);
  EXPECT_EQ(PixelAt(display, 0, 0) & 0xFFFFFF, 0u);
}

TEST_F(TransitionRender, MosaicFillsEachBlockWithItsMean) {
  FillColour(previous, 0, 0, 4, 8, 0x000000);
  FillColour(previous, 4, 0, 4, 8, 0x0000FF);  // red 255 on the right half of the block
  Mosaic(display, previous, 8);
  // The 8 × 8 block holds 32 red pixels. 32 * 255 / 64 = 127.5, truncated to 0x7F. Pixel (8, 0)
  // starts the next, all-grey block.
  EXPECT_EQ(PixelAt(display, 0, 0), 0x007F0000u);  // red 1020 * 8 / 64 = 127
  EXPECT_EQ(PixelAt(display, 7, 7), 0x007F0000u);
  EXPECT_EQ(PixelAt(display, 8, 0), 0x00C8C8C8u);
}

}  // namespace
}  // namespace shiori::testkit::transition_render_test
