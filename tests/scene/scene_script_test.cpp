// The sprite and gauge commands as a script runs them in the engine.
#include <gtest/gtest.h>

#include <algorithm>

#include "save/global_file.h"
#include "save/save_folder.h"
#include "tests/scene/scene_pictures.h"
#include "tests/support/engine_driver.h"

namespace shiori::scene_script_test {
namespace {

using scene_testing::Bgra;

TEST(SceneScript, TheCommandsReachTheSceneAndCgonWritesTheGlobals) {
  testkit::EngineDriver e;
  const auto wide = [](int, int) { return Bgra{1, 2, 3, 255}; };
  e.game.Picture("grp/wide.abm", 400, 10, wide).Picture("grp/cg01.abm", 400, 10, wide);
  e.game.Script("START",
                "spr(4)\r\n"
                "ch(1, PNT, 1, 0)\r\n"
                "chon(1, \"wide\", CENTER, 20, 0, 0)\r\n"
                "ch(3, SYS, 1, 0)\r\n"
                "chon(3, \"wide\", RIGHT, 0, 0, 0)\r\n"
                "cgon(\"cg01\", 0, 0)\r\n"
                "gg(2, 0)\r\n"
                "gg(ALL, MAX, 200)\r\n"
                "gg(0, PER, 50)\r\n"
                "choff(ALL)\r\n");
  ASSERT_TRUE(e.Start());
  CVomBase& vom = e.vom();
  e.Play(20, testkit::kFrameBodies);

  const SpriteTable& sprites = vom.scene->Sprites();
  ASSERT_EQ(sprites.Count(), 4);
  EXPECT_FALSE(sprites[1].Shown());  // choff(ALL) took the character away
  EXPECT_EQ(sprites[1].x, 440);      // CENTER with the centre anchor
  EXPECT_TRUE(sprites[3].Shown());   // and left the system sprite
  EXPECT_EQ(sprites[3].x, 959);
  EXPECT_EQ(sprites[0].Name(), "cg01.abm");
  ASSERT_EQ(vom.scene->Context().state.gauges.Count(), 2);
  EXPECT_EQ(vom.scene->Context().state.gauges.gauges[0].value, 100);
  EXPECT_EQ(vom.scene->Context().state.gauges.gauges[1].maximum, 200);
  EXPECT_TRUE(e.Boxes().empty()) << e.Boxes()[0];

  // cgon wrote global.dat with the picture's global set.
  save::GlobalList written;
  ASSERT_TRUE(save::LoadGlobals(
      {vom.persistence->FolderPath(), e.backend.files(), e.backend.boxes()}, written));
  const auto seen = std::find_if(written.begin(), written.end(),
                                 [](const save::GlobalVariable& g) { return g.name == "cg01"; });
  ASSERT_NE(seen, written.end());
  EXPECT_EQ(seen->intValue, 1);
}

// A fade to black holds the idle redraw back until a display command; `ef`
// is one of them, as `ud` and the fades are.
TEST(SceneScript, EfEndsTheFadedState) {
  testkit::EngineDriver e;
  e.game.Script("START",
                "spr(1)\r\n"
                "bout(0)\r\n"
                "ef(0)\r\n");
  ASSERT_TRUE(e.Start());
  CVomBase& vom = e.vom();
  bool faded = false;
  for (int i = 0; i < 20; ++i) {
    e.Play(1, {.pump = false, .dispatch = false, .clockMs = 40});
    faded |= vom.Flags().faded != 0;
  }
  EXPECT_TRUE(faded);
  EXPECT_EQ(vom.Flags().faded, 0);
}

}  // namespace
}  // namespace shiori::scene_script_test