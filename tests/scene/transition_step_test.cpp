/*
 * Drives TransitionStep one tick at a time through the fixture. Each test sets the effect with
 * SetEffect and the clock with hooks.now, then checks the display, previous and scene pixels and
 * the host's counters. In these tests the old picture reads as kOld and the new one as kNew. The
 * progress formulas are pinned first. Then come timed kinds that end when the clock reaches their
 * duration, stepped kinds that end after a fixed tick count, skipping through host.jump, holding
 * kinds, fades, the load cross-fade, kinds the step declines, and a gauge.
 */
#include "scene/transition_step.h"

#include <gtest/gtest.h>

#include "scene/transition_progress.h"
#include "tests/scene/transition_fixture.h"

namespace shiori::testkit::transition_step_test {
namespace {

constexpr uint32_t kOld = 0x00C8C8C8;  // as pixels: B, G, R = 200, alpha 0
constexpr uint32_t kNew = 0x00102030;  // B 0x30, G 0x20, R 0x10

TEST(TransitionProgress, FormulasAtChosenTimes) {
  struct Case {
    // Single-phase progress is elapsed * 256 / duration; two-phase is 2 * (elapsed * 512 /
    // duration). For 999 ms: 255 and 2 * 511 = 1022. For 1 of 3 ms: 85 and 2 * 170 = 340.
    uint32_t start, now, duration, single, twoPhase;
  } cases[] = {
      {0, 0, 1000, 0, 0},
      {0, 500, 1000, 128, 512},
      {0, 250, 1000, 64, 256},
      {0, 999, 1000, 255, 1022},
      {100, 600, 1000, 128, 512},
      {0, 1, 3, 85, 340},
      {0xFFFFFF00u, 244, 1000, 128, 512},  // the clock wrapped between start and now
      {5, 5, 0, 256, 512},                 // no duration: already at the end
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SinglePhaseProgress(c.now, c.start, c.duration), c.single) << c.now;
    EXPECT_EQ(TwoPhaseProgress(c.now, c.start, c.duration), c.twoPhase) << c.now;
  }
  // ClampedProgress keeps the result within 1..255. The TwoPhaseAmount pair fits values up to 256
  // kept as they are and later ones mirrored as 512 - p, so 400 gives 112.
  EXPECT_EQ(ClampedProgress(0), 1);
  EXPECT_EQ(ClampedProgress(300), 255);
  EXPECT_EQ(TwoPhaseAmount(100), 100);
  EXPECT_EQ(TwoPhaseAmount(400), 112);
}

using TransitionStepTest = TransitionFixture;

TEST_F(TransitionStepTest, CrossFadeBlendsByProgressAndEndsOnTime) {
  auto ctx = Context();
  state.effects.SetEffect(6, 0, 0, 1280, 720, 1000, 0, 0, 0);
  hooks.now = 500;  // p = 128
  ASSERT_TRUE(TransitionStep(ctx, ts, host));
  // 200 + ((0x30 - 200) * 128 >> 8) = 124 for blue; 200 + ((0x10 - 200) * 128 >> 8) = 108 for red
  const uint32_t p = PixelAt(display, 7, 9);
  EXPECT_EQ(p & 0xFF, 124u);
  EXPECT_EQ((p >> 16) & 0xFF, 108u);
  EXPECT_EQ(host.releases, 0);
  // At 999 ms p is 255, one short of the end, so kind 6 still runs.
  hooks.now = 999;
  ASSERT_TRUE(TransitionStep(ctx, ts, host));
  EXPECT_EQ(state.effects.Running().kind, 6);
  hooks.now = 1000;
  ASSERT_TRUE(TransitionStep(ctx, ts, host));
  // The tick that reaches the duration releases the host once and clears the kind. It also leaves
  // base in previous, so the next transition starts from the new picture.
  EXPECT_EQ(host.releases, 1);
  EXPECT_EQ(state.effects.Running().kind, 0);
  EXPECT_EQ(PixelAt(display, 1279, 719), PixelAt(base, 1279, 719));
  EXPECT_EQ(PixelAt(previous, 0, 0), PixelAt(base, 0, 0));
  EXPECT_EQ(ts.progress, 256);
}

TEST_F(TransitionStepTest, MaskLevelZeroIsHalfOldAtProgress128AndEndsAtHalfTheDuration) {
  auto ctx = Context();
  ts.mask.assign(ts.mask.size(), 0);
  ts.mask[5] = 255;
  state.effects.SetEffect(7, 0, 0, 1280, 720, 1000, 0, 0, 0);
  hooks.now = 125;  // 2 * (125 * 512 / 1000) = 128
  ASSERT_TRUE(TransitionStep(ctx, ts, host));
  // h = 64: new + ((old - new) * 64 >> 7) = (old + new) / 2 rounded down
  EXPECT_EQ(PixelAt(display, 0, 0) & 0xFF, (0x30 + 200) / 2u);
  EXPECT_EQ(PixelAt(display, 5, 0) & 0xFF, 200u);  // level 255: untouched until 256
  // At 499 ms f = 2 * 255 = 510, where every level already shows the new picture, yet the effect
  // runs on. At 500 ms f = 512 and it ends.
  hooks.now = 499;
  ASSERT_TRUE(TransitionStep(ctx, ts, host));
  EXPECT_EQ(host.releases, 0);
  hooks.now = 500;
  ASSERT_TRUE(TransitionStep(ctx, ts, host));
  EXPECT_EQ(host.releases, 1);
  EXPECT_EQ(PixelAt(display, 5, 0), kNew);
}

TEST_F(TransitionStepTest, SteppedTransitionsEndOnTheirTick) {
  struct Case {
    int kind, period, drawingTicks;
  } cases[] = {{9, 12, 12},   {10, 12, 12},  {11, 5, 5},   {12, 12, 12},
               {13, 12, 119}, {14, 12, 119}, {15, 12, 72}, {16, 12, 72}};
  for (const Case& c : cases) {
    auto ctx = Context();
    // State left by the previous case in ts, the display and the host is reset here so each case
    // counts its own ticks.
    host.releases = 0;
    FillColour(display, 0, 0, 1280, 720, 0xC8C8C8);
    state.effects.SetEffect(c.kind, 0, 0, 1280, 720, c.period, 0, 0, 0);
    int ticks = 0;
    // The cap of 1000 turns a kind that never releases into a failure instead of a hang.
    while (host.releases == 0 && ticks < 1000) {
      ASSERT_TRUE(TransitionStep(ctx, ts, host));
      ++ticks;
    }
    // The release comes on the tick after the last drawing tick, hence the + 1.
    EXPECT_EQ(ticks, c.drawingTicks + 1) << "kind " << c.kind;
    // ts is shared across cases, so these counters must come back to 0 and -12 for the next case
    // to count the same ticks.
    EXPECT_EQ(ts.blindsStep, 0);
    EXPECT_EQ(ts.wipeStep, -12);
  }
}

TEST_F(TransitionStepTest, BlindsCopyTheirStripesOnly) {
  auto ctx = Context();
  state.effects.SetEffect(9, 0, 0, 1280, 720, 12, 0, 0, 0);
  // With period 12, step k copies columns k, k + 12, k + 24 and so on from the new picture, over
  // every row.
  ASSERT_TRUE(TransitionStep(ctx, ts, host));  // step 0: columns 0, 12, 24, ...
  EXPECT_EQ(PixelAt(display, 0, 100), kNew);
  EXPECT_EQ(PixelAt(display, 24, 700), kNew);
  EXPECT_EQ(PixelAt(display, 1, 100), kOld);
  ASSERT_TRUE(TransitionStep(ctx, ts, host));  // step 1: columns 1, 13, ...
  EXPECT_EQ(PixelAt(display, 13, 3), kNew);
  EXPECT_EQ(PixelAt(display, 2, 3), kOld);
}

TEST_F(TransitionStepTest, SkippingEndsEveryKindAtItsNextTick) {
  for (int kind : {6, 7, 9, 13, 18, 20, 22, 24, 27, 29, 30, 31}) {
    auto ctx = Context();
    host.releases = 0;
    // host.jump stays set for every kind, so the first tick of each ends it with the new picture
    // already shown.
    host.jump = true;
    hooks.now = 10;
    state.effects.SetEffect(kind, 0, 0, 1280, 720, 1000, 0, 0, 0);
    ASSERT_TRUE(TransitionStep(ctx, ts, host));
    EXPECT_EQ(host.releases, 1) << kind;
    EXPECT_EQ(PixelAt(display, 640, 360), kNew) << kind;
  }
}

TEST_F(TransitionStepTest, HoldingKindsLeaveTheOldPictureAndSetScenePending) {
  for (int kind : {17, 19, 21}) {
    auto ctx = Context();
    flags.scenePending = 0;
    host.releases = 0;
    state.effects.SetEffect(kind, 0, 0, 1280, 720, 100, 0, 0, 0);
    hooks.now = 50;
    ASSERT_TRUE(TransitionStep(ctx, ts, host));
    hooks.now = 100;
    ASSERT_TRUE(TransitionStep(ctx, ts, host));
    EXPECT_EQ(host.releases, 1);
    EXPECT_EQ(flags.scenePending, 1) << kind;
    // At the end the old picture is in display, and previous matches it.
    EXPECT_EQ(PixelAt(previous, 3, 3), PixelAt(display, 3, 3));
  }
}

// Kind 21's last frame is drawn at the progress its ending tick reached
// (zoom 255 / (257 - p), angle p * 360 / 256, p at most 256): a skip at the
// start leaves the old picture barely shrunk, with the rim as it was.
TEST_F(TransitionStepTest, SpinEndingDrawsItsLastFrameAtTheProgressReached) {
  struct Case {
    bool skip;
    uint32_t now;
    uint32_t corner;  // (2, 1): outside the 1270 x 714 rectangle of p = 0
  } cases[] = {{true, 0, 0x00FF0000u}, {false, 1000, kOld}, {false, 5000, kOld}};
  for (const Case& c : cases) {
    auto ctx = Context();
    FillColour(previous, 0, 0, 1280, 720, 0xC8C8C8);
    // The red fill on display marks any pixel the last frame did not redraw.
    FillColour(display, 0, 0, 1280, 720, 0x0000FF);
    host.jump = c.skip;
    host.releases = 0;
    flags.scenePending = 0;
    state.effects.SetEffect(21, 0, 0, 1280, 720, 1000, 0, 0, 0);
    hooks.now = c.now;
    ASSERT_TRUE(TransitionStep(ctx, ts, host));
    EXPECT_EQ(host.releases, 1) << c.now;
    EXPECT_EQ(flags.scenePending, 1) << c.now;
    EXPECT_EQ(PixelAt(display, 640, 360), kOld) << c.now;
    EXPECT_EQ(PixelAt(display, 5, 3), kOld) << c.now;
    EXPECT_EQ(PixelAt(display, 2, 1), c.corner) << c.now;
    EXPECT_EQ(PixelAt(previous, 2, 1), c.corner) << c.now;
  }
}

TEST_F(TransitionStepTest, CutShowsTheScene) {
  auto ctx = Context();
  state.effects.SetEffect(5, 0, 0, 1280, 720, 0, 0, 0, 0);
  ASSERT_TRUE(TransitionStep(ctx, ts, host));
  EXPECT_EQ(PixelAt(display, 9, 9), PixelAt(scene, 9, 9));
  EXPECT_EQ(PixelAt(previous, 9, 9), PixelAt(scene, 9, 9));
  EXPECT_EQ(host.releases, 1);
}

TEST_F(TransitionStepTest, FadesDarkenBrightenAndEnd) {
  auto ctx = Context();
  // bout over 1000 ms: at 500 ms every channel is 128 lower.
  state.effects.SetEffect(71, 1000, 0, 0, 0, 0, 0, 0, 0);
  hooks.now = 500;
  ASSERT_TRUE(TransitionStep(ctx, ts, host));
  EXPECT_EQ(PixelAt(display, 1, 1), 0u);  // 0x30 - 128 clamps to 0
  // The second tick, at the same time after the scene turned grey, gives 200 - 128 = 72 = 0x48.
  // The darkening is worked from the current scene on each tick.
  FillColour(scene, 0, 0, 1280, 720, 0xC8C8C8);
  ASSERT_TRUE(TransitionStep(ctx, ts, host));
  EXPECT_EQ(PixelAt(display, 1, 1), 0x00484848u);
  hooks.now = 1000;
  ASSERT_TRUE(TransitionStep(ctx, ts, host));
  EXPECT_EQ(flags.faded, 1);
  EXPECT_EQ(PixelAt(display, 1, 1), 0u);
  EXPECT_EQ(PixelAt(scene, 1, 1), 0u);
  EXPECT_EQ(host.releases, 1);

  // win with no duration completes at its first tick, the scene shown.
  flags.faded = 0;
  FillColour(scene, 0, 0, 1280, 720, 0x302010);
  state.effects.SetEffect(74, 0, 1000, 0, 0, 0, 0, 0, 0);
  ASSERT_TRUE(TransitionStep(ctx, ts, host));
  // releases counts from the start of the test, so the bout's release plus this one make 2.
  EXPECT_EQ(host.releases, 2);
  EXPECT_EQ(flags.faded, 0);
  EXPECT_EQ(PixelAt(display, 1, 1), kNew);

  // wout at a quarter: +64, and the white fades draw the particles each step.
  state.weatherOn = 1;
  state.effects.SetEffect(73, 1000, 2000, 0, 0, 0, 0, 0, 0);
  hooks.now = 2250;
  const int before = hooks.weatherDraws;
  ASSERT_TRUE(TransitionStep(ctx, ts, host));
  // The scene 0x102030 gains 64 per channel at 250 of 1000 ms: 0x10 + 64 = 0x50, 0x20 + 64 = 0x60,
  // 0x30 + 64 = 0x70.
  EXPECT_EQ(PixelAt(display, 1, 1), 0x00506070u);
  EXPECT_EQ(hooks.weatherDraws, before + 1);
}

TEST_F(TransitionStepTest, LoadCrossFadeRestoresTheWaitAndResumesTyping) {
  auto ctx = Context();
  state.effects.SetEffect(80, 0, 0, 1280, 720, 500, 0, 7, 1);
  hooks.now = 250;
  ASSERT_TRUE(TransitionStep(ctx, ts, host));
  EXPECT_EQ(state.effects.Running().kind, 80);
  hooks.now = 500;
  ASSERT_TRUE(TransitionStep(ctx, ts, host));
  EXPECT_EQ(host.restored, 7);
  EXPECT_EQ(state.effects.Running().kind, 75);
  EXPECT_EQ(PixelAt(display, 0, 0), kNew);

  state.effects.SetEffect(80, 0, 0, 1280, 720, 500, 0, 32, 0);
  // hooks.now is still 500, and this effect also starts at 0 with 500 ms, so its first tick is its
  // last.
  ASSERT_TRUE(TransitionStep(ctx, ts, host));  // a choice: nothing resumes
  EXPECT_EQ(state.effects.Running().kind, 0);
}

TEST_F(TransitionStepTest, OtherKindsAreNotTheStepsWork) {
  auto ctx = Context();
  for (int kind : {0, 39, 64, 75}) {
    state.effects.SetEffect(kind, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_FALSE(TransitionStep(ctx, ts, host)) << kind;
  }
  // Kinds 1 and 2 hand the tick to the message window and report what it did.
  EXPECT_TRUE(host.windowSteps.empty());
  for (int kind : {1, 2}) {
    state.effects.SetEffect(kind, 0, 0, 0, 0, 0, 0, 0, 0);
    // Both kinds are passed to the host's window step, in order. TransitionStep returns what that
    // step reports, which the fixture's host gives as true only for kind 1.
    EXPECT_EQ(TransitionStep(ctx, ts, host), kind == 1) << kind;
  }
  EXPECT_EQ(host.windowSteps, (std::vector<int>{1, 2}));
}

TEST_F(TransitionStepTest, AGaugeGrowsFromNothingToItsValueThenStaysInTheScene) {
  auto ctx = Context();
  state.gauges.Create(2);
  Gauge& g = state.gauges[1];
  g.x = 100, g.y = 50, g.width = 200, g.height = 10;
  // A value of 50 out of 100 over width 200 gives a full bar of 100 pixels. At time t the length
  // is 100 * t / 1000, so 999 ms gives 99.
  g.red = 255, g.maximum = 100, g.value = 50;  // full bar: 100 pixels
  state.effects.SetEffect(76, 100, 50, 200, 10, 1000, 0, 0, 0);
  struct Case {
    uint32_t now;
    int length;
  } cases[] = {{0, 0}, {250, 25}, {500, 50}, {999, 99}};
  for (const Case& c : cases) {
    hooks.now = c.now;
    ASSERT_TRUE(TransitionStep(ctx, ts, host));
    const uint32_t red = 0x00FF0000;
    if (c.length > 0) {
      EXPECT_EQ(PixelAt(display, 100 + c.length - 1, 55), red) << c.now;
    }
    EXPECT_EQ(PixelAt(display, 100 + c.length, 55), kNew) << c.now;
    // Until the end the bar is drawn on display only.
    EXPECT_EQ(PixelAt(scene, 100, 55), kNew) << "the scene waits for the whole bar";
    EXPECT_EQ(state.effects.Running().kind, 76);
  }
  hooks.now = 1000;
  ASSERT_TRUE(TransitionStep(ctx, ts, host));
  // The finished bar covers x 100..199 in the scene. The display's last bar row is 50 + 10 - 1 =
  // 59.
  EXPECT_EQ(PixelAt(scene, 199, 55), 0x00FF0000u);
  EXPECT_EQ(PixelAt(scene, 200, 55), kNew);
  EXPECT_EQ(PixelAt(display, 199, 59), 0x00FF0000u);
  EXPECT_EQ(state.effects.Running().kind, 0);
  EXPECT_EQ(host.releases, 0) << "ggon does not hold the script";
}

}  // namespace
}  // namespace shiori::testkit::transition_step_test
