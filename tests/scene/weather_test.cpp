// The weather and the scrolling overlay: the particles' motion rules, the
// fades, the suppression by noScreenEffects, the overlay's wrap-around, and
// whole headless runs with snow, and with petals over an overlay.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/startup.h"
#include "gfx/blit.h"
#include "scene/weather.h"
#include "tests/scene/message_game.h"
#include "tests/scene/scene_pictures.h"
#include "tests/support/engine_driver.h"
#include "tests/support/golden_frame.h"

namespace shiori::weather_test {
namespace {

using scene_testing::Bgra;

// Owns a 1280 × 720 heap buffer for one test and releases it on destruction. Bytes copies pitch *
// 720 bytes, padding included, so comparisons see the whole allocation.
struct Screen {
  CBuffer b;
  Screen() { EXPECT_EQ(Create(b, BufferStorage::kHeap, 1280, 720, nullptr), kBufferOk); }
  ~Screen() { Release(b); }
  std::vector<uint8_t> Bytes() const {
    return {b.pixels, b.pixels + static_cast<size_t>(b.pitch) * 720};
  }
};

class WeatherTest : public ::testing::Test {
 protected:
  // Each test gets a fresh Weather, whose Initialise must return 0.
  WeatherTest() { EXPECT_EQ(weather.Initialise(), 0); }
  Weather weather;
  Screen screen;
};

TEST(ParticleTable, IsTheClassicSequenceFromSeedZero) {
  // Only the first two and last two of the 64 entries are pinned.
  const auto& r = ParticleStartTable();
  EXPECT_EQ(r[0], 38);
  EXPECT_EQ(r[1], 7719);
  EXPECT_EQ(r[2], 21238);
  EXPECT_EQ(r[62], 26928);
  EXPECT_EQ(r[63], 1102);
}

TEST_F(WeatherTest, EachKindTakesItsPicturesSizes) {
  struct Case {
    int n, smallW, smallH, bigW, bigH;
  } cases[] = {{1, 16, 16, 24, 24}, {2, 16, 64, 24, 128}, {3, 16, 16, 24, 24}};
  for (const Case& c : cases) {
    weather.Fall(c.n);
    const Particle& big = weather.particles()[0];
    // Entries before kBigParticles are the big particles; the small ones follow.
    const Particle& small = weather.particles()[kBigParticles];
    EXPECT_EQ(big.width, c.bigW) << c.n;
    EXPECT_EQ(big.height, c.bigH) << c.n;
    EXPECT_EQ(small.width, c.smallW) << c.n;
    EXPECT_EQ(small.height, c.smallH) << c.n;
  }
  // Petals: successive particles of each size take successive frames.
  EXPECT_EQ(weather.particles()[3].frame, 3);
  EXPECT_EQ(weather.particles()[kBigParticles + 20].frame, 4);
}

TEST_F(WeatherTest, RainFallsBySizeAndSlantsOnceOnScreen) {
  weather.Fall(2);
  for (Particle& p : weather.particles()) {
    p.x = 600;
    p.y = p.big ? -50 : 10;
  }
  weather.DrawParticles(screen.b, true, false);
  const Particle& big = weather.particles()[0];
  const Particle& small = weather.particles()[kBigParticles];
  // Per draw, a big drop falls 128 and a small one 64. Once on screen a drop also moves 24 left,
  // so the big drop, starting above at -50, lands at 78 with x unchanged. Only the next step, 78 →
  // 206, slants it to 576.
  EXPECT_EQ(big.y, 78);
  EXPECT_EQ(big.x, 600) << "above the screen it falls straight";
  EXPECT_EQ(small.y, 74);
  EXPECT_EQ(small.x, 576);
  weather.DrawParticles(screen.b, true, false);
  EXPECT_EQ(big.y, 206);
  EXPECT_EQ(big.x, 576);
}

TEST_F(WeatherTest, FallZeroFadesByAQuarterThenStopsDrawing) {
  weather.Fall(1);
  weather.Fall(0);
  std::vector<int> seen;
  // The cap of 20 draws keeps a fade that never reaches state 0 from hanging the test.
  while (weather.state() != 0 && seen.size() < 20) {
    weather.DrawParticles(screen.b, true, false);
    seen.push_back(weather.opacity());
  }
  // Each draw removes a quarter, rounded down: 81 - 20 = 61, 27 - 6 = 21. The step that would
  // leave 16 - 4 = 12 gives 0 instead, and the state drops to 0.
  EXPECT_EQ(seen, (std::vector<int>{192, 144, 108, 81, 61, 46, 35, 27, 21, 16, 0}));
  FillColour(screen.b, 0, 0, 1280, 720, 0x102030);
  const std::vector<uint8_t> before = screen.Bytes();
  // Even with every particle moved onto the screen, a finished fade draws nothing.
  for (Particle& p : weather.particles()) p.y = 100;
  weather.DrawParticles(screen.b, true, false);
  EXPECT_EQ(screen.Bytes(), before);
}

TEST_F(WeatherTest, NoScreenEffectsDrawsNothingWhileTheFadesGoOn) {
  weather.Fall(1);
  for (Particle& p : weather.particles()) p.y = 100;
  FillColour(screen.b, 0, 0, 1280, 720, 0x102030);
  const std::vector<uint8_t> before = screen.Bytes();
  weather.Fall(0);
  // With the third argument true nothing is drawn, yet the opacity still takes its first step down
  // to 192. The next draw, without it, changes the screen.
  weather.DrawParticles(screen.b, true, true);
  EXPECT_EQ(screen.Bytes(), before);
  EXPECT_EQ(weather.opacity(), 192);
  weather.DrawParticles(screen.b, true, false);
  EXPECT_NE(screen.Bytes(), before);
}

TEST_F(WeatherTest, APetalLeavingTheRightComesBackOnTheLeft) {
  weather.Fall(3);
  Particle& p = weather.particles()[0];
  p.x = 1279;
  p.y = 200;
  p.phase = 16;  // the drift is +1 here
  weather.DrawParticles(screen.b, true, false);
  // 1279 + 1 reaches 1280, and the petal reappears at -width, just off the left edge.
  EXPECT_EQ(p.x, 1280 - p.width - 1280);
}

std::vector<uint8_t> Picture(int w, int h, uint8_t alpha = 160) {
  // White, opaque grid lines, 6 pixels wide, every 160 columns and 120 rows make a seam or shift
  // visible. Elsewhere the given alpha applies.
  return scene_testing::Picture32(w, h, [alpha](int x, int y) {
    const bool line = x % 160 < 6 || y % 120 < 6;
    return line
               ? Bgra{255, 255, 255, 255}
               : Bgra{static_cast<uint8_t>(x * 255 / 2000), 90, static_cast<uint8_t>(y / 4), alpha};
  });
}

TEST_F(WeatherTest, AnOverlaySmallerThanTheScreenNeverShows) {
  // 600 rows is less than the screen's 720. The overlay still enters state 1 and fades in, but no
  // pixel changes.
  ASSERT_TRUE(weather.Filter(1, "small", Picture(1280, 600), 3, 0));
  EXPECT_EQ(weather.overlay().state, 1);
  FillColour(screen.b, 0, 0, 1280, 720, 0x102030);
  const std::vector<uint8_t> before = screen.Bytes();
  for (int i = 0; i < 10; ++i) weather.DrawParticles(screen.b, true, false);
  EXPECT_EQ(screen.Bytes(), before);
  EXPECT_GT(weather.overlay().opacity, 200) << "it fades in all the same";
}

// The overlay scrolled so that its right edge crosses the screen: the
// picture's left part follows without a seam.
TEST_F(WeatherTest, TheOverlayWrapsAroundWithoutASeam) {
  ASSERT_TRUE(weather.Filter(1, "big", Picture(2000, 900), 0, 0));
  Weather::Overlay& o = weather.overlay();
  o.opacity = 255;
  o.x = 1400;  // 600 columns of the picture, then its first 680
  o.y = 600;   // 300 rows, then its first 420
  FillColour(screen.b, 0, 0, 1280, 720, 0);
  weather.DrawParticles(screen.b, false, false);
  EXPECT_TRUE(testkit::MatchesGolden({screen.b.pixels, 1280, 720, screen.b.pitch},
                                     "scene/golden/weather_overlay_wrap.png"));
  // Moving by 40 a step, the position wraps past the picture's width.
  o.vx = 40;
  o.x = 1990;
  weather.DrawParticles(screen.b, true, false);
  // From 1990, a step of 40 passes the picture's width of 2000, and the position restarts at
  // -1280.
  EXPECT_EQ(o.x, -1280);
}

TEST(WeatherStartup, APictureBufferThatCannotBeMadeStopsTheStart) {
  struct Case {
    const char* point;
    const char* text;
  } cases[] = {{"particles.small", "m_pcPix の作成に失敗しました。"},
               {"particles.big", "m_pcPixBig の作成に失敗しました。"}};
  for (const Case& c : cases) {
    testkit::EngineDriver e;
    // Making one buffer's creation fail must make Startup return 0. The last message box must then
    // contain that case's text.
    e.backend.faults().Fail(c.point);
    EXPECT_EQ(Startup(e.app), 0) << c.point;
    const std::vector<std::string> boxes = e.Boxes();
    ASSERT_FALSE(boxes.empty()) << c.point;
    EXPECT_NE(boxes.back().find(c.text), std::string::npos) << boxes.back();
  }
}

// Whole runs: snow over a background; petals over a scrolling overlay.
TEST(WeatherGolden, SnowAndPetalsOverAScene) {
  struct Case {
    const char* name;
    const char* script;
  } cases[] = {
      {"snow", "fall(1)\r\n"},
      {"petals", "filter(1,\"mist\",6,2)\r\nfall(3)\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // wait(100000) keeps the script running through all 4000 frames, so the golden frame shows the
    // weather still falling.
    message_testing::MessageGame g(std::string("spr(2)\r\nbgon(\"bg\",0,0)\r\nud(0)\r\n") +
                                   c.script + "wait(100000)\r\n");
    g.e.game.Picture("grp/bg.abm", 1280, 720, [](int x, int y) {
      return Bgra{static_cast<uint8_t>(60 + y / 6), static_cast<uint8_t>(40 + x / 20), 30, 255};
    });
    // The mist overlay is 1600 × 900 at alpha 50, larger than the screen, so it does show, unlike
    // the small overlay above.
    g.e.game.File("grp/mist.abm", Picture(1600, 900, 50));
    g.Frames(4000);
    EXPECT_TRUE(testkit::MatchesGolden(g.e.Screen(),
                                       std::string("scene/golden/weather_") + c.name + ".png"));
  }
}

}  // namespace
}  // namespace shiori::weather_test
