/*
 * Tests the scene-update and fade commands on the transition fixture. StartSceneUpdate is checked
 * for the kind, duration and start time it writes into the running slot for each transition
 * number. It is also checked for copying the old base into previous before the rebuilt scene is
 * shown, and for keeping the last mask when a mask file is missing. The last test builds its own
 * screens and hooks whose TransitionStep calls the real step, then drives StartFade and FrameTick
 * by the clock through a fade out, scene building and a fade in.
 */
#include "scene/transition_commands.h"

#include <gtest/gtest.h>

#include "gfx/draw_rect.h"
#include "scene/compose.h"
#include "scene/transition_step.h"
#include "tests/scene/transition_fixture.h"

namespace shiori::testkit::transition_commands_test {
namespace {

struct HoldingHost : CountingHost {
  int holds = 0, hides = 0, fadeHides = 0;
  void HoldScript() override { ++holds; }
  // Hides asked for by the scene itself are counted apart from the others.
  void HideMessageWindows(bool fromScene) override { ++(fromScene ? fadeHides : hides); }
};

using TransitionCommands = TransitionFixture;

TEST_F(TransitionCommands, UdChoosesTheKindAndItsSlotValues) {
  struct Case {
    int e, a, kind, field, start;
  } cases[] = {
      {0, 0, 5, 0, 0},        {1, 0, 6, 1000, 77}, {1, 300, 6, 300, 77}, {10, 0, 9, 12, 0},
      {13, 5, 12, 5, 0},      {15, 0, 13, 12, 0},  {18, 7, 16, 7, 0},    {19, 0, 17, 1000, 77},
      {39, 250, 37, 250, 77}, {3, 0, 5, 0, 77},    {1, -5, 6, 0, 77},    {22, -1, 20, 0, 77},
      {14, 0, 5, 0, 77},      {40, 9, 5, 0, 77},
  };
  for (const Case& c : cases) {
    HoldingHost h;
    auto ctx = Context();
    // The clock is set to 77 so that the recorded start can be compared; for the cut (e 0) the
    // start is not checked.
    hooks.now = 77;
    StartSceneUpdate(ctx, ts, h, c.e, c.a, "", 0);
    const EffectSlot& slot = state.effects.Running();
    EXPECT_EQ(slot.kind, c.kind) << "e " << c.e;
    EXPECT_EQ(slot.duration, c.field) << "e " << c.e;
    if (c.e != 0) {
      EXPECT_EQ(slot.start, c.start) << "e " << c.e;
    }
    EXPECT_EQ(h.holds, 1);
    EXPECT_EQ(h.hides, c.e == 0 ? 0 : 1) << "e " << c.e;  // a cut keeps the windows
  }
}

TEST_F(TransitionCommands, UdSnapshotsTheOldLayerThenShowsTheRebuiltScene) {
  HoldingHost h;
  auto ctx = Context();
  // backgroundColour keeps red in its low byte, so 0x0000FF reads back through PixelAt as
  // 0xFF0000.
  state.backgroundColour = 0x0000FF;  // the rebuilt scene: red background
  flags.scenePending = 1;
  StartSceneUpdate(ctx, ts, h, 1, 0, "", 0);
  EXPECT_EQ(flags.scenePending, 0);
  EXPECT_EQ(PixelAt(previous, 5, 5), 0x00102030u);  // the old base
  EXPECT_EQ(PixelAt(base, 5, 5) & 0xFFFFFF, 0xFF0000u);
  hooks.now = 1000;
  ASSERT_TRUE(TransitionStep(ctx, ts, h));
  EXPECT_EQ(PixelAt(display, 5, 5) & 0xFFFFFF, 0xFF0000u);
}

TEST_F(TransitionCommands, AMissingMaskIsReportedAndTheLastOneKept) {
  HoldingHost h;
  auto ctx = Context();
  // 42 marks the mask that was loaded last, so the test can see it survive the failed load.
  ts.mask[0] = 42;
  box.SetEcho(false);
  StartSceneUpdate(ctx, ts, h, 2, 0, "NOWHERE", 0);
  ASSERT_EQ(box.Boxes().size(), 1u);
  EXPECT_NE(box.Lines()[0].find("NOWHERE.msk"), std::string::npos);
  EXPECT_EQ(ts.mask[0], 42);
  EXPECT_EQ(state.effects.Running().kind, 7);
  EXPECT_EQ(state.effects.Running().duration, 1000);
}

// The tick as the engine runs it: the idle redraw, then the transition step.
struct SteppingHooks : ClockHooks {
  SceneContext* ctx = nullptr;
  TransitionState* ts = nullptr;
  ITransitionHost* host = nullptr;
  // Forwards to the real step, so FrameTick drives the transition as it does in the engine; the
  // three pointers stay null until the test sets them.
  bool TransitionStep() override { return shiori::TransitionStep(*ctx, *ts, *host); }
};

TEST(TransitionFades, BoutKeepsTheScreenBlackThroughSceneBuildingUntilBin) {
  CBuffer base, scene, previous, display;
  for (CBuffer* b : {&base, &scene, &previous, &display})
    Create(*b, BufferStorage::kHeap, 1280, 720, nullptr);
  SceneState state;
  EngineFlags flags;
  ResourceLookup resources;
  platform::headless::HeadlessMessageBox box;
  SteppingHooks hooks;
  HoldingHost host;
  TransitionState ts;
  SceneContext ctx{state, {&base, &scene, &previous, &display}, resources, box, nullptr, hooks,
                   flags};
  hooks.ctx = &ctx, hooks.ts = &ts, hooks.host = &host;
  // Weather on: the idle redraw would copy the scene to the display on every tick.
  state.weatherOn = 1;
  state.backgroundColour = 0x80C0E0;
  CDrawRect changed;

  StartFade(ctx, host, 71, 500);
  // Ticks at 0, 33, ..., 495; the tick at 533, past the 500 ms, is the one that ends the fade out
  // and sets faded.
  for (uint32_t t = 0; t <= 500; t += 33) {
    hooks.now = t;
    FrameTick(ctx, changed);
  }
  hooks.now = 533;
  FrameTick(ctx, changed);
  ASSERT_EQ(flags.faded, 1);
  EXPECT_EQ(state.effects.Running().kind, 0);
  EXPECT_EQ(PixelAt(display, 100, 100) & 0xFFFFFF, 0u);

  // Scene building: a new background; ticks go by and the screen stays black.
  state.backgroundColour = 0x2040FF;
  Recompose(ctx);
  for (int i = 0; i < 5; ++i) {
    hooks.now += 33;
    FrameTick(ctx, changed);
  }
  EXPECT_EQ(PixelAt(display, 100, 100) & 0xFFFFFF, 0u);

  StartFade(ctx, host, 72, 300);
  // Starting the fade in clears faded at once, before any tick.
  EXPECT_EQ(flags.faded, 0);
  const uint32_t start = hooks.now;
  hooks.now = start + 150;  // half way: 128 below the scene
  FrameTick(ctx, changed);
  EXPECT_EQ(PixelAt(display, 100, 100) & 0xFFFFFF, 0x7F0000u);  // R 0xFF - 128; G, B clamp to 0
  hooks.now = start + 300;
  FrameTick(ctx, changed);
  // The new background 0x2040FF stores red 0xFF, green 0x40 and blue 0x20, which PixelAt reads as
  // 0xFF4020.
  EXPECT_EQ(PixelAt(display, 100, 100) & 0xFFFFFF, 0xFF4020u);
  EXPECT_EQ(state.effects.Running().kind, 0);
  for (CBuffer* b : {&base, &scene, &previous, &display}) Release(*b);
}

}  // namespace
}  // namespace shiori::testkit::transition_commands_test
