// The composed scene against its reviewed reference picture: built by the
// commands called directly, and by a script that the engine runs.
#include <gtest/gtest.h>

#include "scene/compose.h"
#include "scene/sprite_commands.h"
#include "tests/scene/golden_scene.h"
#include "tests/scene/scene_fixture.h"
#include "tests/support/engine_driver.h"
#include "tests/support/golden_frame.h"

namespace shiori::golden_scene_test {
namespace {

using scene_testing::Args;

constexpr char kReference[] = "scene/golden/sprites.png";

// The scene as a script writes it: the background, the three characters
// twice over with blends 0 to 5, the face, two gauges (drawn later by ggon).
constexpr char kSceneScript[] =
    "spr(9)\r\n"
    "bgon(\"sky\", 0, 0)\r\n"
    "chon(1, \"chara\", 20, 330, 0, 0)\r\n"
    "chon(2, \"charb\", 230, 330, 0, 0)\r\n"
    "chon(3, \"charc\", 440, 330, 0, 0)\r\n"
    "chon(4, \"chara\", 650, 330, 0, 0)\r\n"
    "chon(5, \"charb\", 860, 330, 0, 0)\r\n"
    "chon(6, \"charc\", 1070, 330, 0, 0)\r\n"
    "ch(2, ADD, 1)\r\n"
    "ch(3, ADD, 2)\r\n"
    "ch(4, ADD, 3)\r\n"
    "ch(5, ADD, 4)\r\n"
    "ch(6, ADD, 5)\r\n"
    "chon(7, \"face\", 1130, 30, 0, 0)\r\n"
    "gg(2, 0)\r\n"
    "gg(ALL, SIZE, 500, 16)\r\n"
    "gg(ALL, MAX, 200)\r\n"
    "gg(0, POS, 40, 680)\r\n"
    "gg(0, COLOR, 4251712)\r\n"  // 0x40E040
    "gg(0, PER, 65)\r\n"
    "gg(1, POS, 700, 680)\r\n"
    "gg(1, COLOR, 16719904)\r\n"  // 0xFF2020
    "gg(1, TRANS, 60)\r\n"
    "gg(1, VALUE, 150)\r\n";

// The same with direct calls.
void BuildGoldenScene(SceneContext& ctx) {
  CommandSpr(ctx, Args({9}));
  CommandBgon(ctx, Args({"sky", 0, 0}));
  const char* names[] = {"chara", "charb", "charc"};
  for (int k = 1; k <= 6; ++k) {
    CommandChon(ctx, Args({k, names[(k - 1) % 3], 20 + (k - 1) * 210, 330, 0, 0}));
    CommandCh(ctx, Args({k, kPropAdd, k - 1}));
  }
  CommandChon(ctx, Args({7, "face", 1130, 30, 0, 0}));
  CommandGg(ctx, Args({2, 0}));
  CommandGg(ctx, Args({-1, kPropSize, 500, 16}));
  CommandGg(ctx, Args({-1, kPropMax, 200}));
  CommandGg(ctx, Args({0, kPropPos, 40, 680}));
  CommandGg(ctx, Args({0, kPropColor, 0x40E040}));
  CommandGg(ctx, Args({0, kPropPer, 65}));
  CommandGg(ctx, Args({1, kPropPos, 700, 680}));
  CommandGg(ctx, Args({1, kPropColor, 0xFF2020}));
  CommandGg(ctx, Args({1, kPropTrans, 60}));
  CommandGg(ctx, Args({1, kPropValue, 150}));
}

// What the scene's rebuild does (a later `ud`): compose, then two ticks of
// the idle redraw, so the face has been drawn three times: its eyes are
// closed (their sequence is open, open, closed) and its mouth rests, as no
// voice plays. Then the gauges' bars.
void ComposeAndShowGauges(SceneContext& ctx) {
  Recompose(ctx);
  ctx.flags.scenePending = 0;
  for (int i = 0; i < 2; ++i) IdleRedraw(ctx);
  CommandGgon(ctx, Args({0, 0}));
  CommandGgon(ctx, Args({1, 0}));
}

class GoldenSceneTest : public scene_testing::SceneTest {};

TEST_F(GoldenSceneTest, BackgroundCharactersInEveryBlendAnAnimationAndGauges) {
  scene_testing::WriteGoldenScenePictures(game.root());
  hooks.paintWeather = false;
  SceneContext ctx = Ctx();
  BuildGoldenScene(ctx);
  ASSERT_TRUE(Boxes().empty()) << Boxes()[0];
  ComposeAndShowGauges(ctx);
  EXPECT_TRUE(testkit::MatchesGolden({scene.pixels, 1280, 720, scene.pitch}, kReference));
}

TEST(GoldenSceneScript, TheEngineRunningTheScriptMakesTheSameScene) {
  testkit::EngineDriver e;
  scene_testing::WriteGoldenScenePictures(e.game.path);
  e.game.Script("START", kSceneScript);
  ASSERT_TRUE(e.Start());
  CVomBase& vom = e.vom();
  e.Play(10, testkit::kFrameBodies);
  ASSERT_EQ(vom.scene->Sprites().Count(), 9) << "the script did not run";
  ASSERT_TRUE(e.Boxes().empty()) << e.Boxes()[0];
  SceneContext ctx = vom.scene->Context();
  ComposeAndShowGauges(ctx);
  const CBuffer& scene = *vom.Display().Screen(kSceneScreen);
  EXPECT_TRUE(testkit::MatchesGolden({scene.pixels, 1280, 720, scene.pitch}, kReference));
}

}  // namespace
}  // namespace shiori::golden_scene_test