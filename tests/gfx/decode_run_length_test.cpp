/*
 * Checks the run-length decoders against hand-made code streams. DecodeComponentRuns reads byte
 * pairs: code 0 writes count zero components, code 255 is followed by count literal components
 * with alpha 255, and any other code writes the next byte as one component with the code as its
 * alpha. A pixel's alpha comes from the code that wrote its third component. DecodePixelRuns reads
 * the same pairs as one index byte per pixel, with a separate alpha plane. DecodePixelRunsToBgra
 * looks those indices up in a 256-entry BGRA palette. In these cases each returns true when the
 * data filled the picture, and false when the data ran out first.
 */
#include "gfx/decode_run_length.h"

#include <gtest/gtest.h>

#include "tests/gfx/image_bytes.h"

namespace shiori::decode_run_length_test {
namespace {

using testkit::Append;
using testkit::Bytes;

struct ComponentCase {
  const char* what;
  Bytes runs;
  size_t pixels;
  Bytes expected;  // B, G, R, A of every pixel
  bool complete;
};

TEST(ComponentRuns, CodesFillComponentsAndTakeAlphaFromTheThirdOne) {
  const ComponentCase cases[] = {
      {"(0, 3): one transparent black pixel", {0, 3}, 1, {0, 0, 0, 0}, true},
      {"(255, 4): a whole opaque pixel and the next one's blue; the next pixel's alpha comes "
       "from the code of its red",
       {255, 4, 10, 20, 30, 40, 0, 1, 77, 50},
       2,
       {10, 20, 30, 255, 40, 0, 50, 77},
       true},
      {"single codes carry their own alpha", {9, 1, 9, 2, 128, 3}, 1, {1, 2, 3, 128}, true},
      {"a zero run crossing pixels, ended by a literal red",
       {0, 5, 255, 1, 200},
       2,
       {0, 0, 0, 0, 0, 0, 200, 255},
       true},
      {"(0, 0) writes nothing", {0, 0, 255, 3, 1, 2, 3}, 1, {1, 2, 3, 255}, true},
      {"a run longer than the picture stops at its end",
       {255, 9, 1, 2, 3, 4, 5, 6, 7, 8, 9},
       1,
       {1, 2, 3, 255},
       true},
      {"data ending mid-pixel clears the half-written pixel",
       {255, 3, 1, 2, 3, 255, 2, 4, 5},
       2,
       {1, 2, 3, 255, 0, 0, 0, 0},
       false},
      {"a literal cut by the end of the data",
       {255, 6, 1, 2, 3, 4},
       2,
       {1, 2, 3, 255, 0, 0, 0, 0},
       false},
      {"a lone byte after the last code is ignored",
       {0, 3, 255},
       2,
       {0, 0, 0, 0, 0, 0, 0, 0},
       false},
  };
  for (const ComponentCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Stale bytes, as in a reused block: every one must be rewritten.
    Bytes out(c.pixels * 4 + 4, 0xEE);
    // Four spare 0xEE bytes after the picture catch any write past its end; the decoder is given
    // only the pixel count, not the buffer size.
    EXPECT_EQ(DecodeComponentRuns(c.runs, out.data(), c.pixels), c.complete);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + c.pixels * 4), c.expected);
    EXPECT_EQ(out[c.pixels * 4], 0xEE) << "wrote past the picture";
  }
}

TEST(ComponentRuns, LongRunsOfWholePixelsMatchTheComponentByComponentMeaning) {
  // 200 pixels: a literal run of 85 pixels, zero runs of 255 components that
  // start mid-pixel, and single codes in between.
  Bytes runs = {7, 1};  // the first component alone: every later run is shifted
  // (255, 255) opens a literal of 255 components filling components 1 to 255, so it ends on the
  // blue of pixel 85.
  runs.push_back(255);
  runs.push_back(255);
  for (int i = 0; i < 255; ++i) runs.push_back(static_cast<uint8_t>(i));
  // 1 + 255 + 510 components already pass the 600 the picture holds, so (3, 9) falls past the end
  // and is dropped.
  Append(runs, {0, 255, 0, 255, 3, 9});
  Bytes out(200 * 4);
  DecodeComponentRuns(runs, out.data(), 200);
  // Reference: walk the components one by one.
  Bytes expected(200 * 4, 0);
  size_t component = 0;
  // put writes component n to byte (n / 3) * 4 + n % 3 and, on a pixel's third component, also
  // writes its alpha; components from 600 = 200 * 3 on are ignored.
  auto put = [&](uint8_t v, uint8_t a) {
    if (component >= 600) return;
    expected[(component / 3) * 4 + component % 3] = v;
    if (component % 3 == 2) expected[(component / 3) * 4 + 3] = a;
    ++component;
  };
  put(1, 7);
  for (int i = 0; i < 255; ++i) put(static_cast<uint8_t>(i), 255);
  for (int i = 0; i < 510; ++i) put(0, 0);
  put(9, 3);
  EXPECT_EQ(out, expected);
}

TEST(PixelRuns, IndicesAndAlphaPlanes) {
  // (0, 2) gives two transparent index-0 pixels, (255, 3) the literal indices 7, 8, 9, (90, 5)
  // index 5 with alpha 90, and (0, 0) nothing: 6 of 7 pixels, so false, and the last pixel is
  // zeroed in both planes.
  const Bytes runs = {0, 2, 255, 3, 7, 8, 9, 90, 5, 0, 0};
  Bytes index(7, 0xEE), alpha(7, 0xEE);
  EXPECT_FALSE(DecodePixelRuns(runs, index.data(), alpha.data(), 7));
  EXPECT_EQ(index, (Bytes{0, 0, 7, 8, 9, 5, 0}));
  EXPECT_EQ(alpha, (Bytes{0, 0, 255, 255, 255, 90, 0}));

  // Through a palette: transparent runs take entry 0's colour.
  Bytes palette(1024, 0);
  // Entry i is (B, G, R, A) = (i + 1, 0, 3, 0), so each output blue tells which index was looked
  // up.
  for (int i = 0; i < 256; ++i)
    palette[i * 4] = static_cast<uint8_t>(i + 1), palette[i * 4 + 2] = 3;
  Bytes bgra(3 * 4);
  // (0, 1) is one transparent pixel, then a literal claiming 5 indices with only 7 and 8 present;
  // those two fill the picture, so the result is true.
  EXPECT_TRUE(DecodePixelRunsToBgra(Bytes{0, 1, 255, 5, 7, 8}, palette.data(), bgra.data(), 3));
  EXPECT_EQ(bgra, (Bytes{1, 0, 3, 0, 8, 0, 3, 255, 9, 0, 3, 255}));
}

}  // namespace
}  // namespace shiori::decode_run_length_test
