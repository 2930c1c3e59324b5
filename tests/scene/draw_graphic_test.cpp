#include "scene/draw_graphic.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <set>

#include "gfx/decode_graphic.h"
#include "tests/scene/scene_fixture.h"
#include "tests/scene/scene_pictures.h"

namespace shiori::draw_graphic_test {
namespace {

using scene_testing::Bgra;
using scene_testing::BlockRuns;

// A record of `bodyType` whose row y, column x is paint(x, y): indexed
// types use the colour's blue level as the index into a palette that maps
// index i to (i, 255 - i, i / 2), and its alpha as the alpha plane.
GraphicRecord MakeRecord(int bodyType, int w, int h, const std::function<Bgra(int, int)>& paint) {
  GraphicRecord r;
  r.bodyType = static_cast<int8_t>(bodyType);
  r.width = static_cast<int16_t>(w);
  r.height = static_cast<int16_t>(h);
  r.frameCount = 1;
  r.palette.resize(1024);
  for (int i = 0; i < 256; ++i) {
    r.palette[i * 4] = static_cast<uint8_t>(i);
    r.palette[i * 4 + 1] = static_cast<uint8_t>(255 - i);
    r.palette[i * 4 + 2] = static_cast<uint8_t>(i / 2);
  }
  const bool indexed = bodyType == 8 || bodyType == -8;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Bgra p = paint(x, y);
      if (indexed) {
        r.pixels.push_back(p.b);
        r.alphaPlane.push_back(p.a);
      } else {
        r.pixels.insert(r.pixels.end(), {p.b, p.g, p.r, p.a});
      }
    }
  r.name[0] = 'x';
  return r;
}

class DrawGraphicTest : public scene_testing::SceneTest {
 protected:
  DrawGraphicTest() : ctx(Ctx()) {}
  SceneContext ctx;
};

// Cell 2 of a three-cell sheet is the bottom third: drawn as a cell it must
// give exactly what the bottom third drawn alone gives, for every body type.
TEST_F(DrawGraphicTest, CellTwoOfThreeIsTheBottomThirdForEveryBodyType) {
  // Rows differ in colour and alpha, columns a little too.
  auto sheet = [](int x, int y) {
    return Bgra{static_cast<uint8_t>(30 * y + x + 1), static_cast<uint8_t>(200 - 20 * y),
                static_cast<uint8_t>(9 * x), static_cast<uint8_t>(y % 2 ? 255 : 100 + 20 * y)};
  };
  for (int type : {1, 3, 8, 24, 32, -8}) {
    SCOPED_TRACE(type);
    GraphicRecord whole = MakeRecord(type, 3, 6, sheet);
    GraphicRecord bottom = MakeRecord(type, 3, 2, [&](int x, int y) { return sheet(x, y + 4); });
    GraphicRecord top = MakeRecord(type, 3, 2, sheet);
    display.Fill(0x405060);
    previous.Fill(0x405060);
    base.Fill(0x405060);
    DrawGraphic(ctx, whole, 5, 7, &display, 2, 2, 255, false);
    DrawGraphic(ctx, bottom, 5, 7, &previous, 0, 0, 255, false);
    DrawGraphic(ctx, top, 5, 7, &base, 0, 0, 255, false);
    bool differsFromTop = false;
    for (int y = 6; y < 11; ++y)
      for (int x = 4; x < 9; ++x) {
        EXPECT_EQ(display.At(x, y), previous.At(x, y)) << x << "," << y;
        differsFromTop |= display.At(x, y) != base.At(x, y);
      }
    EXPECT_TRUE(differsFromTop);
    EXPECT_EQ(display.At(5, 9), 0x405060u);  // two rows only
  }
}

TEST_F(DrawGraphicTest, OnlyTheBackgroundIsPrefilledBlack) {
  state.sprites.Create(2);
  auto red = [](int, int) { return Bgra{0, 0, 255, 255}; };
  state.sprites[0] = MakeRecord(24, 1280, 720, red);
  GraphicRecord& bg = state.sprites[0];
  display.Fill(0xFFFFFF);
  DrawGraphic(ctx, bg, 0, 0, &display, 0, 0, 255, false);
  EXPECT_EQ(display.At(0, 0), 0xFF0000u);
  display.Fill(0xFFFFFF);
  DrawGraphic(ctx, bg, 1, 0, &display, 0, 0, 255, false);
  EXPECT_EQ(display.At(0, 0), 0u);  // the black column at the left
  EXPECT_EQ(display.At(0, 719), 0u);
  EXPECT_EQ(display.At(1, 0), 0xFF0000u);
  // Less than full opacity fades the background in from black.
  display.Fill(0xFFFFFF);
  DrawGraphic(ctx, bg, 0, 0, &display, 0, 0, 128, false);
  EXPECT_EQ(display.At(9, 9) & 0xFFFF, 0u);
  // Additive, covering the screen: added onto the black fill.
  bg.blend = kBlendAdd;
  display.Fill(0xFFFFFF);
  DrawGraphic(ctx, bg, 0, 0, &display, 0, 0, 255, false);
  EXPECT_EQ(display.At(9, 9), 0xFF0000u);
  bg.blend = kBlendAlpha;
  // A character with an opacity blends over what is there.
  state.sprites[1] = MakeRecord(24, 4, 4, red);
  display.Fill(0xFFFFFF);
  DrawGraphic(ctx, state.sprites[1], 0, 0, &display, 0, 0, 128, false);
  EXPECT_GT(display.At(1, 1) & 0xFF, 100u);
  EXPECT_EQ(display.At(10, 10), 0xFFFFFFu);
}

TEST_F(DrawGraphicTest, LayerKindTwoTakesTheWindowTransparencySetting) {
  auto half = [](int x, int y) {
    return Bgra{200, 100, static_cast<uint8_t>(x * 40), static_cast<uint8_t>(60 * y + 10)};
  };
  GraphicRecord windowLike = MakeRecord(32, 4, 4, half);
  GraphicRecord plain = MakeRecord(32, 4, 4, half);
  windowLike.layerKind = kLayerWindowOpacity;
  plain.layerKind = kLayerSystem;
  ctx.windowOpacity = 50;
  display.Fill(0x203040);
  previous.Fill(0x203040);
  DrawGraphic(ctx, windowLike, 0, 0, &display, 0, 0, 255, false);
  DrawGraphic(ctx, plain, 0, 0, &previous, 0, 0, 50 * 255 / 100, false);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(display.At(x, y), previous.At(x, y)) << x << "," << y;
  EXPECT_NE(display.At(0, 3), 0x203040u);
}

// Frame k of the test animations lights one channel: 0 none, 1 blue, 2
// green, 3 red. Which frame a pixel shows:
int FrameOfPixel(uint32_t bgr) {
  if ((bgr & 0xFF) > 200) return 1;
  if (((bgr >> 8) & 0xFF) > 200) return 2;
  if (((bgr >> 16) & 0xFF) > 200) return 3;
  return bgr == 0 ? 0 : -1;
}

TEST_F(DrawGraphicTest, AFourEntryTypeOneSequenceLoops) {
  using testkit::Bytes;
  std::vector<Bytes> frames = {Bytes{0, 0, 0}};  // frame 0: raw, black
  frames.push_back(BlockRuns(1, 1, Bgra{255, 0, 0, 255}));
  frames.push_back(BlockRuns(1, 1, Bgra{0, 255, 0, 255}));
  frames.push_back(BlockRuns(1, 1, Bgra{0, 0, 255, 255}));
  GraphicRecord r;
  ASSERT_TRUE(DecodeGraphic(r, testkit::Animation(1, 1, 1, 1, frames, {{0, {1, 2, 3, 0}}}), {}));
  std::vector<int> shown;
  for (int i = 0; i < 6; ++i) {
    DrawGraphic(ctx, r, 0, 0, &display, 0, 0, 255, false);
    shown.push_back(FrameOfPixel(display.At(0, 0)));
  }
  EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 0, 1, 2}));
}

