/*
 * Exercises the gauge commands `gg`, `ggon` and `ggoff` and the effect queue by calling them
 * directly on the fixture's scene state, then checking gauge fields, pixels of the scene and
 * display buffers, the present count and the debug boxes. `gg` with property 0 replaces the gauge
 * table with one of the given size. Any other known property sets one gauge, or every gauge when
 * the index is -1. `ggon` needs the table to exist. It draws the bar into the scene and copies its
 * rectangle to the display, or hands the work to the effect queue when given a duration.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/text_encoding.h"
#include "scene/scene_messages.h"
#include "scene/sprite_commands.h"
#include "tests/scene/scene_fixture.h"

namespace shiori::gauge_commands_test {
namespace {

using scene_testing::Args;

class GaugeCommandsTest : public scene_testing::SceneTest {
 protected:
  GaugeCommandsTest() : ctx(Ctx()) {}
  // The box text the fixture records for a debug message: the converted debug caption in brackets,
  // a space, then the converted message.
  std::string Debug(const char* text) {
    return "[" + platform::SjisToUtf8(scene_text::kDebugCaption) + "] " +
           platform::SjisToUtf8(text);
  }
  SceneContext ctx;
};

TEST_F(GaugeCommandsTest, GgSetsPropertiesAndCreatesTables) {
  CommandGg(ctx, Args({3, 0}));  // property 0: three gauges
  ASSERT_EQ(state.gauges.Count(), 3);
  CommandGg(ctx, Args({0, kPropMax, 200}));
  CommandGg(ctx, Args({0, kPropPer, 50}));
  EXPECT_EQ(state.gauges[0].value, 100);
  // A percent so large that the product leaves 32 bits wraps around.
  CommandGg(ctx, Args({0, kPropPer, 2000000000}));
  // Traced: 200 x 2000000000 wraps in 32 bits to 568041472; divided by 100 that is 5680414, and
  // keeping only its low 16 bits as a signed value gives -21218.
  EXPECT_EQ(state.gauges[0].value, -21218);
  CommandGg(ctx, Args({-1, kPropColor, 0x102030}));
  for (int g = 0; g < 3; ++g) {
    EXPECT_EQ(state.gauges[g].red, 0x10);
    EXPECT_EQ(state.gauges[g].green, 0x20);
    EXPECT_EQ(state.gauges[g].blue, 0x30);
  }
  CommandGg(ctx, Args({1, kPropSize, 40, 6}));
  CommandGg(ctx, Args({1, kPropPos, -3, 9}));
  CommandGg(ctx, Args({1, kPropTrans, -20}));
  CommandGg(ctx, Args({1, kPropDir, 2}));
  CommandGg(ctx, Args({1, kPropValue, "7"}));  // not an integer: 0
  const Gauge& g1 = state.gauges[1];
  EXPECT_EQ(std::tuple(g1.width, g1.height, g1.x, g1.y, g1.tintPercent, g1.direction, g1.value),
            std::tuple(40, 6, -3, 9, -20, 2, 0));
  EXPECT_TRUE(Boxes().empty());

  CommandGg(ctx, Args({3, kPropPos, 0, 0}));
  CommandGg(ctx, Args({-2, kPropPos, 0, 0}));
  // Here the first argument, 0, becomes the new table's size.
  CommandGg(ctx, Args({0, 9}));  // any other property makes a new table
  EXPECT_EQ(state.gauges.Count(), 0);
  CommandGg(ctx, Args({0, kPropPos, 0, 0}));
  CommandGgon(ctx, Args({0, 0}));
  EXPECT_EQ(Boxes(), std::vector<std::string>(4, Debug(scene_text::kGgBadGauge)));
}

// `gg` reads a number written with a point as 0, wherever it stands.
TEST_F(GaugeCommandsTest, GgReadsFloatArgumentsAsZero) {
  // Cases, in order: a float value stores 0 on gauge 0; a float index is read as gauge 0; a float
  // percent gives value 0; a float value on gauge 1 stores 0 there.
  const struct {
    script::ArgumentSlots args;
    int value0, value1;
  } cases[] = {
      {Args({0, kPropValue, 7.9}), 0, 5},
      {Args({1.0, kPropValue, 7}), 7, 5},
      {Args({0, kPropPer, 50.0}), 0, 5},
      {Args({1, kPropValue, 7.0}), 5, 0},
  };
  for (const auto& c : cases) {
    // Every case starts from a fresh two-gauge table with max 200 and value 5, so one case cannot
    // leak into the next.
    CommandGg(ctx, Args({2, 0}));
    CommandGg(ctx, Args({-1, kPropMax, 200}));
    CommandGg(ctx, Args({-1, kPropValue, 5}));
    CommandGg(ctx, c.args);
    EXPECT_EQ(std::tuple(state.gauges[0].value, state.gauges[1].value),
              std::tuple(c.value0, c.value1));
  }
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(GaugeCommandsTest, GgonDrawsTheBarOrQueuesItsEffect) {
  CommandGg(ctx, Args({2, 0}));
  CommandGg(ctx, Args({-1, kPropSize, 100, 4}));
  CommandGg(ctx, Args({-1, kPropMax, 50}));
  CommandGg(ctx, Args({-1, kPropValue, 20}));
  CommandGg(ctx, Args({-1, kPropColor, 0xC80000}));  // red 200
  CommandGg(ctx, Args({0, kPropPos, 10, 10}));
  CommandGg(ctx, Args({1, kPropPos, 10, 20}));
  CommandGg(ctx, Args({1, kPropTrans, 50}));
  scene.Fill(0x646464);  // 100 everywhere
  display.Fill(0);

  // Gauge 0 covers x 10 to 49 and y 10 to 13. Gauge 1 lies at y 20 with 50% transparency, so it
  // adds to the scene rather than replacing it.
  CommandGgon(ctx, Args({0, 0}));
  CommandGgon(ctx, Args({1, 0}));
  // The bar is 100 x 20 / 50 = 40 pixels long.
  EXPECT_EQ(scene.At(10, 10), 0xC80000u);  // solid colour
  EXPECT_EQ(scene.At(49, 13), 0xC80000u);
  EXPECT_EQ(scene.At(50, 10), 0x646464u);
  EXPECT_EQ(scene.At(10, 14), 0x646464u);
  EXPECT_EQ(scene.At(10, 20), 0xC86464u);  // red 100 + 200 x 50%, clamped
  // The gauge's rectangle of the scene, bar included, is shown at once: a
  // still scene would not show it otherwise.
  EXPECT_EQ(display.At(10, 10), 0xC80000u);
  EXPECT_EQ(display.At(10, 20), 0xC86464u);
  EXPECT_EQ(display.At(60, 10), 0x646464u);
  EXPECT_EQ(display.At(10, 9), 0u);
  // One present for each `ggon` call.
  EXPECT_EQ(hooks.presents, 2);
  EXPECT_TRUE(state.gauges[0].shown);

  // With a duration the effect queue takes it over.
  hooks.now = 5000;
  // The queued slot keeps the gauge's rectangle and the current time as its start.
  CommandGgon(ctx, Args({1, 300}));
  const EffectSlot& running = state.effects.Running();
  EXPECT_EQ(std::tuple(running.kind, running.x, running.y, running.width, running.height,
                       running.duration, running.start),
            std::tuple(kEffectGauge, 10, 20, 100, 4, 300, 5000));

  // Only direction 0 draws; above 3 is a mistake.
  CommandGg(ctx, Args({0, kPropDir, 4}));
  CommandGgon(ctx, Args({0, 0}));
  char expected[128];
  std::snprintf(expected, sizeof expected, scene_text::kGgonBadDirection, 0);
  EXPECT_EQ(Boxes(), std::vector<std::string>{Debug(expected)});
  // A gauge without a maximum shows no bar rather than dividing by zero.
  CommandGg(ctx, Args({0, kPropDir, 0}));
  CommandGg(ctx, Args({0, kPropMax, 0}));
  scene.Fill(0x646464);
  CommandGgon(ctx, Args({0, 0}));
  EXPECT_EQ(scene.At(10, 10), 0x646464u);
}

TEST_F(GaugeCommandsTest, GgoffHidesOneOrAll) {
  CommandGg(ctx, Args({3, 0}));
  for (Gauge& g : state.gauges.gauges) g.shown = 1;
  CommandGgoff(ctx, Args({1}));
  EXPECT_EQ(std::tuple(state.gauges[0].shown, state.gauges[1].shown), std::tuple(1, 0));
  CommandGgoff(ctx, Args({-1}));
  for (const Gauge& g : state.gauges.gauges) EXPECT_EQ(g.shown, 0);
  // Index 3 lies past a table of three gauges.
  CommandGgoff(ctx, Args({3}));
  EXPECT_EQ(Boxes(), std::vector<std::string>{Debug(scene_text::kGgoffBadGauge)});
}

TEST(EffectQueueTest, SetQueuePopAndClear) {
  EffectQueue q;
  q.QueueEffect(70, 1, 2, 3, 4, 5);
  q.QueueEffect(71, 0, 0, 0, 0, 0);
  // Kinds 70 and 71 went behind slot 0 although it was empty, while kind 10 takes slot 0 and
  // leaves the queue as it was.
  q.QueueEffect(10, 9, 9, 9, 9, 9);  // up to 67: replaces the running one only
  EXPECT_EQ(q.slots[0].kind, 10);
  EXPECT_EQ(q.slots[1].kind, 70);
  EXPECT_EQ(q.slots[1].x, 1);
  EXPECT_EQ(q.slots[2].kind, 71);
  for (int i = 0; i < 10; ++i) q.QueueEffect(80 + i, 0, 0, 0, 0, 0);  // five fit
  EXPECT_EQ(q.slots[7].kind, 84);
  // Popping shifts each slot down by one and empties the last.
  q.PopEffect();
  EXPECT_EQ(q.slots[0].kind, 70);
  EXPECT_EQ(q.slots[6].kind, 84);
  EXPECT_EQ(q.slots[7].kind, 0);
  // Unlike queueing, this sets slot 0 from all its arguments and empties every other slot.
  q.SetEffect(5, 1, 1, 1, 1, 100, 42, 7, 8);
  EXPECT_EQ(std::tuple(q.slots[0].kind, q.slots[0].start, q.slots[0].param2), std::tuple(5, 42, 8));
  for (int i = 1; i < kEffectSlots; ++i) EXPECT_EQ(q.slots[i].kind, 0);
  q.ClearEffects();
  EXPECT_EQ(q.slots[0].kind, 0);
}

}  // namespace
}  // namespace shiori::gauge_commands_test
