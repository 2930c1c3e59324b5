// The rectangle primitives on the per-byte reference forms: the arithmetic at
// its ends, the alpha byte rules and the clipping cases.
#include "gfx/blit.h"

#include <gtest/gtest.h>

#include "gfx/blit_clip.h"
#include "tests/gfx/picture_fixture.h"

namespace shiori::blit_test {
namespace {

using testkit::Bgra;
using testkit::Picture;

// One source pixel over one destination pixel.
struct PixelCase {
  // Printed with the failure, so a broken case can be found among its neighbours.
  const char* what;
  Bgra dst, src;
  // Passed to the blit as a constant opacity, an opacity scale or a COLORREF; the plain blits
  // ignore it.
  int value;
  Bgra expected;
};

// Builds fresh 1 x 1 pictures for each case, so no case sees another's result.
template <class Fn>
void RunPixelCases(std::initializer_list<PixelCase> cases, Fn blit) {
  for (const PixelCase& c : cases) {
    Picture d(1, 1), s(1, 1);
    d.Set(0, 0, c.dst);
    s.Set(0, 0, c.src);
    blit(d, s, c.value);
    EXPECT_EQ(d.Pixel(0, 0), c.expected) << c.what;
  }
}

// The blend shifts by 8 instead of dividing by 255, so 255 * 255 >> 8 gives 254. In the third
// case, (0 - 100) * 128 >> 8 = -50 gives 50, and (99 - 100) * 128 >> 8 floors -0.5 to -1, giving
// 99. The source alpha replaces the destination's.
TEST(BlitArithmetic, AlphaBlendsShiftByEightAndSetTheSourceAlpha) {
  RunPixelCases(
      {
          {"opaque white over black stops one short",
           {0, 0, 0, 9},
           {255, 255, 255, 255},
           0,
           {254, 254, 254, 255}},
          {"transparent leaves colour, takes alpha 0",
           {10, 20, 30, 200},
           {255, 0, 255, 0},
           0,
           {10, 20, 30, 0}},
          {"darker source rounds towards minus infinity",
           {100, 100, 100, 0},
           {0, 50, 99, 128},
           0,
           {50, 75, 99, 128}},
      },
      [](CBuffer& d, const CBuffer& s, int) { BlitAlpha(d, 0, 0, 1, 1, s, 0, 0); });
}

// The opacity is clamped to 0..255 and the destination alpha is kept. Half way: 200 * 128 >> 8 =
// 100 in each channel.
TEST(BlitArithmetic, ConstantOpacityIsClampedAndKeepsAlpha) {
  RunPixelCases(
      {
          {"300 acts as 255", {0, 0, 0, 7}, {255, 255, 255, 1}, 300, {254, 254, 254, 7}},
          {"-5 acts as 0", {1, 2, 3, 7}, {255, 255, 255, 1}, -5, {1, 2, 3, 7}},
          {"half way", {0, 100, 200, 7}, {200, 100, 0, 1}, 128, {100, 100, 100, 7}},
      },
      [](CBuffer& d, const CBuffer& s, int o) { BlitAlphaConst(d, 0, 0, 1, 1, s, 0, 0, o); });
}

// The source alpha is scaled by the opacity: 200 * 128 / 256 = 100, and 255 * 100 >> 8 = 99. The
// scaled alpha is written, and a negative opacity writes alpha 0 but no colour.
TEST(BlitArithmetic, ScaledOpacityMultipliesTheSourceAlpha) {
  RunPixelCases(
      {
          {"255 is exactly BlitAlpha",
           {0, 0, 0, 9},
           {255, 255, 255, 200},
           255,
           {199, 199, 199, 200}},
          {"above 255 too", {0, 0, 0, 9}, {255, 255, 255, 200}, 1000, {199, 199, 199, 200}},
          {"128 halves the alpha", {0, 0, 0, 9}, {255, 255, 255, 200}, 128, {99, 99, 99, 100}},
          {"negative draws nothing but alpha 0",
           {5, 5, 5, 9},
           {255, 255, 255, 200},
           -1,
           {5, 5, 5, 0}},
      },
      [](CBuffer& d, const CBuffer& s, int o) { BlitAlphaScaled(d, 0, 0, 1, 1, s, 0, 0, o); });
}

// 100 + 200 and 100 + 155 clamp at 255; 100 - 200 clamps at 0, and 100 - 99 gives 1. Alpha 50
// stays.
TEST(BlitArithmetic, AddAndSubSaturateAndKeepAlpha) {
  RunPixelCases({{"200 onto 100", {100, 100, 100, 50}, {200, 0, 155, 255}, 0, {255, 100, 255, 50}}},
                [](CBuffer& d, const CBuffer& s, int) { BlitAdd(d, 0, 0, 1, 1, s, 0, 0); });
  RunPixelCases({{"200 from 100", {100, 100, 100, 50}, {200, 0, 99, 255}, 0, {0, 100, 1, 50}}},
                [](CBuffer& d, const CBuffer& s, int) { BlitSub(d, 0, 0, 1, 1, s, 0, 0); });
}

// The colour comes only from the COLORREF, weighted by the source alpha: 255 * 255 >> 8 = 254 in
// the red byte.
TEST(BlitArithmetic, TintReadsOnlyTheSourceAlphaAndAColorref) {
  // COLORREF 0x0000FF is red: it lands in the third byte.
  RunPixelCases({{"full red tint", {0, 0, 0, 33}, {9, 9, 9, 255}, 0x0000FF, {0, 0, 254, 33}},
                 {"no alpha, no tint", {1, 2, 3, 33}, {9, 9, 9, 0}, 0xFFFFFF, {1, 2, 3, 33}}},
                [](CBuffer& d, const CBuffer& s, int c) {
                  BlitTint(d, 0, 0, 1, 1, s, 0, 0, static_cast<uint32_t>(c));
                });
}

TEST(BlitArithmetic, FillWritesTheColorrefWithAlphaZero) {
  Picture d(3, 2);
  d.FillWith({9, 9, 9, 9});
  // The width of 5 from x = 1 is cut at the edge to 2 pixels. The COLORREF's high colour byte 0x33
  // lands in byte 0.
  FillColour(d, 1, 0, 5, 1, 0x00332211);  // runs off the right edge
  EXPECT_EQ(d.Pixel(0, 0), (Bgra{9, 9, 9, 9}));
  EXPECT_EQ(d.Pixel(1, 0), (Bgra{0x33, 0x22, 0x11, 0}));
  EXPECT_EQ(d.Pixel(2, 0), (Bgra{0x33, 0x22, 0x11, 0}));
  EXPECT_EQ(d.Pixel(1, 1), (Bgra{9, 9, 9, 9}));
}

TEST(BlitArithmetic, AlphaAddSubtractsTheComposedOverlay) {
  Picture d(1, 1), base(1, 1), overlay(1, 1);
  d.Set(0, 0, {200, 50, 255, 1});
  base.Set(0, 0, {100, 100, 0, 2});
  overlay.Set(0, 0, {0, 200, 255, 128});
  // The numbers fit the overlay blended over base at alpha 128: 100 + (0 - 100) * 128 >> 8 = 50,
  // 100 + 100 * 128 >> 8 = 150, and 255 * 128 >> 8 = 127.
  BlitAlphaAdd(d, 0, 0, 1, 1, base, overlay, 0, 0);
  // e = (50, 150, 127): 200 - 50, 50 - 150 -> 0, 255 - 127; alpha from the overlay.
  EXPECT_EQ(d.Pixel(0, 0), (Bgra{150, 0, 128, 128}));
}

TEST(BlitConversion, Rgb24AndIndexedKeepAlphaAndReadBottomUpForNegativeHeights) {
  // A 2 x 3 body of 24-bit pixels whose rows are numbered in blue.
  uint8_t rgb[3][8] = {};  // pitch rounds 6 bytes up to 8
  uint8_t indexed[3][4] = {};
  for (int row = 0; row < 3; ++row)
    for (int x = 0; x < 2; ++x) {
      rgb[row][x * 3] = static_cast<uint8_t>(10 + row);
      rgb[row][x * 3 + 2] = static_cast<uint8_t>(x);
      indexed[row][x] = static_cast<uint8_t>(row * 2 + x);
    }
  uint8_t palette[256 * 4] = {};
  for (int i = 0; i < 256; ++i) palette[i * 4] = static_cast<uint8_t>(100 + i);
  CBuffer rgbView, indexedView;
  // MakeView returns the pitch: 2 pixels x 3 bytes rounds up to 8, and 2 indexed bytes round up to
  // 4.
  ASSERT_EQ(MakeView(rgbView, 2, 24, 3, &rgb[0][0]), 8);
  ASSERT_EQ(MakeView(indexedView, 2, 8, 3, &indexed[0][0]), 4);

  // A negative height reads the source bottom up, so destination row y takes source row 2 - y.
  for (const int h : {3, -3}) {
    Picture d(2, 3);
    d.FillWith({0, 0, 0, 77});
    BlitRgb24(d, 0, 0, 2, h, rgbView, 0, 0);
    for (int y = 0; y < 3; ++y) {
      const int sourceRow = h > 0 ? y : 2 - y;
      EXPECT_EQ(d.Pixel(1, y), (Bgra{static_cast<uint8_t>(10 + sourceRow), 0, 1, 77})) << h;
    }
    BlitIndexed8(d, 0, 0, 2, h, indexedView, 0, 0, palette);
    for (int y = 0; y < 3; ++y) {
      const int sourceRow = h > 0 ? y : 2 - y;
      // Palette entry i has blue 100 + i, and column 1 of row r holds index r * 2 + 1.
      EXPECT_EQ(d.Pixel(1, y)[0], 100 + sourceRow * 2 + 1) << h;
      EXPECT_EQ(d.Pixel(1, y)[3], 77);
    }
  }
  // Bottom-up and clipped at the top: the rows cut are the source's last ones.
  Picture d(2, 3);
  // Bottom up from y = -1: row -1 would take source row 2 and is clipped, row 0 takes row 1 (11),
  // row 1 takes row 0 (10), and row 2 stays untouched.
  BlitRgb24(d, 0, -1, 2, -3, rgbView, 0, 0);
  EXPECT_EQ(d.Pixel(0, 0)[0], 11);
  EXPECT_EQ(d.Pixel(0, 1)[0], 10);
  EXPECT_EQ(d.Pixel(0, 2)[0], 0);
}

// Which source column lands in each destination column of a 1-row blit.
std::vector<int> ColumnsDrawn(int dstWidth, int srcWidth, int x, int w, int sx) {
  Picture d(dstWidth, 1), s(srcWidth, 1);
  d.FillWith({0, 0, 0, 0});
  for (int i = 0; i < srcWidth; ++i) s.Set(i, 0, {static_cast<uint8_t>(i + 1), 0, 0, 255});
  BlitCopy(d, x, 0, w, 1, s, sx, 0);
  std::vector<int> columns;
  for (int i = 0; i < dstWidth; ++i) columns.push_back(d.Pixel(i, 0)[0] - 1);
  return columns;
}

TEST(BlitClipping, CutsTheRectangleToBothBuffers) {
  struct Case {
    const char* what;
    int dstWidth, srcWidth, x, w, sx;
    std::vector<int> expected;  // source column per destination column, -1 untouched
  };
  // For example, x = -10 with w = 14 clips to x 0, sx 10 and w 4, so only columns 10 to 13 reach
  // the 6-wide destination.
  const Case cases[] = {
      {"x = -10 with the source width draws from column 10",
       6,
       14,
       -10,
       14,
       0,
       {10, 11, 12, 13, -1, -1}},
      {"negative x with a narrow rectangle stays inside it",
       6,
       20,
       -2,
       4,
       0,
       {2, 3, -1, -1, -1, -1}},
      {"negative x wider than the destination", 3, 20, -2, 10, 0, {2, 3, 4}},
      {"runs off the right edge", 4, 10, 2, 5, 0, {-1, -1, 0, 1}},
      {"source runs out before the destination", 6, 5, 1, 6, 3, {-1, 3, 4, -1, -1, -1}},
      {"negative source start", 6, 5, 0, 4, -2, {-1, -1, 0, 1, -1, -1}},
      {"wholly right", 4, 4, 4, 2, 0, {-1, -1, -1, -1}},
      {"wholly left", 4, 4, -3, 3, 0, {-1, -1, -1, -1}},
      {"zero width", 4, 4, 0, 0, 0, {-1, -1, -1, -1}},
      {"negative width", 4, 4, 1, -2, 0, {-1, -1, -1, -1}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ColumnsDrawn(c.dstWidth, c.srcWidth, c.x, c.w, c.sx), c.expected) << c.what;
}

TEST(BlitClipping, RowsFollowTheSameRulesAndHugeValuesDoNotWrap) {
  // Fields are x, y, w, h, sx, sy. The 10 rows above the top move sy to 10, and the destination's
  // 8 rows then limit h to 8.
  BlitRect r{0, -10, 5, 20, 0, 0};
  Picture d(5, 8), s(5, 30);
  ASSERT_TRUE(ClipBlit(r, d, s));
  EXPECT_EQ(r.y, 0);
  EXPECT_EQ(r.sy, 10);
  EXPECT_EQ(r.h, 8);
  BlitRect below{0, 8, 5, 1, 0, 0};
  EXPECT_FALSE(ClipBlit(below, d, s));
  // Adding x and w here would pass the int range; the clip refuses the rectangle instead of
  // wrapping.
  BlitRect huge{0x7FFFFFF0, 0, 0x7FFFFFFF, 1, 0, 0};
  EXPECT_FALSE(ClipBlit(huge, d, s));
  BlitRect hugeNegative{-0x7FFFFFFF, 0, 0x7FFFFFFF, 1, 0, 0};
  EXPECT_FALSE(ClipBlit(hugeNegative, d, s));
}

TEST(BlitCopy, CopiesAllFourBytesAndScrollsWithinOnePicture) {
  Picture p(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) p.Set(x, y, {static_cast<uint8_t>(y * 4 + x), 1, 2, 3});
  // Down and right by one inside the same picture: rows overlap.
  BlitCopy(p, 1, 1, 3, 3, p, 0, 0);
  for (int y = 1; y < 4; ++y)
    for (int x = 1; x < 4; ++x) EXPECT_EQ(p.Pixel(x, y)[0], (y - 1) * 4 + (x - 1)) << x << y;
  // Copying back up-left restores the originals: (0, 0) takes (1, 1), which held the original 0,
  // and (2, 2) takes (3, 3), which held 10.
  BlitCopy(p, 0, 0, 3, 3, p, 1, 1);
  EXPECT_EQ(p.Pixel(0, 0)[0], 0);
  EXPECT_EQ(p.Pixel(2, 2)[0], 10);
}

TEST(BlitCopy, MissingBuffersAndWrongDepthsDrawNothing) {
  Picture d(2, 2);
  d.FillWith({1, 1, 1, 1});
  CBuffer empty, rgb;
  uint8_t bytes[16] = {};
  MakeView(rgb, 2, 24, 2, bytes);
  // An empty source, a 24-bit source given to an alpha blit and an empty destination are each a
  // no-op.
  BlitCopy(d, 0, 0, 2, 2, empty, 0, 0);
  BlitAlpha(d, 0, 0, 2, 2, rgb, 0, 0);
  BlitAlpha(empty, 0, 0, 2, 2, d, 0, 0);
  EXPECT_EQ(d.Pixel(1, 1), (Bgra{1, 1, 1, 1}));
}

}  // namespace
}  // namespace shiori::blit_test
