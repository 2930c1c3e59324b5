// Frames of the transitions at chosen progress values, compared with
// reference pictures that a person looked at. The old picture is a blue
// evening sky with a pale moon and a dark hill; the new one a warm morning
// with a sun and a green field, so each frame shows which parts are which.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "gfx/blit.h"
#include "gfx/simd/row_kernels.h"
#include "scene/transition_blend.h"
#include "scene/transition_step.h"
#include "tests/scene/transition_fixture.h"
#include "tests/support/golden_frame.h"

namespace shiori::testkit::transition_golden_test {
namespace {

void Disc(CBuffer& b, int cx, int cy, int r, uint32_t colour) {
  for (int y = -r; y <= r; ++y) {
    const int w = static_cast<int>(std::sqrt(static_cast<double>(r * r - y * y)));
    FillColour(b, cx - w, cy + y, 2 * w + 1, 1, colour);
  }
}

void PaintOld(CBuffer& b) {
  for (int y = 0; y < 720; ++y) {
    const uint32_t blue = 120 + y * 100 / 720, green = 30 + y * 60 / 720, red = 20 + y / 24;
    FillColour(b, 0, y, 1280, 1, red | green << 8 | blue << 16);
  }
  Disc(b, 960, 180, 70, 0xD8F0F4);
  for (int x = 0; x < 1280; ++x) {
    const int top = 520 + static_cast<int>(60 * std::sin(x / 150.0));
    FillColour(b, x, top, 1, 720 - top, 0x302818);
  }
}

void PaintNew(CBuffer& b) {
  for (int y = 0; y < 720; ++y) {
    const uint32_t red = 250 - y * 40 / 720, green = 190 - y * 50 / 720, blue = 120 - y * 80 / 720;
    FillColour(b, 0, y, 1280, 1, red | green << 8 | blue << 16);
  }
  Disc(b, 300, 220, 110, 0x60E8FF);
  FillColour(b, 0, 560, 1280, 160, 0x40A050);
  for (int x = 0; x < 1280; x += 80) FillColour(b, x, 560, 6, 160, 0x308040);
}

class TransitionGolden : public TransitionFixture {
 protected:
  TransitionGolden() {
    PaintOld(previous);
    PaintOld(display);
    PaintNew(base);
    PaintNew(scene);
    // A diagonal gradient mask: the top-left corner changes first.
    for (int y = 0; y < 720; ++y)
      for (int x = 0; x < 1280; ++x)
        ts.mask[static_cast<size_t>(y) * 1280 + x] =
            static_cast<uint8_t>((x + y * 1280 / 720) * 255 / 2559);
  }
  PixelView Shown() const { return {display.pixels, 1280, 720, display.pitch}; }
};

struct TimedCase {
  const char* name;
  int kind, duration;
  uint32_t now;
};

// Single-phase kinds at p = elapsed * 256 / duration; two-phase ones at
// 2 * (elapsed * 512 / duration).
const TimedCase kTimed[] = {
    {"crossfade_p128", 6, 1000, 500},    {"mask_p256", 7, 1000, 250},
    {"iris_close_p96", 23, 1000, 375},   {"iris_open_p160", 24, 1000, 625},
    {"rotatezoom_p160", 22, 1000, 625},  {"dissolve_level4", 31, 1000, 270},
    {"dissolve_level11", 31, 1000, 690}, {"clock_p96", 26, 1000, 375},
    {"bands_p100", 27, 1000, 391},       {"mosaic_p200", 29, 1000, 100},
    {"blur_p160", 30, 1000, 80},         {"wave_p128", 32, 1000, 63},
    {"flatten_p320", 33, 1000, 313},     {"scatter_p100", 37, 1000, 391},
    {"zoom_in_p128", 17, 1000, 500},
};

TEST_F(TransitionGolden, TimedFrames) {
  for (const TimedCase& c : kTimed) {
    PaintOld(display);
    auto ctx = Context();
    state.effects.SetEffect(c.kind, 0, 0, 1280, 720, c.duration, 0, 0, 0);
    hooks.now = c.now;
    ASSERT_TRUE(TransitionStep(ctx, ts, host)) << c.name;
    ASSERT_EQ(host.releases, 0) << c.name;
    EXPECT_TRUE(MatchesGolden(Shown(), std::string("scene/golden/transition_") + c.name + ".png"));
  }
}

TEST_F(TransitionGolden, SteppedFrames) {
  struct Case {
    const char* name;
    int kind, period, ticks;
  } cases[] = {{"blinds_left_6of12", 9, 12, 6}, {"wipe_top_40", 15, 12, 40}};
  for (const Case& c : cases) {
    PaintOld(display);
    auto ctx = Context();
    state.effects.SetEffect(c.kind, 0, 0, 1280, 720, c.period, 0, 0, 0);
    for (int i = 0; i < c.ticks; ++i) ASSERT_TRUE(TransitionStep(ctx, ts, host));
    EXPECT_TRUE(MatchesGolden(Shown(), std::string("scene/golden/transition_") + c.name + ".png"));
  }
}

TEST_F(TransitionGolden, FadesOutAndIn) {
  auto ctx = Context();
  state.effects.SetEffect(71, 1000, 0, 0, 0, 0, 0, 0, 0);  // bout 1000 ms
  hooks.now = 250;
  ASSERT_TRUE(TransitionStep(ctx, ts, host));
  EXPECT_TRUE(MatchesGolden(Shown(), "scene/golden/transition_bout_t64.png"));
  hooks.now = 1000;
  ASSERT_TRUE(TransitionStep(ctx, ts, host));
  EXPECT_EQ(flags.faded, 1);

  PaintNew(scene);
  flags.faded = 0;
  state.effects.SetEffect(72, 1000, 2000, 0, 0, 0, 0, 0, 0);  // bin 1000 ms
  hooks.now = 2500;
  ASSERT_TRUE(TransitionStep(ctx, ts, host));
  EXPECT_TRUE(MatchesGolden(Shown(), "scene/golden/transition_bin_t128.png"));
}

// Every renderer gives the same bytes through its vector form as through
// the scalar reference, on whole screens.
TEST_F(TransitionGolden, VectorFormsMatchTheReferenceOnWholeScreens) {
  static const int32_t on = 1;
  // Another test may have left the reference form active for every buffer.
  SetActiveVectorLevel(BestVectorLevel());
  CBuffer vectorDisplay;
  ASSERT_EQ(Create(vectorDisplay, BufferStorage::kHeap, 1280, 720, &on), kBufferOk);
#if defined(__x86_64__)
  ASSERT_TRUE(UseVectorForm(vectorDisplay));
  ASSERT_FALSE(UseVectorForm(display));
#endif
  for (int kind : {6, 7, 27, 29, 30, 31, 71, 72, 73, 74}) {
    for (uint32_t now : {40u, 130u, 300u}) {
      const bool fade = kind >= 71;
      for (CBuffer* out : {&display, &vectorDisplay}) {
        PaintOld(*out);
        SceneContext ctx{state, {&base, &scene, &previous, out}, resources, box, nullptr, hooks,
                         flags};
        if (fade)
          state.effects.SetEffect(kind, 1000, 0, 0, 0, 0, 0, 0, 0);
        else
          state.effects.SetEffect(kind, 0, 0, 1280, 720, 1000, 0, 0, 0);
        hooks.now = now;
        ASSERT_TRUE(TransitionStep(ctx, ts, host));
      }
      for (int y = 0; y < 720; ++y)
        ASSERT_EQ(std::memcmp(display.Row(y), vectorDisplay.Row(y), 1280 * 4), 0)
            << "kind " << kind << " at " << now << " row " << y;
    }
  }
  Release(vectorDisplay);
}

}  // namespace
}  // namespace shiori::testkit::transition_golden_test