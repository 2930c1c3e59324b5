#include "scene/compose.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "gfx/decode_graphic.h"
#include "gfx/load_graphic.h"
#include "platform/headless/headless_window.h"
#include "platform/messages.h"
#include "platform/text_encoding.h"
#include "scene/scene_messages.h"
#include "tests/scene/scene_fixture.h"
#include "tests/scene/scene_pictures.h"

namespace shiori::compose_test {
namespace {

using scene_testing::Bgra;
using scene_testing::Picture32;

class ComposeTest : public scene_testing::SceneTest {
 protected:
  ComposeTest() : ctx(Ctx()) {}
  // Sprite k shows an opaque w x h type-32 picture of one colour at (x, y).
  void Show(int k, int x, int y, int w, int h, Bgra colour, int layerKind = kLayerNormal) {
    GraphicRecord& r = state.sprites[k];
    ASSERT_TRUE(DecodeGraphic(r, Picture32(w, h, [&](int, int) { return colour; }), {}));
    StoreRecordName(r, "pic");
    r.x = static_cast<int16_t>(x);
    r.y = static_cast<int16_t>(y);
    r.layerKind = static_cast<int8_t>(layerKind);
  }
  SceneContext ctx;
};

TEST_F(ComposeTest, WithoutBackgroundTheColourThenWeatherThenSystemSprites) {
  state.sprites.Create(3);
  state.backgroundColour = 0x0000FF;  // COLORREF red
  Show(2, 2, 2, 4, 4, Bgra{255, 0, 0, 255}, kLayerSystem);
  Recompose(ctx);
  EXPECT_EQ(hooks.weatherDraws, 1);
  EXPECT_EQ(scene.At(0, 0), 0x00FF00u);    // weather over the colour
  EXPECT_EQ(scene.At(3, 3) & 0xFF, 254u);  // the system sprite over the weather
  EXPECT_EQ(scene.At(20, 20), 0xFF0000u);  // the background colour
  EXPECT_EQ(base.At(0, 0), 0xFF0000u);     // the base has no weather
  // With a normal sprite the last one brings the base in and the weather
  // comes once, still under the system sprites.
  Show(1, 100, 100, 2, 2, Bgra{0, 255, 0, 255});
  hooks.weatherDraws = 0;
  Recompose(ctx);
  EXPECT_EQ(hooks.weatherDraws, 1);
  EXPECT_EQ((base.At(100, 100) >> 8) & 0xFF, 254u);
  EXPECT_EQ(scene.At(100, 100), base.At(100, 100));
  EXPECT_EQ(scene.At(0, 0), 0x00FF00u);
  EXPECT_EQ(scene.At(3, 3) & 0xFF, 254u);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(ComposeTest, NormalSpritesAfterASystemSpriteAreReportedOnEveryRecompose) {
  state.sprites.Create(6);
  state.sprites[2].layerKind = kLayerSystem;
  state.sprites[5].layerKind = kLayerSystem;
  Show(4, 0, 0, 1, 1, Bgra{1, 1, 1, 255});  // shown; sprite 3 stays hidden
  // The warning brings the main window to the front first.
  platform::headless::HeadlessWindow window;
  ASSERT_EQ(window.Create({}), platform::kCreateOk);
  window.Show(platform::kSwShow);
  window.Deactivate();
  ctx.owner = &window;
  Recompose(ctx);
  EXPECT_TRUE(window.IsActive());
  Recompose(ctx);
  std::vector<std::string> expected;
  for (int round = 0; round < 2; ++round)
    for (int k : {3, 4}) {
      char text[256];
      std::snprintf(text, sizeof text, scene_text::kOrderRule, k);
      expected.push_back(platform::SjisToUtf8(text));
    }
  std::vector<std::string> shown;
  for (const auto& b : box.Boxes()) {
    EXPECT_EQ(b.captionUtf8, "VOM");
    shown.push_back(b.textUtf8);
  }
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(box.Boxes()[0].flags, platform::kMbIconWarning);
}

TEST_F(ComposeTest, IdleRedrawRunsOnlyWhenSomethingMovesAndNoSceneIsBeingBuilt) {
  state.sprites.Create(2);
  Show(1, 0, 0, 2, 2, Bgra{9, 9, 9, 255});
  struct Case {
    int bodyType, faded, pending, weather;
    bool redraws;
  };
  const Case cases[] = {
      {32, 0, 0, 0, false}, {32, 0, 0, 1, true}, {3, 0, 0, 0, true},
      {3, 1, 0, 0, false},  {3, 0, 1, 0, false}, {2, 2, 0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.bodyType << " " << c.faded << c.pending << c.weather);
    state.sprites[1].bodyType = static_cast<int8_t>(c.bodyType);
    flags.faded = c.faded;
    flags.scenePending = c.pending;
    state.weatherOn = c.weather;
    scene.Fill(0x010203);
    display.Fill(0);
    CDrawRect changed;
    FrameTick(ctx, changed);
    EXPECT_EQ(changed.HasArea(), c.redraws);
    EXPECT_EQ(display.At(50, 50) == scene.At(50, 50), c.redraws);
  }
  // While another effect runs the idle redraw stands aside.
  flags.faded = flags.scenePending = 0;
  state.effects.SetEffect(50, 0, 0, 0, 0, 100, 0, 0, 0);
  CDrawRect changed;
  FrameTick(ctx, changed);
  EXPECT_FALSE(changed.HasArea());
}

TEST_F(ComposeTest, IdleRedrawWithoutBackgroundClearsTheBaseUnderAnimations) {
  // A type-3 animation whose second frame is transparent: its first frame
  // must not stay behind on the base when the second one is drawn.
  std::vector<testkit::Bytes> frames = {scene_testing::BlockRuns(1, 1, Bgra{255, 0, 0, 255}),
                                        scene_testing::BlockRuns(1, 1, Bgra{0, 0, 0, 0})};
  state.sprites.Create(2);
  GraphicRecord& r = state.sprites[1];
  ASSERT_TRUE(DecodeGraphic(r, testkit::Animation(3, 1, 1, 1, frames, {{0, {0, 1}}}), {}));
  StoreRecordName(r, "anim");
  r.x = r.y = 5;
  state.backgroundColour = 0x0000FF;  // COLORREF red
  ASSERT_TRUE(IdleRedraw(ctx));
  EXPECT_EQ(display.At(5, 5) & 0xFF, 254u);  // frame 0, blue
  ASSERT_TRUE(IdleRedraw(ctx));
  EXPECT_EQ(display.At(5, 5), 0xFF0000u);  // frame 1 shows the background colour
}

}  // namespace
}  // namespace shiori::compose_test