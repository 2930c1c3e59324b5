// Auto mode, skipping and read text in whole headless runs: the deadline
// that grows with the text, the wait for a voice, Ctrl passing read text and
// stopping at the first unread line, and the read-text colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/sound/sound_service.h"
#include "tests/scene/message_game.h"
#include "tests/support/golden_frame.h"

namespace shiori::auto_skip_test {
namespace {

using message_testing::MessageGame;

uint32_t Now(MessageGame& g) {
  return g.vom->App().Now();
}

// How long the text wait lasts with auto mode on (50 ms a character, a base
// of 1 s and a least of 2 s).
uint32_t AutoWait(MessageGame& g) {
  g.vom->persistence->Settings().autoMode = 1;
  g.vom->persistence->Settings().autoPerCharMs = 50;
  g.vom->persistence->Settings().autoBaseSeconds = 1;
  g.vom->persistence->Settings().autoMinSeconds = 2;
  EXPECT_TRUE(g.Waiting(kWaitTextClick));
  const uint32_t start = Now(g);
  EXPECT_TRUE(g.RunUntil([&] { return g.Int("after") == 0; }, 20000));
  return Now(g) - start;
}

TEST(AutoMode, TheWaitGrowsWithTheTextAboveTheLeast) {
  struct Case {
    const char* text;
    uint32_t ms;
  } cases[] = {
      {"一二三四五六七八九十", 2000},  // 10 × 50 + 1000 is below the least
      {"一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十", 3000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    MessageGame g(std::string(c.text) + "\r\nvar%after\r\n");
    // The text appears at once; the deadline counts from its start.
    EXPECT_NEAR(static_cast<double>(AutoWait(g)), c.ms, 6.0);
  }
}

// A voiced text advances at the later of its own time from its start (2 s)
// and a short pause after its voice (500 ms).
TEST(AutoMode, AVoicedTextAdvancesAtItsOwnTimeOrJustAfterTheVoice) {
  constexpr audio::PcmFormat kVoice{44100, 1};
  for (double seconds : {0.0, 0.3, 3.0}) {
    SCOPED_TRACE(seconds);
    MessageGame g(std::string(seconds > 0 ? "cvon(\"aa0001\")\r\n" : "") +
                  "一二三四五六七八九十\r\nvar%after\r\n");
    g.e.game.Tone("cv/aa0001.wav", kVoice, seconds + 0.01, 300, 0.3);
    g.vom->persistence->Settings().autoMode = 1;
    g.vom->persistence->Settings().autoPerCharMs = 50;
    g.vom->persistence->Settings().autoBaseSeconds = 1;
    g.vom->persistence->Settings().autoMinSeconds = 2;
    ASSERT_TRUE(g.Waiting(kWaitTextClick));
    const uint32_t start = Now(g);
    // Pumped frames, so that the voice's end reaches the engine.
    uint32_t voiceEnd = 0;
    bool spoke = false;
    for (int i = 0; i < 8000 && g.Int("after") != 0; ++i) {
      if (g.vom->sound->VoicePlaying()) {
        spoke = true;
      } else if (spoke && voiceEnd == 0) {
        voiceEnd = Now(g);  // the first frame without the voice
      }
      g.Play(1);
    }
    EXPECT_EQ(spoke, seconds > 0);
    const uint32_t expected = std::max(start + 2000, spoke ? voiceEnd + 500 : 0);
    EXPECT_NEAR(static_cast<double>(Now(g)), static_cast<double>(expected), 6.0)
        << "from the text's start " << Now(g) - start;
  }
}

// A loop shows one text twice; a branch taken only on the second pass has a
// key of its own. Ctrl goes down at the first showing of the text and stays
// down for 400 frames.
constexpr char kTwoPasses[] =
    "var%n,%seen\r\n"
    "^wh(%n<2)\r\n"
    "繰り返す文\r\n"
    "^if(%n==1)\r\n"
    "%seen=1\r\n"
    "初めての枝\r\n"
    "^endi\r\n"
    "%n+=1\r\n"
    "^endw\r\n"
    "最後の文\r\n"
    "var%end\r\n";

TEST(Skipping, CtrlPassesReadTextAndStopsAtTheFirstUnreadLine) {
  for (int readOnly : {1, 0}) {
    SCOPED_TRACE(readOnly ? "read text only" : "all text");
    MessageGame g(kTwoPasses);
    g.vom->persistence->Settings().skipReadOnly = readOnly;
    ASSERT_TRUE(g.Waiting(kWaitTextClick));
    const uint64_t at = g.e.backend.player().Frame() + 1;
    g.Input("at " + std::to_string(at) + " key-down Left Ctrl\nat " + std::to_string(at + 400) +
            " key-up Left Ctrl\n");
    // (The engine runs its frames inside the dispatch while Ctrl is held.)
    g.Play(420);
    EXPECT_EQ(g.Int("seen"), 1) << "the first pass went by without a click";
    EXPECT_EQ(g.Int("n"), readOnly ? 1 : 2);
    if (readOnly) {
      // The branch's text is new: skipping ends there and it waits.
      EXPECT_EQ(g.vom->Flags().waitState, kWaitTextClick);
      EXPECT_EQ(g.vom->Flags().skipState, 1);
      EXPECT_EQ(g.Int("end"), -99999);
    } else {
      EXPECT_EQ(g.Int("end"), 0);
    }
  }
}

TEST(Skipping, TheSkipButtonPassesTheWaitAndStopsAtUnreadText) {
  MessageGame g("一つ目\r\nvar%after\r\n二つ目\r\nvar%end\r\n");
  ASSERT_TRUE(g.Waiting(kWaitTextClick));
  g.msg->ToggleSkip();
  EXPECT_EQ(g.vom->Flags().skipState, 8);
  EXPECT_EQ(g.vom->Flags().waitState, 0u) << "the wait is passed at once";
  // The next text was never read: skipping ends there.
  ASSERT_TRUE(g.Waiting(kWaitTextClick));
  EXPECT_EQ(g.Int("after"), 0);
  EXPECT_EQ(g.vom->Flags().skipState, 1);
  EXPECT_EQ(g.Int("end"), -99999);
}

// Skipping through page ends clears each page at once, its text included:
// at the choice the window holds only its own page, and redrawing it (as an
// effect or the backlog's closing does) shows just that.
TEST(Skipping, SkippedPagesLeaveOnlyTheLastPageInTheWindow) {
  MessageGame g(
      "一ページ目の文。\r\n\r\n二ページ目の文。\r\n\r\n三ページ目の文。\r\n\r\n"
      "最後の文。\r\n/はい/いいえ//\r\n");
  g.vom->persistence->Settings().skipReadOnly = 0;
  ASSERT_TRUE(g.Waiting(kWaitPage));
  g.msg->ToggleSkip();
  ASSERT_TRUE(g.Waiting(kWaitChoice));
  EXPECT_EQ(g.msg->State().pendingText, platform::Utf8ToSjis("最後の文。\n"));
  CBuffer& display = *g.vom->Display().Display();
  const MessageWindow& w = g.Window();
  auto windowPixels = [&] {
    std::vector<uint8_t> bytes;
    for (int y = w.y; y < w.y + w.height; ++y)
      bytes.insert(bytes.end(), display.Row(y) + w.x * 4, display.Row(y) + (w.x + w.width) * 4);
    return bytes;
  };
  const auto shown = windowPixels();
  g.msg->RedrawWindowText();
  EXPECT_TRUE(windowPixels() == shown) << "the redraw shows more than the window's page";
}

TEST(Skipping, TheSkipButtonIsRefusedWhereItMustNotStart) {
  struct Case {
    const char* name;
    std::function<void(MessageGame&)> arrange;
  } cases[] = {
      {"not allowed", [](MessageGame& g) { g.vom->Flags().skipState = kSkipNotAllowed; }},
      {"windows hidden by the player", [](MessageGame& g) { g.msg->Cancel(); }},
      {"backlog open", [](MessageGame& g) { ASSERT_TRUE(g.msg->OpenBacklog(false)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MessageGame g("一つ目\r\nvar%after\r\n");
    ASSERT_TRUE(g.Waiting(kWaitTextClick));
    c.arrange(g);
    const int skip = g.vom->Flags().skipState;
    g.msg->ToggleSkip();
    EXPECT_EQ(g.vom->Flags().skipState, skip);
    g.Frames(50);
    EXPECT_EQ(g.Int("after"), -99999);
  }
}

// The second showing of a text is drawn in the read colour; with readal(0)
// it keeps the text colour.
TEST(ReadText, ARereadLineTakesTheReadColourUnlessColouringIsOff) {
  for (int colouring : {1, 0}) {
    SCOPED_TRACE(colouring);
    MessageGame g(std::string(colouring ? "" : "readal(0)\r\n") +
                  "var%n\r\n^wh(%n<2)\r\n[アキ]「また同じ道を歩いている。」\r\n%n+=1\r\n^endw\r\n");
    ASSERT_TRUE(g.Waiting(kWaitTextClick));
    EXPECT_FALSE(g.msg->State().textRead) << "first showing";
    g.Click();
    ASSERT_TRUE(
        g.RunUntil([&] { return g.Int("n") == 1 && g.vom->Flags().waitState == kWaitTextClick; }));
    EXPECT_EQ(g.msg->State().textRead, colouring == 1);
    if (colouring) {
      EXPECT_TRUE(testkit::MatchesGolden(g.e.Screen(), "scene/golden/read_text.png"));
    }
  }
}

}  // namespace
}  // namespace shiori::auto_skip_test