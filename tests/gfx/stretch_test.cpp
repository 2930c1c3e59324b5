// Nearest-neighbour tables, stretches, reductions and the centre zoom.
#include "gfx/stretch.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/gfx/picture_fixture.h"

namespace shiori::stretch_test {
namespace {

using testkit::Bgra;
using testkit::Picture;

std::vector<int32_t> Table(int n, int start, int extent, int scale) {
  std::vector<int32_t> t(n, -1);
  BuildIndexTable(t.data(), 0, n, n, start, extent, scale);
  return t;
}

TEST(IndexTable, RoundsHalfUpAndNeverLeavesTheSource) {
  EXPECT_EQ(Table(4, 0, 8, 1), (std::vector<int32_t>{0, 2, 4, 6}));
  EXPECT_EQ(Table(3, 10, 2, 1), (std::vector<int32_t>{10, 11, 11}));  // 0, 0.67 -> 1, 1.33 -> 1
  EXPECT_EQ(Table(3, 1, 5, 4), (std::vector<int32_t>{4, 12, 16}));    // 0, 2.17 -> 2, 3.83 -> 3
  // Magnifying by two rounds the last sample up to the extent itself: it
  // stays on the last source pixel.
  EXPECT_EQ(Table(4, 0, 2, 1), (std::vector<int32_t>{0, 1, 1, 1}));
  const std::vector<int32_t> wide = Table(1280, 0, 640, 1);
  EXPECT_EQ(wide.back(), 639);
  // A slice of the table equals the same entries of the whole.
  std::vector<int32_t> slice(3);
  BuildIndexTable(slice.data(), 500, 3, 1280, 0, 640, 1);
  EXPECT_EQ(slice, (std::vector<int32_t>(wide.begin() + 500, wide.begin() + 503)));
}

// A picture whose pixel (x, y) has blue x, green y.
void Number(Picture& p, uint8_t alpha) {
  for (int y = 0; y < p.Height(); ++y)
    for (int x = 0; x < p.Width(); ++x)
      p.Set(x, y, {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 9, alpha});
}

TEST(StretchBlit, SamplesNearestAndCopiesColourOnly) {
  Picture src(4, 2), dst(8, 4);
  Number(src, 200);
  dst.FillWith({0, 0, 0, 42});
  StretchBlit(dst, 0, 0, 8, 4, src, 0, 0, 4, 2, false);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(dst.Pixel(x, y)[3], 42);  // alpha untouched
  // Columns: trunc(i * 4 / 8 + 0.5) = 0,1,1,2,2,3,3,3 (the last kept inside).
  const int expectedColumn[8] = {0, 1, 1, 2, 2, 3, 3, 3};
  for (int x = 0; x < 8; ++x) EXPECT_EQ(dst.Pixel(x, 0)[0], expectedColumn[x]) << x;
  EXPECT_EQ(dst.Pixel(0, 3)[1], 1);
}

TEST(StretchBlit, ClipsAfterScalingAndBlendsWithAlpha) {
  Picture src(4, 1), dst(3, 1);
  Number(src, 255);
  dst.FillWith({100, 100, 100, 7});
  // 8 wide from x = -4: only the right half of the scaled picture shows.
  StretchBlit(dst, -4, 0, 8, 1, src, 0, 0, 4, 1, true);
  // Columns 4, 5, 6 of the table (2, 3, 3); blended at alpha 255: d + (s - d) * 255 >> 8.
  EXPECT_EQ(dst.Pixel(0, 0), (Bgra{2, 0, 9, 7}));
  EXPECT_EQ(dst.Pixel(2, 0)[0], 3);
}

TEST(Downscale, AveragesBlocksOfColourAndLeavesAlpha) {
  Picture src(8, 4), half(4, 2), quarter(2, 1);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x)
      src.Set(x, y,
              {static_cast<uint8_t>(x * 10 + y), 255, static_cast<uint8_t>(x < 4 ? 0 : 3), 1});
  half.FillWith({0, 0, 0, 66});
  quarter.FillWith({0, 0, 0, 66});
  Downscale2(half, 0, 0, 4, 2, src, 0, 0);
  Downscale4(quarter, 0, 0, 2, 1, src, 0, 0);
  // 2x2 block at (2, 2): 22 + 32 + 23 + 33 = 110 >> 2 = 27.
  EXPECT_EQ(half.Pixel(1, 1), (Bgra{27, 255, 0, 66}));
  // 4x4 block at (4, 0): sum of x*10+y over x 4..7, y 0..3 = 4*220 + 4*6 = 904 >> 4 = 56.
  EXPECT_EQ(quarter.Pixel(1, 0), (Bgra{56, 255, 3, 66}));
  // Blocks that would read past the source are not drawn.
  Picture small(3, 3);
  small.FillWith({1, 1, 1, 1});
  Downscale2(small, 0, 0, 3, 3, src, 4, 0);
  EXPECT_EQ(small.Pixel(1, 1)[1], 255);
  EXPECT_EQ(small.Pixel(2, 0), (Bgra{1, 1, 1, 1}));
  EXPECT_EQ(small.Pixel(0, 2), (Bgra{1, 1, 1, 1}));
}

TEST(ScaleAroundCentre, ShrinksIntoTheCentreAndZoomsIn) {
  Picture source(1280, 720), dest(1280, 720);
  source.FillWith({200, 200, 200, 255});
  source.Set(640, 360, {1, 2, 3, 255});
  dest.FillWith({5, 5, 5, 5});

  platform::Rect shrunk;
  ScaleAroundCentre(source, dest, 0.5, &shrunk, 0);  // not drawn, but measured
  EXPECT_EQ(shrunk.left, 320);
  EXPECT_EQ(shrunk.top, 180);
  EXPECT_EQ(shrunk.Width(), 640);
  EXPECT_EQ(shrunk.Height(), 360);
  EXPECT_EQ(dest.Pixel(640, 360), (Bgra{5, 5, 5, 5}));

  ScaleAroundCentre(source, dest, 0, nullptr, 1);
  EXPECT_EQ(dest.Pixel(640, 360), (Bgra{5, 5, 5, 5}));

  ScaleAroundCentre(source, dest, 0.5, nullptr, 1);
  EXPECT_EQ(dest.Pixel(319, 179), (Bgra{5, 5, 5, 5}));  // outside: as it was
  EXPECT_EQ(dest.Pixel(320, 180), (Bgra{200, 200, 200, 5}));
  EXPECT_EQ(dest.Pixel(959, 539), (Bgra{200, 200, 200, 5}));
  EXPECT_EQ(dest.Pixel(960, 540), (Bgra{5, 5, 5, 5}));

  // Doubling: the central 640 x 360 covers the screen; the marked pixel
  // becomes a 2 x 2 block at the centre.
  ScaleAroundCentre(source, dest, 2.0, nullptr, 1);
  EXPECT_EQ(dest.Pixel(0, 0), (Bgra{200, 200, 200, 5}));
  int marked = 0;
  for (int y = 355; y < 366; ++y)
    for (int x = 635; x < 646; ++x) marked += dest.Pixel(x, y)[0] == 1;
  EXPECT_EQ(marked, 4);

  ScaleAroundCentre(source, dest, 1.0, nullptr, 1);
  EXPECT_TRUE(dest.SamePixels(source));
}

TEST(StretchMask, GreyLevelsAndPlaneCopies) {
  uint8_t maskBytes[2 * 2] = {0, 100, 200, 255};
  const MaskPlane mask{maskBytes, 2, 2, 2};
  Picture grey(4, 4);
  for (const float level : {0.0f, -3.0f}) {
    grey.FillWith({9, 9, 9, 9});
    StretchMaskGrey(grey, 0, 0, 4, 4, mask, 0, 0, 2, 2, level);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) EXPECT_EQ(grey.Pixel(x, y), (Bgra{0, 0, 0, 0})) << level;
  }
  StretchMaskGrey(grey, 0, 0, 2, 2, mask, 0, 0, 2, 2, 0.5f);
  EXPECT_EQ(grey.Pixel(1, 0), (Bgra{50, 50, 50, 255}));
  EXPECT_EQ(grey.Pixel(0, 0), (Bgra{0, 0, 0, 0}));
  StretchMaskGrey(grey, 0, 0, 2, 2, mask, 0, 0, 2, 2, 7.0f);  // clamped to 1
  EXPECT_EQ(grey.Pixel(1, 1), (Bgra{255, 255, 255, 255}));

  uint8_t outBytes[3 * 4] = {};
  MaskPlane out{outBytes, 4, 3, 4};
  StretchMask8(out, 0, 0, 4, 2, mask, 0, 0, 2, 2);
  EXPECT_EQ(std::vector<uint8_t>(outBytes, outBytes + 12),
            (std::vector<uint8_t>{0, 100, 100, 100, 200, 255, 255, 255, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace shiori::stretch_test