// A 4 x 4 red body (group 0) with a blinking eye (group 1, a blue 2 x 2 frame
// at the top left) and a lip-synced mouth (group 2, green at the bottom right).
GraphicRecord Face() {
  using testkit::Bytes;
  const Bytes body = testkit::GroupedFrame(0, 0, 4, 4, 0, BlockRuns(4, 4, Bgra{0, 0, 255, 255}));
  const Bytes eye = testkit::GroupedFrame(0, 0, 2, 2, 1, BlockRuns(2, 2, Bgra{255, 0, 0, 255}));
  const Bytes mouth = testkit::GroupedFrame(2, 2, 2, 2, 2, BlockRuns(2, 2, Bgra{0, 255, 0, 255}));
  GraphicRecord r;
  EXPECT_TRUE(DecodeGraphic(
      r, testkit::Animation(2, 4, 4, 3, {body, eye, mouth}, {{0, {0}}, {1, {0, 1}}, {2, {0, 2}}}),
      {}));
  return r;
}

TEST_F(DrawGraphicTest, BlinksComeAfterOneTo127DrawsAndAMouthWithoutVoiceRests) {
  GraphicRecord face = Face();
  ASSERT_EQ(face.groupRecords.size(), 3u);
  std::vector<int> restRuns;
  std::set<int> lengths;
  int run = 0, blinks = 0;
  for (int i = 0; i < 3000; ++i) {
    hooks.now += 33;
    FillColour(display, 0, 0, 20, 20, 0);
    DrawGraphic(ctx, face, 10, 10, &display, 0, 0, 255, false);
    EXPECT_EQ(FrameOfPixel(display.At(13, 13)), 3) << "the mouth rests on the body's colour";
    const int eye = FrameOfPixel(display.At(10, 10));
    ASSERT_TRUE(eye == 1 || eye == 3) << i;
    if (eye == 3) {
      ++run;
    } else {
      ++blinks;
      if (blinks > 1) {  // the first rest started before the delays did
        EXPECT_GE(run, 1);
        EXPECT_LE(run, 127);
        lengths.insert(run);
      }
      run = 0;
    }
  }
  EXPECT_GT(blinks, 20);
  EXPECT_GT(lengths.size(), 5u);  // the delays vary
}

