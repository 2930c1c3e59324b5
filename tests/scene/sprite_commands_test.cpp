#include "scene/sprite_commands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "common/skip_state.h"
#include "platform/text_encoding.h"
#include "scene/draw_graphic.h"
#include "scene/scene_messages.h"
#include "tests/scene/scene_fixture.h"
#include "tests/scene/scene_pictures.h"

namespace shiori::sprite_commands_test {
namespace {

using scene_testing::Args;
using scene_testing::Bgra;
using scene_testing::Picture32;

std::string Box(const char* caption, const char* text) {
  return "[" + platform::SjisToUtf8(caption) + "] " + platform::SjisToUtf8(text);
}

class SpriteCommandsTest : public scene_testing::SceneTest {
 protected:
  SpriteCommandsTest() {
    game.Write("grp/wide.abm", Picture32(400, 2, [](int, int) { return Bgra{1, 2, 3, 255}; }));
    game.Write("grp/dot.abm", Picture32(1, 1, [](int, int) { return Bgra{9, 9, 9, 255}; }));
    ctx = std::make_unique<SceneContext>(Ctx());
    CommandSpr(*ctx, Args({6}));
  }
  GraphicRecord& Sprite(int k) { return state.sprites[k]; }
  std::unique_ptr<SceneContext> ctx;
};

TEST_F(SpriteCommandsTest, ChonPlacesByNamedPositionThenAnchor) {
  struct Case {
    int anchor;
    int x;
    int expected;
  };
  const Case cases[] = {
      {kAnchorCentre, kPosCenter, 440}, {kAnchorLeft, kPosCenter, 640},
      {kAnchorLeft, kPosRight, 959},    {kAnchorRight, kPosLeft, -80},
      {kAnchorCentre, 100, -100},       {kAnchorLeft, -30, -30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "anchor " << c.anchor << " x " << c.x);
    Sprite(1).anchor = static_cast<uint8_t>(c.anchor);
    CommandChon(*ctx, Args({1, "wide", c.x, 7, 1, 2}));
    EXPECT_EQ(Sprite(1).x, c.expected);
    EXPECT_EQ(Sprite(1).y, 7);
    EXPECT_EQ(Sprite(1).cell, 1);
    EXPECT_EQ(Sprite(1).cellsMinusOne, 2);
    EXPECT_EQ(Sprite(1).Name(), "wide.abm");
  }
  // NON keeps the x the sprite has, whatever its anchor, and says nothing
  // while the sprite is shown.
  Sprite(1).anchor = kAnchorCentre;
  Sprite(1).x = 123;
  CommandChon(*ctx, Args({1, "wide", kPosNon, 0, 0, 0}));
  EXPECT_EQ(Sprite(1).x, 123);
  EXPECT_TRUE(hooks.errors.empty());
  // On a hidden sprite it warns and still loads.
  Sprite(2).x = 55;
  CommandChon(*ctx, Args({2, "wide", kPosNon, 0, 0, 0}));
  ASSERT_EQ(hooks.errors.size(), 1u);
  EXPECT_EQ(hooks.errors[0], scene_text::kNonOnHiddenSprite);
  EXPECT_EQ(Sprite(2).x, 55);
  EXPECT_TRUE(Sprite(2).Shown());
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(SpriteCommandsTest, ChonMistakesAndTheHidingLayerKind) {
  CommandChon(*ctx, Args({1, 5, 0, 0, 0, 0}));      // the name is no string
  CommandChon(*ctx, Args({9, "dot", 0, 0, 0, 0}));  // no sprite 9
  EXPECT_EQ(Boxes(), std::vector<std::string>(
                         2, Box(scene_text::kDebugCaption, scene_text::kChonBadArgument)));
  EXPECT_FALSE(Sprite(1).Shown());
  // Layer kind 3: chon hides the sprite instead.
  CommandChon(*ctx, Args({3, "dot", 0, 0, 0, 0}));
  ASSERT_TRUE(Sprite(3).Shown());
  Sprite(3).layerKind = kLayerHiddenByChon;
  CommandChon(*ctx, Args({3, "dot", 0, 0, 0, 0}));
  EXPECT_FALSE(Sprite(3).Shown());
}

// A sprite or gauge count past the tables' bounds (a damaged script asked
// for gigabytes) is refused with a box; the tables stay as they were.
TEST_F(SpriteCommandsTest, TableSizesPastTheBoundsAreRefused) {
  CommandGg(*ctx, Args({3, 0}));
  for (int n : {kMaxSprites + 1, 2000000000}) {
    CommandSpr(*ctx, Args({n}));
    CommandGg(*ctx, Args({n, 0}));
  }
  EXPECT_EQ(state.sprites.Count(), 6);
  EXPECT_EQ(state.gauges.Count(), 3);
  const std::string spr = Box(scene_text::kDebugCaption, scene_text::kSprTooMany);
  const std::string gg = Box(scene_text::kDebugCaption, scene_text::kGgTooMany);
  EXPECT_EQ(Boxes(), (std::vector<std::string>{spr, gg, spr, gg}));
  CommandSpr(*ctx, Args({kMaxSprites}));
  CommandGg(*ctx, Args({kMaxGauges, 0}));
  EXPECT_EQ(state.sprites.Count(), kMaxSprites);
  EXPECT_EQ(state.gauges.Count(), kMaxGauges);
}

TEST_F(SpriteCommandsTest, ChChangesOneSpriteOrEverySpriteFromOne) {
  CommandCh(*ctx, Args({3, kPropAdd, 4, 0}));
  EXPECT_EQ(Sprite(3).blend, 4);
  // For all sprites only modes 0 to 3 are taken: 4 gives 0 everywhere.
  CommandCh(*ctx, Args({-1, kPropAdd, 4, 0}));
  for (int k = 1; k < 6; ++k) EXPECT_EQ(Sprite(k).blend, 0) << k;
  CommandCh(*ctx, Args({-1, kPropAdd, 3, 0}));
  for (int k = 1; k < 6; ++k) EXPECT_EQ(Sprite(k).blend, 3) << k;
  EXPECT_EQ(Sprite(0).blend, 0);  // the background is not in "every sprite"

  CommandCh(*ctx, Args({2, kPropPos, -5, 70000}));
  EXPECT_EQ(Sprite(2).x, -5);
  EXPECT_EQ(Sprite(2).y, static_cast<int16_t>(70000));  // the low 16 bits
  for (auto [value, expected] : {std::pair{2, 2}, {3, 3}, {4, 0}, {-1, 0}}) {
    CommandCh(*ctx, Args({2, kPropSys, value, 0}));
    EXPECT_EQ(Sprite(2).layerKind, expected) << value;
  }
  for (auto [value, expected] : {std::pair{1, 1}, {2, 2}, {3, 0}, {0, 0}}) {
    CommandCh(*ctx, Args({2, kPropPnt, value, 0}));
    EXPECT_EQ(Sprite(2).anchor, expected) << value;
  }
  for (auto [value, expected] : {std::pair{5, 5}, {6, 0}, {-2, 0}}) {
    CommandCh(*ctx, Args({2, kPropAdd, value, 0}));
    EXPECT_EQ(Sprite(2).blend, expected) << value;
  }
  // SIZE: a fresh canvas of that size, drawable without reading past it.
  CommandCh(*ctx, Args({4, kPropSize, 30, 20}));
  EXPECT_EQ(Sprite(4).pixels.size(), 30u * 20 * 4);
  EXPECT_EQ(Sprite(4).alphaPlane.size(), 30u * 20);
  EXPECT_EQ(Sprite(4).width, 30);
  EXPECT_EQ(Sprite(4).height, 20);
  EXPECT_TRUE(Boxes().empty());

  CommandCh(*ctx, Args({6, kPropPos, 0, 0}));
  CommandCh(*ctx, Args({-2, kPropPos, 0, 0}));
  state.sprites.Create(1);  // no sprite 1 at all
  CommandCh(*ctx, Args({0, kPropPos, 0, 0}));
  EXPECT_EQ(Boxes(),
            std::vector<std::string>(3, Box(scene_text::kDebugCaption, scene_text::kChBadSprite)));
}

TEST_F(SpriteCommandsTest, ChoffAllHidesNormalSpritesOnly) {
  for (int k = 0; k < 6; ++k) CommandChon(*ctx, Args({k, "dot", 0, 0, 0, 0}));
  Sprite(4).layerKind = kLayerSystem;
  Sprite(5).layerKind = kLayerWindowOpacity;
  CommandChoff(*ctx, Args({-1}));
  const bool shown[] = {true, false, false, false, true, true};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(Sprite(k).Shown(), shown[k]) << k;
  CommandChoff(*ctx, Args({4}));
  EXPECT_FALSE(Sprite(4).Shown());
  CommandBgoff(*ctx, Args({}));
  EXPECT_FALSE(Sprite(0).Shown());
}

TEST_F(SpriteCommandsTest, BgonAndCgonShowTheBackgroundAndCgonMarksItSeen) {
  state.backgroundColour = 0x123456;
  CommandBgon(*ctx, Args({"wide", 10, 20}));
  EXPECT_EQ(Sprite(0).Name(), "wide.abm");
  EXPECT_EQ(Sprite(0).x, 10);
  EXPECT_EQ(Sprite(0).y, 20);
  EXPECT_EQ(state.backgroundColour, 0u);
  EXPECT_TRUE(hooks.seen.empty());
  CommandCgon(*ctx, Args({"dot", 0, 0}));
  EXPECT_EQ(hooks.seen, std::vector<std::string>{"dot"});
  CommandBgon(*ctx, Args({1, 0, 0}));
  CommandCgon(*ctx, Args({2, 0, 0}));
  EXPECT_EQ(Boxes(), (std::vector<std::string>{
                         Box(scene_text::kDebugCaption, scene_text::kBgonBadArgument),
                         Box(scene_text::kDebugCaption, scene_text::kCgonBadArgument)}));
  EXPECT_EQ(hooks.seen.size(), 1u);
}

TEST_F(SpriteCommandsTest, HidingARunningStackedAnimationKeepsTheSceneForTheTransition) {
  Sprite(2).name[0] = 'a';
  Sprite(2).bodyType = 3;
  scene.Fill(0x112233);
  previous.Fill(0);
  CommandChoff(*ctx, Args({1}));
  EXPECT_EQ(previous.At(5, 5), 0x112233u);
  // A still picture leaves the previous screen alone.
  Sprite(2).bodyType = 32;
  scene.Fill(0x445566);
  CommandBgoff(*ctx, Args({}));
  EXPECT_EQ(previous.At(5, 5), 0x112233u);
}

// `bgon` and `cgon` catch a running background animation before they look
// at their arguments: a wrong name still leaves the scene for the transition.
TEST_F(SpriteCommandsTest, BgonWithAWrongNameStillKeepsTheAnimatedBackground) {
  using Command = void (*)(SceneContext&, const script::ArgumentSlots&);
  for (Command command : {CommandBgon, CommandCgon}) {
    Sprite(0).name[0] = 'a';
    Sprite(0).bodyType = 1;
    scene.Fill(0x112233);
    previous.Fill(0);
    command(*ctx, Args({1, 0, 0}));
    EXPECT_EQ(previous.At(5, 5), 0x112233u);
  }
  EXPECT_EQ(Boxes().size(), 2u);
}

TEST_F(SpriteCommandsTest, BgSetsTheBackgroundsSizeAndPosition) {
  CommandBg(*ctx, Args({0, kPropSize, 8, 4}));
  EXPECT_EQ(Sprite(0).pixels.size(), 8u * 4 * 4);
  CommandBg(*ctx, Args({0, kPropPos, 3, -4}));
  EXPECT_EQ(Sprite(0).x, 3);
  EXPECT_EQ(Sprite(0).y, -4);
  CommandBg(*ctx, Args({0, kPropSys, 3, 3}));
  EXPECT_EQ(Sprite(0).layerKind, 0);
}

// A type-3 animation of four one-pixel frames of blue levels 10, 20, 30,
// 40, with two sequences: [0, 1, 2] and [2, 3].
testkit::Bytes TwoSequenceAnimation() {
  std::vector<testkit::Bytes> frames;
  for (int f = 0; f < 4; ++f) frames.push_back({255, 3, static_cast<uint8_t>(10 * (f + 1)), 0, 0});
  return testkit::Animation(3, 1, 1, 2, frames, {{0, {0, 1, 2}}, {0, {2, 3}}});
}

TEST_F(SpriteCommandsTest, AnmnumWaitsForTheSeamAndClampsToTheLastSequence) {
  game.Write("grp/anim.abm", TwoSequenceAnimation());
  CommandChon(*ctx, Args({1, "anim", 10, 0, 0, 0}));
  ASSERT_EQ(Sprite(1).bodyType, 3);
  ASSERT_EQ(Sprite(1).groupCount, 2);
  // Sequence 9 does not exist: the last one plays. Sequence 0 runs on until
  // the frame on screen is the one sequence 1 starts with (frame 2).
  CommandAnmnum(*ctx, Args({1, 9}));
  EXPECT_EQ(Sprite(1).currentSequence, 1);
  EXPECT_EQ(Sprite(1).sequencePosition, 0);
  EXPECT_LT(1000 - hooks.pumps, 150);
  EXPECT_EQ(scene.At(10, 0), (30u * 255) >> 8);  // frame 2, blended over black

  // Frame 0 never comes in sequence 1: the wait gives up after 150 passes.
  hooks.pumps = 1000;
  CommandAnmnum(*ctx, Args({1, 0}));
  EXPECT_EQ(Sprite(1).currentSequence, 0);
  EXPECT_EQ(hooks.pumps, 1000 - 150);

  // The same sequence again, skipping, or a scene being built: no wait.
  hooks.pumps = 1000;
  CommandAnmnum(*ctx, Args({1, 0}));
  ctx->flags.skipState = kSkipCtrlHeld;
  CommandAnmnum(*ctx, Args({1, 1}));
  EXPECT_EQ(Sprite(1).currentSequence, 1);
  ctx->flags.skipState = kSkipNotAllowed;
  flags.scenePending = 1;
  CommandAnmnum(*ctx, Args({1, 0}));
  EXPECT_EQ(Sprite(1).currentSequence, 0);
  EXPECT_EQ(hooks.pumps, 1000);
}

TEST_F(SpriteCommandsTest, BmpExportsThePictureFileOnce) {
  const std::string folder = game.Path("save/bmp");
  std::filesystem::create_directories(folder);
  hooks.exportFolder = folder;
  CommandBmp(*ctx, Args({"dot"}));
  const std::string out = folder + "/dot.abm";
  ASSERT_TRUE(std::filesystem::exists(out));
  EXPECT_EQ(std::filesystem::file_size(out), std::filesystem::file_size(game.Path("grp/dot.abm")));
  // An exported file is never overwritten.
  std::ofstream(out, std::ios::trunc) << "mine";
  CommandBmp(*ctx, Args({"dot"}));
  EXPECT_EQ(std::filesystem::file_size(out), 4u);
  EXPECT_TRUE(Boxes().empty());

  CommandBmp(*ctx, Args({7}));
  CommandBmp(*ctx, Args({"nothing"}));
  ASSERT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(Boxes()[0], Box(scene_text::kDebugCaption, scene_text::kBmpBadArgument));
  EXPECT_NE(Boxes()[1].find("nothing"), std::string::npos);
  // A folder that cannot take the file: the engine's error box.
  hooks.exportFolder = game.Path("grp/dot.abm");  // a file, not a folder
  CommandBmp(*ctx, Args({"wide"}));
  EXPECT_EQ(hooks.errors, std::vector<std::string>{scene_text::kBmpCreateFailed});
  // Nor can a folder that could not be made.
  hooks.exportFolder.clear();
  CommandBmp(*ctx, Args({"wide"}));
  EXPECT_EQ(hooks.errors, std::vector<std::string>(2, scene_text::kBmpCreateFailed));
}

}  // namespace
}  // namespace shiori::sprite_commands_test
namespace shiori::sprite_commands_test {
namespace {

// Script numbers reach the commands as integers or floats; a float
// truncates as the script's arithmetic does, and one out of int's range
// (spr(4000000802.) from the fuzzer) is INT32_MIN, not undefined.
TEST(SceneArguments, FloatsTruncateAsTheScriptDoes) {
  struct Case {
    float value;
    int expected;
  };
  const Case cases[] = {{2.9f, 2},          {-2.9f, -2},      {4000000802.f, INT32_MIN},
                        {-4e9f, INT32_MIN}, {NAN, INT32_MIN}, {2147483520.f, 2147483520}};
  for (const Case& c : cases) {
    script::ArgumentSlots args;
    args.type[0] = script::kArgFloat;
    std::memcpy(args.value[0].data(), &c.value, 4);
    EXPECT_EQ(IntArg(args, 0), c.expected) << c.value;
  }
}

}  // namespace
}  // namespace shiori::sprite_commands_test