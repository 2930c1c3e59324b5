#include "gfx/blend_tables.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace shiori::blend_tables_test {
namespace {

TEST(BlendTables, FollowTheirDefiningFormulas) {
  static const BlendTables tables;
  for (int a = 0; a < 256; ++a)
    for (int b = 0; b < 256; ++b) ASSERT_EQ(tables.Multiply(a, b), b * (a + 1) / 256);
  // The blend table is checked over every a and b on a spread of destinations.
  for (int a = 0; a < 256; ++a)
    for (int b = 0; b < 256; ++b)
      for (int c : {0, 1, 77, 128, 254, 255}) {
        const int expected = std::min(255, b * (a + 1) / 256 + c * (255 - a + 1) / 256);
        ASSERT_EQ(tables.Blend(a, b, c), expected) << a << " " << b << " " << c;
      }
  // The ends: full opacity gives the source, none the destination (nearly: the
  // formula keeps (v * 256) / 256 for a = 255 and v / 256 for a = 0).
  EXPECT_EQ(tables.Blend(255, 200, 17), 200);
  EXPECT_EQ(tables.Blend(0, 200, 17), 17);
}

}  // namespace
}  // namespace shiori::blend_tables_test