// What the player sees after a quick load in a still scene: once the
// half-second fade is over the message window is back with the saved text
// (and the choices), in the colour its reading deserves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "tests/scene/message_game.h"

namespace shiori::quick_load_screen_test {
namespace {

using message_testing::MessageGame;

std::vector<uint8_t> Picture(MessageGame& g) {
  const CBuffer& d = *g.vom->Display().Display();
  return {d.pixels, d.pixels + static_cast<size_t>(d.pitch) * d.Height()};
}

// Whether two screens are alike but for the click-wait icon, whose frame
// follows the clock (24 x 24 at most); otherwise where they differ.
std::string Difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int pitch) {
  int left = 1280, top = 720, right = -1, bottom = -1;
  for (int y = 0; y < 720; ++y)
    for (int x = 0; x < 1280; ++x) {
      const size_t at = static_cast<size_t>(y) * pitch + static_cast<size_t>(x) * 4;
      if (std::memcmp(&a[at], &b[at], 3) == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  if (right - left < 24 && bottom - top < 24) return "alike";
  return "(" + std::to_string(left) + "," + std::to_string(top) + ")-(" + std::to_string(right) +
         "," + std::to_string(bottom) + ")";
}

void QuickLoad(MessageGame& g) {
  g.e.backend.boxes().QueueAnswer(platform::kIdOk);
  ASSERT_EQ(g.vom->savedGames->QuickLoad(), 1) << ::testing::PrintToString(g.Boxes());
  g.Frames(700);  // past the half-second fade
}

// Saved at a text wait or a choice, moved on to another page, loaded: the
// screen is the saved one again, window, text and choices included. The
// pointer stays off the choices, so that none is highlighted, and read text
// keeps the text colour (the saved text was read on since).
TEST(QuickLoadScreen, TheWindowComesBackWithItsTextAndChoices) {
  struct Case {
    const char* name;
    const char* body;
    uint32_t wait;
  };
  const Case cases[] = {
      {"click wait", "[アキ]「一行目。」\r\nvar%a\r\n二つ目の文です。\r\nwait(100000)\r\n",
       kWaitTextClick},
      {"page wait", "一ページ目。\r\n\r\n次のページ。\r\nwait(100000)\r\n", kWaitPage},
      {"choice", "/一つ目/二つ目//\r\n選んだ後の文。\r\nwait(100000)\r\n", kWaitChoice},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MessageGame g(std::string("readal(0)\r\n") + c.body);
    ASSERT_TRUE(g.Waiting(c.wait));
    g.Frames(50);
    const std::vector<uint8_t> saved = Picture(g);
    const int pitch = g.vom->Display().Display()->pitch;
    ASSERT_EQ(g.vom->savedGames->QuickSave(), 1);
    g.Input("at 5 key Return\nat 60 move 1200 100\n");
    g.Play(80);
    g.Frames(200);
    ASSERT_NE(Difference(Picture(g), saved, pitch), "alike") << "the game moved on";
    QuickLoad(g);
    EXPECT_EQ(g.vom->Flags().waitState, c.wait);
    EXPECT_EQ(Difference(Picture(g), saved, pitch), "alike");
  }
}

// A text read before is drawn in the read colour when a load brings it back.
TEST(QuickLoadScreen, ARestoredTextKeepsItsReadColour) {
  MessageGame g("一行目。\r\nvar%a\r\n二行目の文です。\r\nwait(100000)\r\n");
  ASSERT_TRUE(g.Waiting(kWaitTextClick));
  ASSERT_FALSE(g.msg->State().textRead) << "the first reading";
  ASSERT_EQ(g.vom->savedGames->QuickSave(), 1);
  g.Click();
  ASSERT_TRUE(
      g.RunUntil([&] { return g.Int("a") == 0 && g.vom->Flags().waitState == kWaitTextClick; }));
  ASSERT_FALSE(g.msg->State().textRead) << "the second line is new";
  QuickLoad(g);
  EXPECT_TRUE(g.msg->State().textRead);
  // The read colour is a pale blue (red A0, green C8, blue FF); the text
  // colour here is white, and the window has no blue of that strength.
  const CBuffer& d = *g.vom->Display().Display();
  int readPixels = 0;
  for (int y = 380; y < 680; ++y)
    for (int x = 100; x < 1100; ++x) {
      const uint8_t* p = d.pixels + static_cast<size_t>(y) * d.pitch + static_cast<size_t>(x) * 4;
      if (p[0] > 200 && p[0] - p[2] > 50) ++readPixels;
    }
  EXPECT_GT(readPixels, 20);
}

}  // namespace
}  // namespace shiori::quick_load_screen_test