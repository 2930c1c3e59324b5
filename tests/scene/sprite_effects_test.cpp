// The sprite effects tick by tick over a small scene: a patterned background
// and coloured squares as sprites, the clock moved by the test.
#include <gtest/gtest.h>

#include <string>

#include "gfx/blit.h"
#include "scene/compose.h"
#include "scene/rect_tint.h"
#include "scene/screen_warps.h"
#include "scene/sprite_commands.h"
#include "scene/sprite_effects.h"
#include "scene/sprite_table.h"
#include "tests/scene/scene_fixture.h"
#include "tests/scene/scene_pictures.h"
#include "tests/support/golden_frame.h"
#include "tests/support/null_hosts.h"

namespace shiori::sprite_effects_test {
namespace {

using scene_testing::Args;
using scene_testing::Bgra;
using scene_testing::Picture32;

// Colours as Screen::At reads them (B | G << 8 | R << 16); drawing with
// alpha leaves them a step short of full.
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kGreen = 0x00FF00;
// Compares the three colour bytes at shifts 0, 8 and 16 and allows a difference of at most 2
// either way, so 0xFD0000 is near kRed but 0xFC0000 is not; the top byte is never compared.
bool Near(uint32_t pixel, uint32_t colour) {
  for (int shift : {0, 8, 16}) {
    const int a = static_cast<int>(pixel >> shift & 0xFF);
    const int b = static_cast<int>(colour >> shift & 0xFF);
    if (a - b > 2 || b - a > 2) return false;
  }
  return true;
}

// Counts how often an effect holds the script and releases the wait, and answers JumpToEnd with
// `jump`, so a test can make an effect run as if skipped.
struct EffectHost : shiori::testkit::NullTransitionHost {
  bool jump = false;
  int holds = 0, releases = 0;
  bool JumpToEnd() override { return jump; }
  void HoldScript() override { ++holds; }
  void ReleaseWait() override { ++releases; }
};

class SpriteEffects : public scene_testing::SceneTest {
 protected:
  // Writes every picture before any command runs, then sizes the sprite table to six and shows bg
  // on the background sprite; each helper below builds a fresh context from Ctx() for its own
  // call.
  SpriteEffects() {
    // A background of coloured bands with a grid, so that moved and bent
    // pictures show where each part went.
    game.Write("grp/bg.abm", Picture32(1280, 720, [](int x, int y) {
                 // Every column and row that is a multiple of 80 is white, giving the grid lines.
                 if (x % 80 == 0 || y % 80 == 0) return Bgra{255, 255, 255, 255};
                 return Bgra{static_cast<uint8_t>(x / 5), static_cast<uint8_t>(y / 3),
                             static_cast<uint8_t>(60 + (x + y) / 20), 255};
               }));
    game.Write("grp/red.abm", Picture32(100, 100, [](int, int) { return Bgra{0, 0, 255, 255}; }));
    game.Write("grp/green.abm", Picture32(80, 80, [](int, int) { return Bgra{0, 255, 0, 255}; }));
    // A picture with a notch, so that a turn shows.
    game.Write("grp/arrow.abm", Picture32(200, 60, [](int x, int y) {
                 // Pixels right of column 150 and outside rows 20 to 40 are fully transparent, so
                 // only a tongue sticks out on the right; the rest is opaque with 255 in the red
                 // byte.
                 return x > 150 && (y < 20 || y > 40) ? Bgra{0, 0, 0, 0} : Bgra{0, 200, 255, 255};
               }));
    SceneContext c = Ctx();
    CommandSpr(c, Args({6}));
    CommandBgon(c, Args({"bg", 0, 0}));
  }
  void Chon(int k, const char* name, int x, int y) {
    SceneContext c = Ctx();
    CommandChon(c, Args({k, name, x, y, 0, 0}));
  }
  // LeftEdge and Golden read the display, not the scene, so this copies the whole rebuilt scene
  // across before an effect starts.
  void Compose() {
    SceneContext c = Ctx();
    Recompose(c);
    BlitCopy(display, 0, 0, 1280, 720, scene, 0, 0);
  }
  bool Ef(std::initializer_list<scene_testing::Arg> args) {
    SceneContext c = Ctx();
    return StartSpriteEffect(c, host, Args(args));
  }
  EfexResult Efex(std::initializer_list<scene_testing::Arg> args) {
    SceneContext c = Ctx();
    return shiori::Efex(c, host, Args(args));
  }
  // One 33 ms tick.
  void Tick(uint32_t ms = 33) {
    // The clock moves before the step, so the effect sees the new time in the same call; with no
    // effect running, Kind() is 0 and that is what gets stepped.
    hooks.now += ms;
    SceneContext c = Ctx();
    SpriteEffectStep(c, host, state.effects.Running().kind);
  }
  int Kind() const { return state.effects.Running().kind; }
  // The first column of row y that shows `colour`, -1 when none does.
  int LeftEdge(int y, uint32_t colour) const {
    for (int x = 0; x < 1280; ++x)
      if (Near(display.At(x, y), colour)) return x;
    return -1;
  }
  ::testing::AssertionResult Golden(const char* name) {
    // Hands over the display's pixels, size and pitch, and names the file
    // scene/golden/effect_<name>.png.
    return testkit::MatchesGolden(
        {display.pixels, display.Width(), display.Height(), display.pitch},
        std::string("scene/golden/effect_") + name + ".png");
  }
  EffectHost host;
};

// Type 11 on sprite 3: the square alternates 8 pixels left and right of x 200 for six ticks, and
// the seventh tick puts it back and releases the script; the sprite's own x stays 200 throughout.
TEST_F(SpriteEffects, ShakeLeftRightMovesBySixTicksThenStandsInPlace) {
  Chon(3, "red", 200, 300);
  Compose();
  ASSERT_TRUE(Ef({3, 11}));
  EXPECT_TRUE(KeepsWindowShown(11));
  EXPECT_EQ(host.holds, 1);
  for (int offset : {-8, 8, -8, 8, -8, 8}) {
    Tick();
    EXPECT_EQ(LeftEdge(350, kRed), 200 + offset);
  }
  EXPECT_EQ(host.releases, 0);
  Tick();
  EXPECT_EQ(LeftEdge(350, kRed), 200);
  EXPECT_EQ(host.releases, 1);
  EXPECT_EQ(Kind(), 0);
  EXPECT_EQ(state.sprites[3].x, 200);
}

TEST_F(SpriteEffects, LeftToRightDrawsByTheClockAndKeepsTheSpritesY) {
  Chon(1, "red", 100, 50);
  Compose();
  // A move from x 100 to 400 at y 300 over 1000 ms: after 500 ms the left edge is at 100 + 300 *
  // 500 / 1000 = 250 on row 450, while row 60 stays empty because the sprite's own y of 50 is not
  // used to draw.
  ASSERT_TRUE(Ef({1, 1, 100, 400, 300, 1000}));
  EXPECT_FALSE(KeepsWindowShown(1));
  Tick(500);
  EXPECT_EQ(LeftEdge(450, kRed), 250);
  EXPECT_EQ(LeftEdge(60, kRed), -1) << "drawn at the given y";
  Tick(500);
  EXPECT_EQ(host.releases, 1);
  EXPECT_EQ(state.sprites[1].x, 400);
  EXPECT_EQ(state.sprites[1].y, 50);
  EXPECT_EQ(LeftEdge(60, kRed), 400);
}

TEST_F(SpriteEffects, QueuedMovesRunTogetherFadingInAndClearTheQueue) {
  Chon(2, "red", 100, 100);
  Chon(3, "green", 500, 100);
  Compose();
  EXPECT_EQ(Efex({2, 11, 300, 200}), EfexResult::kQueued);
  EXPECT_EQ(Efex({3, 11, 700, 200}), EfexResult::kQueued);
  // Both queued moves and the fade run under one running effect of kind 66, which lasts 1000 ms.
  EXPECT_EQ(Efex({0, 2, 1000}), EfexResult::kStarted);
  EXPECT_EQ(Kind(), 66);
  Tick(500);
  // Half-way, half-faded: neither the picture's colour nor the background.
  const uint32_t red = display.At(210, 160), green = display.At(610, 160);
  EXPECT_FALSE(Near(red, kRed));
  EXPECT_GT(red >> 16 & 0xFF, 90u);
  EXPECT_FALSE(Near(green, kGreen));
  EXPECT_GT(green >> 8 & 0xFF, 90u);
  Tick(500);
  EXPECT_EQ(host.releases, 1);
  EXPECT_EQ(state.sprites[2].x, 300);
  EXPECT_EQ(state.sprites[2].y, 200);
  EXPECT_EQ(state.sprites[3].x, 700);
  for (const EffectSlot& s : state.effects.slots) EXPECT_EQ(s.kind, 0);
  EXPECT_TRUE(Near(display.At(310, 210), kRed));
}

TEST_F(SpriteEffects, AnEighthQueuedMoveIsDroppedAndUnknownTypesStartNothing) {
  Chon(1, "red", 0, 0);
  for (int i = 0; i < 8; ++i) Efex({1, 11, i, 0});
  int queued = 0;
  // Seven calls leave kind 68 in slots 1 to 7; the eighth call finds none of them free.
  for (int i = 1; i < 8; ++i) queued += state.effects.slots[static_cast<size_t>(i)].kind == 68;
  EXPECT_EQ(queued, 7);
  for (int type : {4, 10, 14}) EXPECT_EQ(Efex({1, type, 0}), EfexResult::kNothing) << type;
  for (int type : {0, 10, 13, 15, 31}) EXPECT_FALSE(Ef({1, type})) << type;
  EXPECT_EQ(host.holds, 0);
}

TEST_F(SpriteEffects, SkippingAndZeroDurationsEndAtTheFirstTick) {
  struct Case {
    const char* name;
    std::initializer_list<scene_testing::Arg> args;
    bool skip;
  };
  const Case cases[] = {
      {"spin of 0 ms", {1, 30, 10, 10, 0, 0}, false},
      {"quake of 0 ms", {1, 18, 10, 10, 0}, false},
      {"move skipped", {1, 1, 0, 0, 300, 5000}, true},
      {"squash skipped", {-1, 20}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Chon(1, "red", 0, 0);
    Compose();
    // The host is reset for each case, so the release count and the jump answer do not carry over
    // from the previous case.
    host = EffectHost{};
    host.jump = c.skip;
    ASSERT_TRUE(Ef(c.args));
    Tick();
    EXPECT_EQ(host.releases, 1);
    EXPECT_EQ(Kind(), 0);
  }
  // `efex` with no duration, too.
  host = EffectHost{};
  // A queued move followed by a start with 0 ms still ends at the first tick, with the sprite at
  // its target x of 50.
  Efex({1, 11, 50, 60});
  Efex({0, 1, 0});
  Tick();
  EXPECT_EQ(host.releases, 1);
  EXPECT_EQ(state.sprites[1].x, 50);
}

TEST_F(SpriteEffects, FillTakesTheFirstArgumentAsBlue) {
  SceneContext c = Ctx();
  CommandFill(c, Args({255, 0, 0}));
  EXPECT_FALSE(state.sprites[0].Shown());
  Compose();
  // The first byte of a pixel in memory is blue, so this checks that the first argument went to
  // blue.
  const uint8_t* p = scene.Row(10) + 10 * 4;
  EXPECT_EQ(p[0], 255);  // blue
  EXPECT_EQ(p[1], 0);
  EXPECT_EQ(p[2], 0);
}

TEST_F(SpriteEffects, MonoGreysShownSpritesAndLaterLoadsUntilMinusOne) {
  Chon(1, "red", 0, 0);
  auto grey = [&](int k) {
    // Only the first pixel is checked; it counts as grey when its three colour bytes are equal.
    const uint8_t* p = state.sprites[k].pixels.data();
    return p[0] == p[1] && p[1] == p[2];
  };
  SceneContext c = Ctx();
  CommandMono(c, Args({0}));
  EXPECT_TRUE(grey(1));
  Chon(2, "green", 0, 0);
  EXPECT_TRUE(grey(2)) << "a later load";
  CommandMono(c, Args({-1}));
  Chon(3, "green", 0, 0);
  EXPECT_FALSE(grey(3));
  EXPECT_TRUE(grey(1)) << "filtered pictures stay so";
}

TEST(RasterRipple, StoppingFallsByTwoAdvancingAndByFourOtherwise) {
  CBuffer scene, base;
  ASSERT_EQ(Create(scene, BufferStorage::kHeap, 1280, 720, nullptr), kBufferOk);
  ASSERT_EQ(Create(base, BufferStorage::kHeap, 1280, 720, nullptr), kBufferOk);
  for (bool advance : {true, false}) {
    RasterState s;
    s.amplitude = 64;
    int drawings = 0;
    while (!RasterRender(0, 2, advance, s, scene, base) && drawings < 100) ++drawings;
    EXPECT_EQ(drawings + 1, advance ? 32 : 16);
  }
  Release(scene);
  Release(base);
}

TEST(RectTintRule, PercentTintsTowardsTheColourOrDarkensByItsComplement) {
  CBuffer b;
  ASSERT_EQ(Create(b, BufferStorage::kHeap, 1280, 720, nullptr), kBufferOk);
  struct Case {
    int percent;
    int expected;
  } cases[] = {{50, 200}, {-50, 73}, {0, 200}, {100, 255}};
  for (const Case& c : cases) {
    // Each case refills the 4 by 4 corner with 100 per channel, so the cases do not build on one
    // another; b is both the source and the target.
    FillColour(b, 0, 0, 4, 4, 0x646464);  // 100 in every channel
    RectTint(0, 0, 1, 1, 200, 200, 200, c.percent, b, b);
    // Row(1)[4] is the blue byte of pixel (1, 1), inside the rectangle; Row(2)[8] is pixel (2, 2),
    // just outside it.
    EXPECT_EQ(b.Row(1)[4], c.expected) << c.percent;
    EXPECT_EQ(b.Row(2)[8], 100) << "outside the rectangle";
  }
  Release(b);
}

// Reviewed pictures at chosen ticks.
TEST_F(SpriteEffects, GoldenFramesOfTheWholeScreenEffects) {
  Chon(1, "red", 300, 300);
  Chon(2, "arrow", 700, 200);
  Compose();
  // A quake of the whole screen, third step.
  ASSERT_TRUE(Ef({-1, 18, 24, 12, 600}));
  for (int i = 0; i < 3; ++i) Tick();
  EXPECT_TRUE(Golden("quake"));
  // A long tick lets the quake end before the next effect is started.
  Tick(1000);
  // The whole screen squashed from the top, at its deepest.
  ASSERT_TRUE(Ef({-1, 20}));
  for (int i = 0; i < 9; ++i) Tick();
  EXPECT_TRUE(Golden("squash"));
  // The squash needs more ticks to finish, and the assertion that follows checks that nothing is
  // running before the crack starts.
  for (int i = 0; i < 8; ++i) Tick();
  ASSERT_EQ(Kind(), 0);
  // The crack at step 5.
  ASSERT_TRUE(Ef({-1, 28}));
  for (int i = 0; i < 6; ++i) Tick();
  EXPECT_TRUE(Golden("crack"));
  for (int i = 0; i < 11; ++i) Tick();
  ASSERT_EQ(Kind(), 0);
  // The arrow turned about its middle, half-way through a second.
  ASSERT_TRUE(Ef({2, 30, 100, 30, 0, 1000}));
  Tick(500);
  EXPECT_TRUE(Golden("spin"));
  Tick(600);
  EXPECT_FALSE(state.sprites[2].Shown()) << "a spin ends with the sprite hidden";
}

TEST(RasterRipple, GoldenFrameOfTheRipple) {
  CBuffer scene, base;
  ASSERT_EQ(Create(scene, BufferStorage::kHeap, 1280, 720, nullptr), kBufferOk);
  ASSERT_EQ(Create(base, BufferStorage::kHeap, 1280, 720, nullptr), kBufferOk);
  for (int y = 0; y < 720; ++y)
    for (int x = 0; x < 1280; ++x) {
      uint8_t* p = base.Row(y) + x * 4;
      const bool line = x % 64 < 4 || y % 64 < 4;
      p[0] = line ? 255 : static_cast<uint8_t>(x / 5);
      p[1] = line ? 255 : static_cast<uint8_t>(y / 3);
      p[2] = line ? 255 : 90;
      p[3] = 255;
    }
  RasterState s;
  RasterRender(0, 0, true, s, scene, base);
  // One call with 0 and twenty with 1 leave the amplitude at 42, the state the golden picture is
  // compared in.
  for (int i = 0; i < 20; ++i) RasterRender(0, 1, true, s, scene, base);
  EXPECT_EQ(s.amplitude, 42);
  EXPECT_TRUE(testkit::MatchesGolden({scene.pixels, scene.Width(), scene.Height(), scene.pitch},
                                     "scene/golden/effect_ripple.png"));
  Release(scene);
  Release(base);
}

}  // namespace
}  // namespace shiori::sprite_effects_test
