// The composed scene against its reviewed reference picture.
#include <gtest/gtest.h>

#include "scene/compose.h"
#include "scene/sprite_commands.h"
#include "tests/scene/golden_scene.h"
#include "tests/scene/scene_fixture.h"
#include "tests/support/golden_frame.h"

namespace shiori {
namespace {

using scene_testing::Args;

// Builds the scene with the script commands: the background, the three
// characters twice over with blends 0 to 5, the face, two gauges.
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

class GoldenSceneTest : public scene_testing::SceneTest {};

TEST_F(GoldenSceneTest, BackgroundCharactersInEveryBlendAnAnimationAndGauges) {
  scene_testing::WriteGoldenScenePictures(game);
  SceneContext ctx = Ctx();
  BuildGoldenScene(ctx);
  ASSERT_TRUE(Boxes().empty()) << Boxes()[0];
  Recompose(ctx);
  // At the third drawing the eyes are closed (their sequence is open, open,
  // closed) and the mouth still rests: no voice plays.
  for (int i = 0; i < 2; ++i) {
    hooks.now += 33;
    IdleRedraw(ctx);
  }
  CommandGgon(ctx, Args({0, 0}));
  CommandGgon(ctx, Args({1, 0}));
  EXPECT_TRUE(
      testing::MatchesGolden({scene.pixels, 1280, 720, scene.pitch}, "scene/golden/sprites.png"));
}

}  // namespace
}  // namespace shiori