// A grouped animation is not cut into cells: whatever cell `chon` stored,
// the whole face is drawn.
TEST_F(DrawGraphicTest, AGroupedAnimationIgnoresItsCellArguments) {
  const struct { int cell, cellsMinusOne; } cases[] = {{0, 0}, {1, 0}, {0, 7}, {3, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.cell << " of " << c.cellsMinusOne + 1);
    GraphicRecord face = Face();
    FillColour(display, 0, 0, 20, 20, 0);
    DrawGraphic(ctx, face, 10, 10, &display, c.cell, c.cellsMinusOne, 255, false);
    EXPECT_EQ(FrameOfPixel(display.At(13, 11)), 3);
  }
}

// Group offsets come from the file and may be anything: a sum past the int
// range (caught by the undefined-behaviour sanitizer, fuzz seed
// draw_graphic_fuzzer/group-offset-past-int-range.abm) leaves that part off the
// screen and the rest drawn as usual.
TEST_F(DrawGraphicTest, OffsetsPastTheIntRangeLeaveOnlyThatPartOut) {
  const struct {
    int x;
    int32_t bodyX, mouthX;
    int expectBody;  // what (x + 3, 11) shows: 3 for the red body, 0 for nothing
  } cases[] = {
      {-300, 0, std::numeric_limits<int32_t>::min() + 2, 0},
      {10, 0, std::numeric_limits<int32_t>::max() - 2, 3},
      {-20000, std::numeric_limits<int32_t>::min() + 1, 0, 0},
      {30000, std::numeric_limits<int32_t>::max(), -30000, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    GraphicRecord face = Face();
    face.frameBlocks[0].x = c.bodyX;
    face.groupRecords[2].x = c.mouthX;
    FillColour(display, 0, 0, 1280, 720, 0);
    DrawGraphic(ctx, face, c.x, 10, &display, 0, 0, 255, false);
    if (c.x >= 0) {
      EXPECT_EQ(FrameOfPixel(display.At(c.x + 3, 11)), c.expectBody);
    }
  }
}

}  // namespace
}  // namespace shiori::draw_graphic_test