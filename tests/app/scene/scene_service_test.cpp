// The scene service's contract with the saved games: what it writes into the
// record comes back whole when read again, and the one screen slot that is
// not the scene's (the read-text colouring) is left to its owner.
#include <gtest/gtest.h>

#include "app/scene/scene_service.h"
#include "save/save_image.h"
#include "tests/scene/scene_pictures.h"
#include "tests/support/engine_driver.h"

namespace shiori::scene_service_test {
namespace {

using scene_testing::Bgra;

// A scene with something in every part the record holds: a shown sprite, a
// captioned button, gauges, the raster wave and falling weather.
constexpr char kBusyScene[] =
    "spr(3)\r\n"
    "ch(1, PNT, 1, 0)\r\n"
    "chon(1, \"face\", LEFT, 12, 34, 0)\r\n"
    "btn(2)\r\n"
    "btnset(1, \"face\", 50, 60, \"cap\", 3, 4)\r\n"
    "rbtn(1)\r\n"
    "gg(2, 0)\r\n"
    "gg(ALL, MAX, 200)\r\n"
    "gg(1, PER, 25)\r\n"
    "raster(2)\r\n"
    "fall(2)\r\n"
    "wait(100000)\r\n";

save::SaveImage Written(SceneService& scene) {
  save::SaveImage image;
  image.screen[3] = 7;  // the read-text colouring's slot, set by its owner
  scene.WriteTo(image);
  return image;
}

// A started engine on a game with the sprites' picture and `script`.
struct Game {
  explicit Game(const char* script) {
    e.game.Picture("grp/face.abm", 40, 30, [](int, int) { return Bgra{9, 8, 7, 255}; });
    e.game.Script("START", script);
    started = e.Start();
    e.Play(20, testkit::kFrameBodies);
  }
  SceneService& scene() { return *e.vom().scene; }
  testkit::EngineDriver e;
  bool started = false;
};

TEST(SceneService, WhatItWritesComesBackWholeAndSlotThreeIsLeftAlone) {
  save::SaveImage saved;
  {
    Game busy(kBusyScene);
    ASSERT_TRUE(busy.started);
    ASSERT_TRUE(busy.e.Boxes().empty()) << busy.e.Boxes()[0];
    saved = Written(busy.scene());
  }
  ASSERT_EQ(saved.sprites.size(), 3u) << "the script did not run";
  ASSERT_EQ(saved.sceneButtons.size(), 2u);
  ASSERT_EQ(saved.gauges.size(), 2u);
  EXPECT_EQ(saved.screen[3], 7) << "slot 3 is not the scene's";
  EXPECT_EQ(saved.screen[4], 1) << "the right-click button";
  EXPECT_NE(saved.screen[5], 0) << "the weather was falling";

  // Loaded into a game that has nothing on the screen (one engine runs at a
  // time).
  Game empty("wait(100000)\r\n");
  ASSERT_TRUE(empty.started);
  empty.scene().ReadFrom(saved);
  const save::SaveImage again = Written(empty.scene());

  EXPECT_EQ(again.colourFilter, saved.colourFilter);
  EXPECT_EQ(again.screen, saved.screen);
  EXPECT_EQ(again.filterName, saved.filterName);
  EXPECT_EQ(again.filterParameters, saved.filterParameters);
  ASSERT_EQ(again.sprites.size(), saved.sprites.size());
  for (size_t k = 0; k < saved.sprites.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(again.sprites[k].picture, saved.sprites[k].picture);
    EXPECT_EQ(again.sprites[k].x, saved.sprites[k].x);
    EXPECT_EQ(again.sprites[k].y, saved.sprites[k].y);
    EXPECT_EQ(again.sprites[k].layerKind, saved.sprites[k].layerKind);
    EXPECT_EQ(again.sprites[k].anchor, saved.sprites[k].anchor);
  }
  ASSERT_EQ(again.sceneButtons.size(), saved.sceneButtons.size());
  for (size_t i = 0; i < saved.sceneButtons.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(again.sceneButtons[i].picture, saved.sceneButtons[i].picture);
    EXPECT_EQ(again.sceneButtons[i].x, saved.sceneButtons[i].x);
    EXPECT_EQ(again.sceneButtons[i].y, saved.sceneButtons[i].y);
    EXPECT_EQ(again.sceneButtons[i].caption, saved.sceneButtons[i].caption);
  }
  EXPECT_EQ(again.gauges, saved.gauges);
  EXPECT_TRUE(empty.e.Boxes().empty()) << empty.e.Boxes()[0];
}

}  // namespace
}  // namespace shiori::scene_service_test