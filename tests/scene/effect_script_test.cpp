// Sprite effects and the raster wave from a script in a whole headless run:
// what they do to the message window, types that start nothing, and the
// stopping wait of `raster`.
#include <gtest/gtest.h>

#include <string>

#include "tests/scene/message_game.h"
#include "tests/scene/scene_pictures.h"

namespace shiori::effect_script_test {
namespace {

using message_testing::MessageGame;
using scene_testing::Bgra;

void WritePicture(MessageGame& g, const char* name, int w, int h, Bgra colour) {
  g.e.game.Picture("grp/" + std::string(name) + ".abm", w, h, [&](int, int) { return colour; });
}

// A text waits; then the effect runs, and the next line sets `after`.
TEST(EffectScripts, EffectsEndAndLeaveTheWindowAsTheirTypeSays) {
  struct Case {
    const char* line;
    int windowVisibility;  // after the effect
    bool message;          // a "デバッグ" box about the type
  } cases[] = {
      {"ef(1,EF_SLR)", kWindowShown, false},
      {"ef(1,EF_L2R,0,0,100,200)", kWindowHidden, false},
      {"ef(1,10)", kWindowShown, true},  // starts nothing and does not wait
      {"ef(1,30,10,10,0,0)", kWindowHidden, false},
      {"efex(1,7)", kWindowShown, true},
      {"efex(1,11,300,0)\r\nefex(0,1,0)", kWindowHidden, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    MessageGame g(std::string("spr(3)\r\nchon(1,\"dot\",10,10,0,0)\r\nあ\r\n") + c.line +
                  "\r\nvar%after\r\n");
    WritePicture(g, "dot", 20, 20, Bgra{0, 0, 255, 255});
    ASSERT_TRUE(g.Waiting(kWaitTextClick));
    g.Click();
    ASSERT_TRUE(g.RunUntil([&] { return g.Int("after") == 0; }, 5000));
    EXPECT_EQ(g.Window().visibility, c.windowVisibility);
    EXPECT_EQ(g.Boxes().size(), c.message ? 1u : 0u);
  }
}

TEST(EffectScripts, RasterStopWaitsForTheWaveToDieDown) {
  MessageGame g(
      "spr(2)\r\nbgon(\"bg\",0,0)\r\nud(0)\r\nraster(1)\r\nwait(1500)\r\nvar%stopping\r\n"
      "wait(1)\r\nraster(0)\r\nvar%after\r\n");
  WritePicture(g, "bg", 1280, 720, Bgra{40, 80, 120, 255});
  ASSERT_TRUE(g.RunUntil([&] { return g.Int("stopping") == 0; }, 5000));
  EXPECT_EQ(g.vom->scene->Context().state.rasterOn, 2);
  EXPECT_EQ(g.vom->scene->Context().state.rasterAmplitude, 64) << "grown to the full wave";
  const uint32_t start = g.vom->App().Now();
  ASSERT_TRUE(g.RunUntil([&] { return g.Int("after") == 0; }, 5000));
  EXPECT_EQ(g.vom->scene->Context().state.rasterOn, 0);
  // 32 drawings more than 32 ms apart.
  EXPECT_GE(g.vom->App().Now() - start, 32u * 33);
}

}  // namespace
}  // namespace shiori::effect_script_test