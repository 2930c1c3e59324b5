/*
 * Checks CBuffer creation and release, including the bitmap header, pitch, zeroing, alignment and
 * oversize refusal, and views that borrow caller memory. It also checks the alpha multiply table
 * and the dirty-rectangle union that CDrawRect gathers and empties on Take.
 */
#include "gfx/buffer.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "gfx/alpha_mul_table.h"
#include "gfx/draw_rect.h"

namespace shiori::buffer_test {
namespace {

TEST(Buffer, CreateFillsTheTopDownHeaderAndZeroedAlignedPixels) {
  CBuffer b;
  int32_t vectors = 1;
  // For 3 x 2: the pitch is 3 * 4 = 12, the image is 24 bytes, and a negative biHeight marks the
  // rows as top-down.
  ASSERT_EQ(Create(b, BufferStorage::kHeap, 3, 2, &vectors), kBufferOk);
  EXPECT_EQ(b.header.biSize, 40u);
  EXPECT_EQ(b.header.biWidth, 3);
  EXPECT_EQ(b.header.biHeight, -2);
  EXPECT_EQ(b.header.biBitCount, 32);
  EXPECT_EQ(b.header.biSizeImage, 24u);
  EXPECT_EQ(b.pitch, 12);
  EXPECT_EQ(b.bytesPerPixel, 4);
  EXPECT_EQ(b.Height(), 2);
  EXPECT_EQ(b.mmxSwitch, &vectors);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(b.pixels) % 8, 0u);
  for (int i = 0; i < 24; ++i) EXPECT_EQ(b.pixels[i], 0);
  Release(b);
  EXPECT_EQ(b.pixels, nullptr);
  EXPECT_EQ(b.header.biSize, 0u);
  Release(b);  // twice is harmless
}

TEST(Buffer, AScreenSizedBufferHasTheScreenPitch) {
  CBuffer b;
  ASSERT_EQ(Create(b, BufferStorage::kHeap, 1280, 720, &MmxSwitch), kBufferOk);
  // 1280 * 4 = 5120 bytes a row, and 5120 * 720 = 3686400.
  EXPECT_EQ(b.pitch, 5120);
  EXPECT_EQ(b.header.biHeight, -720);
  EXPECT_EQ(b.header.biSizeImage, 3686400u);
  Release(b);
}

TEST(Buffer, AlphaMulTableIsTheFlooredProduct) {
  for (int a = 0; a < 256; ++a)
    for (int v = 0; v < 256; ++v) ASSERT_EQ(AlphaMulTable[a][v], a * v / 255) << a << " " << v;
}

TEST(Buffer, RefusesSizesThatOverflow) {
  struct Case {
    int width, height;
  };
  // These are a zero width, a negative height, 65536 x 65536 x 4 bytes, and 0x7FFFFFFF x 4 bytes a
  // row, all refused with no pixels.
  for (const Case c : {Case{0, 10}, Case{10, -1}, Case{65536, 65536}, Case{0x7FFFFFFF, 2}}) {
    CBuffer b;
    EXPECT_EQ(Create(b, BufferStorage::kDibSection, c.width, c.height, nullptr), kBufferNoMemory)
        << c.width << "x" << c.height;
    EXPECT_EQ(b.pixels, nullptr);
  }
}

TEST(Buffer, AViewNeverOwnsItsPixels) {
  uint8_t pixels[4 * 4 * 2] = {};
  CBuffer view;
  EXPECT_EQ(MakeView(view, 4, 32, 2, pixels), 16);
  EXPECT_TRUE(view.IsView());
  Release(view);  // forgets, does not free the caller's memory
  EXPECT_EQ(view.pixels, nullptr);
}

TEST(DrawRect, AccumulatesTheUnionAndEmptiesWhenTaken) {
  CDrawRect r;
  platform::Rect source, target;
  EXPECT_FALSE(r.Take(source, target));
  // The last two arguments are the width and height: the source union runs from 10 to 100 + 10
  // across and from 10 to 50 + 20 down.
  r.Add(10, 10, 10, 10, 5, 5);
  r.Add(100, 50, 100, 50, 10, 20);
  r.Add(0, 0, 0, 0, 0, 9);  // empty: ignored
  ASSERT_TRUE(r.Take(source, target));
  EXPECT_EQ(source.left, 10);
  EXPECT_EQ(source.top, 10);
  EXPECT_EQ(source.right, 110);
  EXPECT_EQ(source.bottom, 70);
  EXPECT_FALSE(r.HasArea());
  EXPECT_FALSE(r.Take(source, target));
}

}  // namespace
}  // namespace shiori::buffer_test
