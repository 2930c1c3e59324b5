// The maker's logo in whole headless runs: the first logo held until a
// second after its jingle, right Ctrl passing through both without a sound,
// cancel ending it at once, its fades kept when screen effects are off, and
// a missing second logo.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/persistence/persistence_service.h"
#include "app/screens/screens_service_impl.h"
#include "app/sound/sound_service.h"
#include "app/vom_base.h"
#include "tests/support/engine_driver.h"
#include "tests/support/golden_frame.h"

namespace shiori::logo_screen_test {
namespace {

using scene_testing::Bgra;

constexpr Bgra kFirst{40, 200, 250, 255};
constexpr Bgra kSecond{250, 120, 40, 255};

struct LogoGame {
  testkit::EngineDriver e;
  explicit LogoGame(double jingleSeconds, bool second = true) {
    e.game.Picture("grp/ld_logo.bmp", 1280, 720, [](int, int) { return kFirst; });
    if (second) e.game.Picture("grp/ld_logo2.bmp", 1280, 720, [](int, int) { return kSecond; });
    for (const char* row : {"aa", "ab"})
      e.game.Tone(std::string("se/") + row + "_sys00.ogg", {22050, 2}, jingleSeconds, 440, 0.5);
    e.game.Script("START", "wait(100000)\r\n");
    EXPECT_TRUE(e.Start());
    e.app.options.frameLimit = 40000;
    e.vom().Trace().Enable(true);
  }
  ScreensServiceImpl& screens() { return static_cast<ScreensServiceImpl&>(*e.vom().screens); }
  // What the screen's centre shows: 1 the first logo, 2 the second, 0
  // black, -1 anything between (a fade).
  int Showing() {
    const uint8_t* p = e.vom().Display().Display()->Row(360) + 640 * 4;
    if (p[0] == kFirst.b && p[1] == kFirst.g && p[2] == kFirst.r) return 1;
    if (p[0] == kSecond.b && p[1] == kSecond.g && p[2] == kSecond.r) return 2;
    if (p[0] == 0 && p[1] == 0 && p[2] == 0) return 0;
    return -1;
  }
  struct Moment {
    uint32_t now;
    int showing;
    bool jingle;
  };
  // Each logo at full, as the player sees it.
  std::vector<uint8_t> logos[2];
  std::vector<Moment> Run(std::string_view input) {
    std::vector<Moment> moments;
    e.backend.window().SetFrameHook([&] {
      e.backend.player().NextFrame();
      const int showing = Showing();
      moments.push_back({e.app.Now(), showing, e.vom().sound->SystemSoundPlaying()});
      const CBuffer& d = *e.vom().Display().Display();
      if ((showing == 1 || showing == 2) && logos[showing - 1].empty())
        logos[showing - 1].assign(d.pixels, d.pixels + static_cast<size_t>(d.pitch) * d.Height());
    });
    e.InputFromNow(input);
    result = screens().RunBrandLogo();
    return moments;
  }
  int FadeSteps() {
    const std::vector<std::string> lines = e.Trace();
    return static_cast<int>(std::count(lines.begin(), lines.end(), "screen: fade step"));
  }
  int result = 0;
};

// The first logo stays until 1000 ms after its three-second jingle.
TEST(LogoScreen, TheFirstLogoStaysASecondPastItsJingle) {
  LogoGame g(3.0);
  const std::vector<LogoGame::Moment> m = g.Run("");
  auto first = std::find_if(m.begin(), m.end(), [](auto& x) { return x.showing == 1; });
  ASSERT_NE(first, m.end());
  auto lastJingle = std::find_if(m.rbegin(), m.rend(), [](auto& x) { return x.jingle; });
  ASSERT_NE(lastJingle, m.rend()) << "the jingle never played";
  auto leaving = std::find_if(first, m.end(), [](auto& x) { return x.showing != 1; });
  ASSERT_NE(leaving, m.end());
  // (The channel reports its end once its last buffered half has played.)
  EXPECT_GE(leaving->now - first->now, 4000u);
  EXPECT_NEAR(static_cast<double>(leaving->now - lastJingle->now), 1000, 40);
  EXPECT_TRUE(std::any_of(m.begin(), m.end(), [](auto& x) { return x.showing == 2; }));
  EXPECT_EQ(g.result, 0);
  EXPECT_EQ(g.Showing(), 0) << "the game's first frame starts on black";
  EXPECT_EQ(g.FadeSteps(), 31 + 15 + 31 + 15);
  const int pitch = g.e.vom().Display().Display()->pitch;
  for (int i : {0, 1}) {
    ASSERT_FALSE(g.logos[i].empty());
    EXPECT_TRUE(testkit::MatchesGolden({g.logos[i].data(), 1280, 720, pitch},
                                       "app/golden/logo" + std::to_string(i + 1) + ".png"));
  }
}

TEST(LogoScreen, RightCtrlPassesThroughWithoutTheJingle) {
  LogoGame g(3.0);
  const std::vector<LogoGame::Moment> m = g.Run("at 1 key-down Right Ctrl\n");
  EXPECT_TRUE(std::none_of(m.begin(), m.end(), [](auto& x) { return x.jingle; }));
  ASSERT_FALSE(m.empty());
  EXPECT_LT(m.back().now - m.front().now, 200u) << "nothing waited for";
  EXPECT_EQ(g.Showing(), 0);
}

TEST(LogoScreen, CancelEndsItAtOnceWithoutAFade) {
  LogoGame g(3.0);
  const std::vector<LogoGame::Moment> m = g.Run("at 1000 key Space\n");
  ASSERT_FALSE(m.empty());
  EXPECT_LT(m.back().now - m.front().now, 1300u);
  EXPECT_EQ(g.FadeSteps(), 31) << "only the first logo's fade-in";
  EXPECT_FALSE(g.e.vom().sound->SystemSoundPlaying());
}

TEST(LogoScreen, ItsFadesStayWithScreenEffectsOffAndAMissingSecondLogoEndsIt) {
  LogoGame g(0.2, false);
  g.e.vom().persistence->Settings().noScreenEffects = 1;
  g.Run("");
  EXPECT_EQ(g.FadeSteps(), 31 + 15);
  EXPECT_EQ(g.result, -1);
  EXPECT_TRUE(g.e.Boxes().empty()) << ::testing::PrintToString(g.e.Boxes());
}

}  // namespace
}  // namespace shiori::logo_screen_test
