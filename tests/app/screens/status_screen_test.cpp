// The status screen in whole headless runs: page 1 with nothing changed
// ending at once and creating nothing, the levels summed on pages 1 and 2,
// a level out of range showing the background, cancel closing during the
// animations while decide waits for their end, the written-back levels,
// and the page mid-wipe and at the end as reviewed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/screens/screens_service_impl.h"
#include "app/script/script_service.h"
#include "app/vom_base.h"
#include "tests/support/engine_driver.h"
#include "tests/support/golden_frame.h"

namespace shiori::status_screen_test {
namespace {

using scene_testing::Bgra;

// The chip sheet: each gauge's level k a colour of its own.
Bgra Chip(int x, int y) {
  // The return button's three pictures, a colour each.
  if (x >= 384 && x < 480 && y < 96)
    return Bgra{240, static_cast<uint8_t>(120 + 40 * (y / 32)), 40, 255};
  if (y < 112)
    return Bgra{static_cast<uint8_t>(40 * (x / 64)), static_cast<uint8_t>(y < 56 ? 200 : 120), 60,
                255};
  if (y < 168) return Bgra{200, static_cast<uint8_t>(x / 2), 200, 255};
  if (y < 280) return Bgra{static_cast<uint8_t>(x / 7), 60, 230, 255};
  return Bgra{static_cast<uint8_t>(x / 5), 230, static_cast<uint8_t>(y / 2), 255};
}

struct StatusGame {
  testkit::EngineDriver e;
  // `lines`: the script's variables (declared and set) before the wait.
  explicit StatusGame(std::string_view lines) {
    for (int end : {0, 1})
      e.game.Picture("grp/sti_bk0" + std::to_string(end) + ".bmp", 1280, 720, [end](int x, int y) {
        return Bgra{static_cast<uint8_t>(x / 6), static_cast<uint8_t>(y / 4),
                    static_cast<uint8_t>(end ? 200 : 90), 255};
      });
    e.game.Picture("grp/sti_cp.abm", 1664, 456, Chip);
    e.game.Picture("grp/eff101a.abm", 240, 240, [](int x, int y) {
      const int dx = x - 120, dy = y - 120;
      return dx * dx + dy * dy < 100 * 100 ? Bgra{255, 255, 255, 140} : Bgra{0, 0, 0, 0};
    });
    // The wipe's mask: 54 bytes of header, then a plane darkest on the left.
    std::vector<uint8_t> mask(54 + 1280 * 720);
    for (int y = 0; y < 720; ++y)
      for (int x = 0; x < 1280; ++x)
        mask[54 + static_cast<size_t>(y) * 1280 + x] = static_cast<uint8_t>(x * 255 / 1279);
    e.game.File("grp/k_dwn00.msk", mask);
    e.game.Script("START", std::string(lines) + "wait(100000)\r\n");
    EXPECT_TRUE(e.Start());
    e.app.options.frameLimit = 40000;
    e.Play(40);
  }
  ScreensServiceImpl& screens() { return static_cast<ScreensServiceImpl&>(*e.vom().screens); }
  CStigmaMode& screen() { return screens().StatusMode(); }
  int Open(int page, std::string_view input) {
    e.InputFromNow(input);
    return screens().RunStatusScreen(page);
  }
  void Watch(const std::function<void()>& look) {
    e.backend.window().SetFrameHook([this, look] {
      e.backend.player().NextFrame();
      if (screen().m_bRunning) look();
    });
  }
  bool Has(const char* name) { return e.vom().script->RootVariable(name) != nullptr; }
};

std::string Declare(const char* name, int value) {
  return std::string("var%") + name + "\r\n%" + name + "=" + std::to_string(value) + "\r\n";
}

TEST(StatusScreen, PageOneWithNothingChangedEndsAtOnceAndCreatesNothing) {
  StatusGame g(Declare("iTanwe_prm", 4) + Declare("iTanwe_prm_o", 0) + Declare("iIlsa_02", 4));
  bool shown = false;
  g.Watch([&] { shown = true; });
  // Page 1 computes the combined level from the heroines (4), which the
  // game's _prm_o does not hold: it shows.
  g.Open(1, "at 20 key Space\n");
  EXPECT_TRUE(shown);
  EXPECT_EQ(g.e.Int("iTanwe_prm_o"), 4) << "the level shown is written back";
  // Opened again, nothing has changed.
  shown = false;
  EXPECT_EQ(g.Open(1, ""), 0);
  EXPECT_FALSE(shown);
  EXPECT_EQ(g.screen().m_nResult, -1);
  for (const char* missing : {"iIlsa_prm", "iIlsa_prm_o", "iVerek_prm", "iMaren_prm_o"})
    EXPECT_FALSE(g.Has(missing)) << missing;
}

TEST(StatusScreen, PagesOneAndTwoSumAHeroinesVariablesOneToFive) {
  StatusGame g(Declare("iIlsa_00", 3) + Declare("iIlsa_01", 1) + Declare("iiLSA_03", 2) +
               Declare("iIlsa_prm", 0) + Declare("iMaren_05", 1));
  g.Open(2, "at 30 key Space\n");
  EXPECT_EQ(g.screen().GaugeAt(0).level, 3) << "01 + 03; 00 does not count; any case";
  EXPECT_EQ(g.screen().GaugeAt(1).level, 1);
  EXPECT_EQ(g.screen().GaugeAt(3).level, 4);
  EXPECT_EQ(g.e.Int("iIlsa_prm"), 3);
  g.Open(0, "at 30 key Space\n");
  EXPECT_EQ(g.screen().GaugeAt(0).level, 3) << "page 0 reads the written level";
}

// Level 6 of a heroine has no picture: her gauge shows the background.
TEST(StatusScreen, ALevelOutOfRangeShowsTheBackground) {
  StatusGame g(Declare("iIlsa_prm", 6) + Declare("iIlsa_prm_o", 6) + Declare("iMaren_prm", 2));
  std::vector<uint8_t> area;
  const CBuffer& d = *g.e.vom().Display().Display();
  g.Watch([&] {
    if (area.empty() && g.screen().Phase() == 1)
      area.assign(d.Row(420) + 110 * 4, d.Row(420) + 111 * 4);
  });
  g.Open(0, "at 60 key Space\n");
  ASSERT_EQ(area.size(), 4u);
  EXPECT_EQ(area[0], 110 / 6);
  EXPECT_EQ(area[1], 420 / 4);
  EXPECT_EQ(area[2], 90);
}

// Cancel closes at any stage; decide waits for the animations to end.
TEST(StatusScreen, CancelClosesDuringTheAnimationsDecideWaits) {
  const std::string levels = Declare("iIlsa_prm", 3) + Declare("iIlsa_prm_o", 1) +
                             Declare("iTanwe_prm", 5) + Declare("iTanwe_prm_o", 2);
  const ButtonRect& r = CStigmaMode::kReturn;
  const std::string onReturn = std::to_string(r.x + 40) + " " + std::to_string(r.y + 16);
  {
    StatusGame g(levels);
    int stageAtCancel = -1;
    g.Watch([&] { stageAtCancel = g.screen().Stage(); });
    g.Open(0, "at 20 move " + onReturn + "\nat 100 click " + onReturn + "\nat 400 key Space\n");
    // The click at frame 100 (about stage 3) did not close it.
    EXPECT_GT(stageAtCancel, 10) << "the click closed it before the end";
    EXPECT_LT(stageAtCancel, 160) << "the cancel closed it during the animations";
  }
  {
    StatusGame g(levels);
    int stageAtClose = -1;
    g.Watch([&] { stageAtClose = g.screen().Stage(); });
    g.Open(0, "at 20 move " + onReturn + "\nat 8000 click " + onReturn + "\n");
    EXPECT_EQ(stageAtClose, 161);
    EXPECT_EQ(g.screen().m_nResult, 0);
  }
}

// The combined gauge wiping to its new level, the finished game's gauge
// cross-fading in, and the page when both are done.
TEST(StatusScreen, MidWipeAndAtTheEndAsReviewed) {
  StatusGame g(Declare("iIlsa_prm", 2) + Declare("iIlsa_prm_o", 2) + Declare("iTanwe_prm", 9) +
               Declare("iTanwe_prm_o", 3) + Declare("iVerek_prm", 5) + Declare("iVerek_prm_o", 1) +
               Declare("iGameEnd", 1));
  const CBuffer& d = *g.e.vom().Display().Display();
  std::vector<uint8_t> wipe, end;
  g.Watch([&] {
    const int s = g.screen().Stage();
    if (wipe.empty() && s == 108)
      wipe.assign(d.pixels, d.pixels + static_cast<size_t>(d.pitch) * d.Height());
    if (end.empty() && s == 161)
      end.assign(d.pixels, d.pixels + static_cast<size_t>(d.pitch) * d.Height());
  });
  g.Open(0, "at 9000 key Space\n");
  ASSERT_FALSE(wipe.empty());
  ASSERT_FALSE(end.empty());
  EXPECT_TRUE(
      testkit::MatchesGolden({wipe.data(), 1280, 720, d.pitch}, "app/golden/status_mid_wipe.png"));
  EXPECT_TRUE(
      testkit::MatchesGolden({end.data(), 1280, 720, d.pitch}, "app/golden/status_end.png"));
}

}  // namespace
}  // namespace shiori::status_screen_test
