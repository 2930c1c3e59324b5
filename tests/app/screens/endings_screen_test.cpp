// The endings list in whole headless runs: which rows the globals unlock
// (an integer of the row's name, in any case, holding 1), the titles the
// game names, the page as reviewed, and any decide or cancel closing it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/screens/screens_service_impl.h"
#include "app/vom_base.h"
#include "platform/text_encoding.h"
#include "tests/support/engine_driver.h"
#include "tests/support/golden_frame.h"

namespace shiori::endings_screen_test {
namespace {

using scene_testing::Bgra;

std::string Utf8(const std::string& sjis) {
  return platform::SjisToUtf8(sjis);
}

struct EndingsGame {
  testkit::EngineDriver e;
  // `globals`: script lines run at start (the globals a play has left).
  explicit EndingsGame(std::string_view globals, bool names = true) {
    e.game.Picture("grp/endm_bk.bmp", 1280, 720, [](int x, int y) {
      return Bgra{static_cast<uint8_t>(200 - y / 8), static_cast<uint8_t>(210 - x / 16), 230, 255};
    });
    if (names)
      e.game.File("txt/endings.txt",
                  platform::Utf8ToSjis("アキ\r\nハル\r\nナツ\r\nフユ\r\nミナ\r\n"));
    e.game.Script("START", std::string(globals) + "wait(100000)\r\n");
    EXPECT_TRUE(e.Start());
    e.app.options.frameLimit = 40000;
    e.Play(20);
    e.vom().Trace().Enable(true);
  }
  ScreensServiceImpl& screens() { return static_cast<ScreensServiceImpl&>(*e.vom().screens); }
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    for (int r = 0; r < 5; ++r) rows.push_back(Utf8(screens().EndMode().RowText(r)));
    return rows;
  }
};

TEST(EndingsScreen, AnIntegerGlobalHoldingOneUnlocksItsRow) {
  struct Case {
    const char* what;
    const char* globals;
    std::vector<std::string> rows;
  };
  const std::string u = "　Unknown";
  const Case cases[] = {
      {"no globals", "", {u, u, u, u, u}},
      {"END03 = 1 in capitals", "global(%END03,1)\r\n", {u, u, " ナツエンド", u, u}},
      {"a string \"1\"", "global($end03,\"1\")\r\n", {u, u, u, u, u}},
      {"the integer 2", "global(%end01,2)\r\n", {u, u, u, u, u}},
      {"two endings",
       "global(%end01,1)\r\nglobal(%end05,1)\r\n",
       {" アキエンド", u, u, u, " ミナエンド"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EndingsGame g(c.globals);
    EXPECT_EQ(g.Rows(), c.rows);
  }
}

TEST(EndingsScreen, AGameWithoutNamesShowsTheEndingsNumber) {
  EndingsGame g("global(%end02,1)\r\n", false);
  EXPECT_EQ(g.Rows()[1], "　No.2");
}

// The page as reviewed; a click closes it, and so does Space.
TEST(EndingsScreen, ThePageAsReviewedClosesOnDecideOrCancel) {
  for (const char* close : {"click 600 600", "key Space"}) {
    SCOPED_TRACE(close);
    EndingsGame g("global(%end02,1)\r\n");
    const CBuffer& d = *g.e.vom().Display().Display();
    std::vector<uint8_t> page;
    int frames = 0;
    g.e.backend.window().SetFrameHook([&] {
      g.e.backend.player().NextFrame();
      if (++frames == 300 && g.screens().EndMode().m_bRunning)
        page.assign(d.pixels, d.pixels + static_cast<size_t>(d.pitch) * d.Height());
    });
    g.e.InputFromNow(std::string("at 350 move 600 600\nat 400 ") + close + "\n");
    g.e.vom().screens->Launch(6, 0);
    EXPECT_FALSE(g.screens().EndMode().m_bRunning);
    EXPECT_LT(frames, 1000) << "closed by the press";
    ASSERT_FALSE(page.empty());
    if (std::string(close).starts_with("click")) {
      EXPECT_TRUE(
          testkit::MatchesGolden({page.data(), 1280, 720, d.pitch}, "app/golden/endings_list.png"));
    }
    EXPECT_TRUE(g.e.Boxes().empty()) << ::testing::PrintToString(g.e.Boxes());
  }
}

}  // namespace
}  // namespace shiori::endings_screen_test
