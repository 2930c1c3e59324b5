#include "gfx/colour_filter.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/gfx/picture_fixture.h"

namespace shiori::colour_filter_test {
namespace {

using testkit::Bgra;
using testkit::Picture;

TEST(ColourFilter, KindsOnKnownPixels) {
  struct Case {
    int kind;
    Bgra in, out;
  };
  // Grey weighs blue 151, green 77, red 28 (out of 256).
  const Case cases[] = {
      {0, {255, 0, 0, 9}, {150, 150, 150, 9}},
      {1, {0, 255, 0, 9}, {76, 76, 76, 9}},
      {-7, {0, 0, 255, 9}, {27, 27, 27, 9}},  // unknown kinds are grey
      {99, {255, 255, 255, 9}, {255, 255, 255, 9}},
      // Sepia of white: y 255 -> 255 - 55, 255 - 7, 255 + (0 >> 4).
      {2, {255, 255, 255, 9}, {200, 248, 255, 9}},
      // Sepia of black overflows red: 0 + 765 >> 4 = 47.
      {2, {0, 0, 0, 9}, {0, 0, 47, 9}},
      {3, {100, 100, 100, 9}, {81, 81, 100, 9}},
      // 4: blue 248 + (31 ^ 31) = 248; green and red lose a quarter.
      {4, {248, 100, 40, 9}, {248, 75, 30, 9}},
      {4, {255, 0, 0, 9}, {255, 0, 0, 9}},
      {5, {0, 100, 255, 9}, {255, 155, 0, 9}},
      // 6: red 0 + 765 >> 3 = 95; green loses 80/256.
      {6, {7, 100, 0, 9}, {7, 69, 95, 9}},
      // 7: green 0 + (0 ^ 31) = 31; blue and red lose 96/256.
      {7, {100, 0, 100, 9}, {63, 31, 63, 9}},
      // 8: red 255 + (31 ^ 31) = 255, 16 + (2 ^ 31) = 45; blue and green keep a quarter.
      {8, {100, 4, 16, 9}, {25, 1, 45, 9}},
  };
  for (const Case& c : cases) {
    Picture p(1, 1);
    p.Set(0, 0, c.in);
    ColourFilter(p, c.kind);
    EXPECT_EQ(p.Pixel(0, 0), c.out) << "kind " << c.kind;
  }
}

TEST(ColourFilter, NegativeTwiceRestoresThePicture) {
  std::mt19937 rng(7);
  Picture p(37, 5), original(37, 5);
  p.Randomise(rng);
  original.CopyFrom(p);
  ColourFilter(p, 5);
  EXPECT_FALSE(p.SamePixels(original));
  ColourFilter(p, 5);
  EXPECT_TRUE(p.SamePixels(original));
}

}  // namespace
}  // namespace shiori::colour_filter_test