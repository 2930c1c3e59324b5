// The transitions and fades as a script runs them in the engine.
#include <gtest/gtest.h>

#include <cstring>

#include "app/script/script_service.h"
#include "tests/scene/scene_pictures.h"
#include "tests/support/engine_driver.h"

namespace shiori::transition_script_test {
namespace {

using scene_testing::Bgra;

// The composer blends a 32-bit picture by its alpha, so an opaque channel may
// land one below its value.
bool Near(uint32_t a, uint32_t b) {
  // Only the three colour bytes (shifts 0, 8 and 16) are compared. The top byte is ignored, and a
  // difference of 2 in any channel fails.
  for (int shift = 0; shift < 24; shift += 8) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (d < -1 || d > 1) return false;
  }
  return true;
}

uint32_t Colour(CBuffer& b, int x, int y) {
  uint32_t p;
  // memcpy reads the four bytes without a misaligned or aliasing pointer access. The mask then
  // drops the fourth byte.
  std::memcpy(&p, b.Row(y) + x * 4, 4);
  return p & 0xFFFFFF;
}

TEST(TransitionScript, BoutHoldsTheBlackScreenThroughSceneBuildingUntilBin) {
  testkit::EngineDriver e;
  // Read as a little-endian word, Bgra{40, 180, 250} becomes 0xFAB428 and the night Bgra{120, 30,
  // 20} becomes 0x141E78. These are the values probed below.
  e.game.Picture("grp/day.abm", 1280, 720, [](int, int) { return Bgra{40, 180, 250, 255}; });
  e.game.Picture("grp/night.abm", 1280, 720, [](int, int) { return Bgra{120, 30, 20, 255}; });
  e.game.Script("START",
                "spr(2)\r\n"
                "bgon(\"day\", 0, 0)\r\n"
                "ud(OL_RGB, 300)\r\n"
                "bout(200)\r\n"
                "bgon(\"night\", 0, 0)\r\n"
                "wait(400)\r\n"
                "bin(200)\r\n");
  ASSERT_TRUE(e.Start());
  CVomBase& vom = e.vom();
  CBuffer& display = *vom.Display().Display();
  bool sawDay = false, sawBlackWhileFaded = false, sawLightWhileFaded = false;
  // 400 ticks of 10 ms give 4000 ms of clock, far past the 1100 ms that ud, bout, wait and bin ask
  // for.
  for (int i = 0; i < 400; ++i) {
    e.Play(1, {.pump = false, .dispatch = false, .clockMs = 10});
    const uint32_t c = Colour(display, 640, 360);
    if (Near(c, 0xFAB428)) sawDay = true;
    // While faded, the centre must be exactly black. Any other value sets the flag that fails the
    // test.
    if (vom.Flags().faded == 1) (c == 0 ? sawBlackWhileFaded : sawLightWhileFaded) = true;
  }
  EXPECT_TRUE(sawDay) << "the cross-fade ends on the day picture";
  EXPECT_TRUE(sawBlackWhileFaded);
  EXPECT_FALSE(sawLightWhileFaded) << "nothing shows through while faded";
  EXPECT_EQ(vom.Flags().faded, 0);
  EXPECT_TRUE(Near(Colour(display, 640, 360), 0x141E78u)) << "bin ends on the night picture";
  EXPECT_EQ(vom.scene->RunningEffectKind(), 0);
  EXPECT_TRUE(e.Boxes().empty()) << e.Boxes()[0];
}

}  // namespace
}  // namespace shiori::transition_script_test
