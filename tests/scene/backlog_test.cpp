// The backlog: how recorded texts fall into pages, and in whole headless
// runs the voices that go with them, opening and closing back to the same
// wait, paging, the buttons and a voice replayed by a click.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/sound/sound_service.h"
#include "input/key_codes.h"
#include "platform/text_encoding.h"
#include "scene/backlog.h"
#include "tests/scene/message_game.h"
#include "tests/support/golden_frame.h"

namespace shiori::backlog_test {
namespace {

using message_testing::MessageGame;

// A backlog window of 20 lines of 10 characters: home (100, 40), lines 8 + 24
// apart, 24 wide.
Backlog MakeBacklog() {
  Backlog b;
  MessageWindow& w = b.window.layout;
  w.width = 1280;
  w.height = 720;
  w.homeX = 100;
  w.homeY = 40;
  w.cellHeight = 8;
  w.cellWidth = 24;
  w.charsPerLine = 10;
  return b;
}
constexpr Backlog::Metrics kMetrics{24, 0};

std::string Sjis(std::string_view utf8) {
  return platform::Utf8ToSjis(utf8);
}

TEST(BacklogPages, EntriesFillPagesByTheirLines) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, std::string>> texts;  // mode, UTF-8
    std::vector<int> tops;                           // of each entry
    size_t pages;
  };
  const std::string ten = "一二三四五六七八九十";
  const std::string one = "あ";
  std::vector<std::pair<int, std::string>> elevenShort(11, {1, one});
  const Case cases[] = {
      // Outside text mode 2 an entry takes its lines and two more, and sits
      // at the foot of them less one; a page of twenty lines is full past
      // nineteen: six one-line texts fill it, the seventh starts the next
      // page at the top.
      {"short texts", elevenShort, {72, 168, 264, 360, 456, 552, 40, 168, 264, 360, 456}, 2},
      // 25 characters take three lines; a speaker's name takes the first of
      // the two extra lines outside text mode 2, a line of its own in it.
      {"wrapped and spoken",
       {{1, ten + ten + "一二三四五"}, {1, "[アキ]" + one}, {1, one}},
       {72, 72 + 5 * 32, 72 + 8 * 32},
       1},
      {"spoken in mode 2", {{2, "[アキ]" + one}, {2, one}}, {40, 40 + 2 * 32}, 1},
      {"a mode change starts a page", {{1, one}, {2, one}, {2, one}}, {72, 40, 72}, 2},
      // In text mode 2 the window's page end ends the backlog page; in other
      // modes the backlog page goes on.
      {"page end of mode 2", {{2, one + "\\f"}, {2, one}}, {40, 40}, 2},
      {"page end of mode 1", {{1, one + "\\f"}, {1, one}}, {72, 168}, 1},
      // A character that may not begin a line stays on a full one.
      {"line-start rule", {{2, ten + "。"}, {2, one}}, {40, 72}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Backlog b = MakeBacklog();
    for (const auto& [mode, text] : c.texts) b.Record(Sjis(text), mode, kMetrics);
    ASSERT_EQ(b.Size(), c.tops.size());
    for (size_t i = 0; i < c.tops.size(); ++i) EXPECT_EQ(b.Entry(i).top, c.tops[i]) << i;
    EXPECT_EQ(b.PageCount(), c.pages);
    EXPECT_EQ(b.Entry(0).right - b.Entry(0).left, 240);
  }
}

TEST(BacklogPages, ThePendingVoiceGoesToTheNextEntryOnly) {
  Backlog b = MakeBacklog();
  b.pendingVoice = "aa0001";
  b.Record(Sjis("声のある文"), 1, kMetrics);
  b.Record(Sjis("声のない文"), 1, kMetrics);
  EXPECT_EQ(b.Entry(0).voice, "aa0001");
  EXPECT_EQ(b.Entry(1).voice, "");
}

TEST(BacklogPages, ALongPlayKeepsWholeRecentPages) {
  Backlog b = MakeBacklog();
  for (size_t i = 0; i < kBacklogEntriesMax + 25; ++i) b.Record(Sjis("あ"), 1, kMetrics);
  EXPECT_LE(b.Size(), kBacklogEntriesMax);
  EXPECT_GT(b.Size(), kBacklogEntriesMax - 10);
  // The oldest page left is whole: it starts at the top.
  EXPECT_EQ(b.Entry(0).top, 40);
  const auto [first, last] = b.PageEntries(0);
  EXPECT_EQ(first, 0u);
  EXPECT_EQ(last, 6u);
}

// ---- Whole runs. The backlog window covers the screen with a dark fill;
// its close button (three 60 x 30 frames) sits at (1180, 650).
constexpr char kBacklogSetup[] =
    "wbl(POS,0,0)\r\nwbl(SIZE,1280,720)\r\nwbl(TXT,100,40,8,24,0,40)\r\n"
    "wbl(ADD,0,0,1280,720,2105400,80)\r\nwbl(BTN,\"blclose\",BL_EXT,1180,650)\r\n";

void WriteCloseButton(MessageGame& g) {
  g.e.game.Picture("grp/blclose.abm", 60, 90, [](int x, int y) {
    const int frame = y / 30;
    if (x < 2 || y % 30 < 2 || x >= 58 || y % 30 >= 28)
      return scene_testing::Bgra{255, 255, 255, 255};
    return frame == 0 ? scene_testing::Bgra{90, 40, 40, 255}
                      : scene_testing::Bgra{40, 40, 200, 255};
  });
}

void WriteVoice(MessageGame& g, const char* name, double seconds) {
  constexpr audio::PcmFormat kVoice{44100, 1};
  g.e.game.Tone("cv/" + std::string(name) + ".wav", kVoice, seconds, 300, 0.3);
}

struct BacklogGame : MessageGame {
  explicit BacklogGame(std::string_view body)
      : MessageGame(std::string(kBacklogSetup) + std::string(body)) {
    WriteCloseButton(*this);
    vom->Trace().Enable(true);
  }
  std::vector<uint8_t> Screen() {
    CBuffer& d = *vom->Display().Display();
    return {d.pixels, d.pixels + static_cast<size_t>(d.pitch) * d.Height()};
  }
  bool Traced(const std::string& line) {
    for (const std::string& l : vom->Trace().Lines())
      if (l == line) return true;
    return false;
  }
};

// Seven one-line texts in a backlog window of ten lines 50 apart (cells 30
// high, font 20) make pages of three, three and one, and each page is drawn
// where its entries were laid: the first page's texts at y 100, 250, 400.
TEST(Backlog, PagesAreDrawnWhereTheirEntriesWereLaid) {
  MessageGame g(
      "wbl(POS,0,0)\r\nwbl(SIZE,1280,600)\r\nwbl(TXT,100,50,30,24,0,20)\r\n"
      "fnt(20,16777215,0,0)\r\n■\r\n");
  ASSERT_TRUE(g.Waiting(kWaitTextClick));
  for (int i = 0; i < 6; ++i) g.msg->RecordBacklogText(Sjis("■"));
  Backlog& b = g.msg->History();
  ASSERT_EQ(b.PageCount(), 3u);
  EXPECT_EQ(b.PageEntries(0), std::make_pair(size_t{0}, size_t{3}));
  EXPECT_EQ(b.PageEntries(1), std::make_pair(size_t{3}, size_t{6}));
  g.msg->SkipAndBacklogKeys(KEY_HOME);
  ASSERT_TRUE(b.open);
  ASSERT_EQ(b.page, 0u);
  // Where runs of rows with the text's cyan begin, left of x 160.
  const CBuffer& display = *g.vom->Display().Display();
  std::vector<int> starts;
  bool before = false;
  for (int y = 0; y < 600; ++y) {
    bool ink = false;
    for (int x = 90; x < 160 && !ink; ++x) {
      const uint8_t* p = display.Row(y) + x * 4;
      ink = p[0] > 128 && p[1] > 128 && p[2] < 64;
    }
    if (ink && !before) starts.push_back(y);
    before = ink;
  }
  const int tops[] = {100, 250, 400};
  ASSERT_EQ(starts.size(), std::size(tops));
  for (size_t i = 0; i < starts.size(); ++i) {
    EXPECT_GE(starts[i], tops[i]) << i;
    EXPECT_LT(starts[i], tops[i] + 6) << i;
  }
}

TEST(Backlog, OnlyTheVoicedTextCarriesItsVoiceAndAClickReplaysIt) {
  BacklogGame g(
      "cvon(\"aa0001\")\r\n[アキ]「声のある文。」\r\nvar%next\r\n声のない文。\r\nvar%end\r\n");
  WriteVoice(g, "aa0001", 0.4);
  ASSERT_TRUE(g.Waiting(kWaitTextClick));
  g.Click();
  ASSERT_TRUE(g.Waiting(kWaitTextClick));
  ASSERT_EQ(g.msg->History().Size(), 2u);
  EXPECT_EQ(g.msg->History().Entry(0).voice, "aa0001");
  EXPECT_EQ(g.msg->History().Entry(1).voice, "");
  for (int i = 0; i < 3000 && g.vom->sound->VoicePlaying(); ++i) g.Play(1);
  ASSERT_FALSE(g.vom->sound->VoicePlaying());
  g.msg->Wheel(120);
  ASSERT_TRUE(g.msg->History().open);
  g.Frames(40);
  CBuffer& display = *g.vom->Display().Display();
  EXPECT_TRUE(testkit::MatchesGolden(g.e.Screen(), "scene/golden/backlog_page.png"));
  // The voiced entry under the pointer turns yellow.
  auto yellowIn = [&](int top, int bottom) {
    for (int y = top; y < bottom; ++y)
      for (int x = 100; x < 400; ++x) {
        const uint8_t* p = display.pixels + static_cast<size_t>(y) * display.pitch + x * 4;
        if (p[0] < 60 && p[1] > 230 && p[2] > 230) return true;
      }
    return false;
  };
  // The voiced entry: a line from the top, its speaker's line and its text.
  EXPECT_FALSE(yellowIn(72, 136));
  g.vom->FrameLoop().mouseX = 200;
  g.vom->FrameLoop().mouseY = 90;
  g.msg->BacklogPointerMoved();
  EXPECT_EQ(g.msg->History().hoveredEntry, 0);
  EXPECT_TRUE(yellowIn(72, 136));
  // A click on the voiced entry (its speaker's line) plays the voice again;
  // one on the other entry does not.
  g.vom->FrameLoop().mouseX = 300;
  g.vom->FrameLoop().mouseY = 200 + 10;
  g.msg->BacklogClick();
  EXPECT_FALSE(g.vom->sound->VoicePlaying());
  g.vom->FrameLoop().mouseY = 72 + 10;
  g.msg->BacklogClick();
  EXPECT_TRUE(g.Traced("backlog: voice aa0001"));
  EXPECT_TRUE(g.vom->sound->VoicePlaying());
  // Closing stops it.
  g.msg->Cancel();
  EXPECT_FALSE(g.msg->History().open);
  EXPECT_FALSE(g.vom->sound->VoicePlaying());
}

TEST(Backlog, ClosingReturnsToTheSameWaitWithTheSameScreen) {
  struct Case {
    const char* name;
    const char* body;
    uint32_t wait;
  } cases[] = {
      {"text", "[アキ]「待っている文。」\r\nvar%end\r\n", kWaitTextClick},
      {"page", "一ページ目。\r\n\r\nvar%end\r\n", kWaitPage},
      {"choice", "どうする？\r\n/行く/戻る//\r\nvar%end\r\n", kWaitChoice},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BacklogGame g(c.body);
    if (c.wait == kWaitChoice) {
      ASSERT_TRUE(g.Waiting(kWaitTextClick));
      g.Click();
    }
    ASSERT_TRUE(g.Waiting(c.wait));
    g.Frames(200);
    if (c.wait == kWaitChoice) {
      // The player's pointer wanders off before opening.
      g.Input("at " + std::to_string(g.e.backend.player().Frame() + 1) + " move 20 20\n");
      g.Play(5);
    }
    const std::vector<uint8_t> before = g.Screen();
    g.msg->Wheel(120);
    ASSERT_TRUE(g.msg->History().open);
    EXPECT_EQ(g.vom->Flags().waitState, kWaitBacklog);
    EXPECT_NE(g.Screen(), before);
    // The newest page is on view: a wheel-down closes.
    g.msg->Wheel(-120);
    EXPECT_FALSE(g.msg->History().open);
    EXPECT_EQ(g.vom->Flags().waitState, c.wait);
    EXPECT_EQ(g.Window().visibility, kWindowShown);
    if (c.wait != kWaitChoice) {
      // A whole cycle of the wait icon later, it shows the same frame again.
      g.Frames(198);
      EXPECT_TRUE(g.Screen() == before) << "the same text on the same window";
    } else {
      g.Play(30);
      const ChoiceSlot& first = g.msg->State().choices[0];
      EXPECT_EQ(g.vom->FrameLoop().mouseX, g.Window().x + first.x + 4);
      EXPECT_EQ(g.vom->FrameLoop().mouseY, g.Window().y + first.y + first.height - 5);
    }
    EXPECT_EQ(g.Int("end"), -99999);
  }
}

TEST(Backlog, OpensOnlyWithSomethingToShowAndOnlyInTextAndChoiceWaits) {
  {
    BacklogGame g("一つ目。\r\nclrbacklog\r\n/はい/いいえ//\r\n");
    ASSERT_TRUE(g.Waiting(kWaitTextClick));
    g.Click();
    ASSERT_TRUE(g.Waiting(kWaitChoice));
    EXPECT_TRUE(g.msg->History().Empty());
    g.msg->Wheel(120);
    EXPECT_FALSE(g.msg->History().open) << "cleared: nothing to show";
  }
  {
    BacklogGame g("一つ目。\r\nwait(5000)\r\n");
    ASSERT_TRUE(g.Waiting(kWaitTextClick));
    g.Click();
    ASSERT_TRUE(g.Waiting(2));
    g.msg->Wheel(120);
    EXPECT_FALSE(g.msg->History().open) << "a timed wait";
  }
}

TEST(Backlog, TheChosenLineFollowsTheQuestion) {
  BacklogGame g("[アキ]「どうする？」\r\n/行く/戻る//\r\nvar%end\r\n");
  ASSERT_TRUE(g.Waiting(kWaitTextClick));
  g.Click();
  ASSERT_TRUE(g.Waiting(kWaitChoice));
  g.Play(30);  // the pointer glides onto the first choice
  g.Click();
  ASSERT_TRUE(g.RunUntil([&] { return g.Int("end") == 0; }));
  ASSERT_EQ(g.msg->History().Size(), 2u);
  EXPECT_EQ(g.msg->History().Entry(0).text, Sjis("[アキ]「どうする？」"));
  EXPECT_EQ(g.msg->History().Entry(1).text, Sjis("行く"));
}

TEST(Backlog, PagesTurnByWheelKeysAndButtons) {
  // The text on show and 13 more recorded: pages of six, six and two.
  BacklogGame g("あ\r\n");
  ASSERT_TRUE(g.Waiting(kWaitTextClick));
  for (int i = 0; i < 13; ++i) g.msg->RecordBacklogText(Sjis("い"));
  ASSERT_EQ(g.msg->History().PageCount(), 3u);
  struct Step {
    std::function<void()> act;
    bool open;
    size_t page;
  } steps[] = {
      {[&] { g.msg->SkipAndBacklogKeys(KEY_PAGEUP); }, true, 2},
      {[&] { g.msg->Wheel(120); }, true, 1},
      {[&] { g.msg->Wheel(120); }, true, 0},
      {[&] { g.msg->Wheel(120); }, true, 0},  // the oldest stays
      {[&] { g.msg->SkipAndBacklogKeys(KEY_END); }, true, 2},
      {[&] { g.msg->SkipAndBacklogKeys(KEY_HOME); }, true, 0},
      {[&] { g.msg->SkipAndBacklogKeys(KEY_PAGEDOWN); }, true, 1},
      // The close button: inside its width, within the first third.
      {[&] {
         g.vom->FrameLoop().mouseX = 1181;
         g.vom->FrameLoop().mouseY = 650;
         g.msg->BacklogClick();
       },
       false, 0},
      {[&] { g.msg->SkipAndBacklogKeys(KEY_HOME); }, true, 0},
      {[&] {
         g.vom->FrameLoop().mouseX = 1180;  // on its left edge: not the button
         g.msg->BacklogClick();
       },
       true, 0},
      {[&] { g.msg->Cancel(); }, false, 0},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    steps[i].act();
    EXPECT_EQ(g.msg->History().open, steps[i].open);
    if (steps[i].open) {
      EXPECT_EQ(g.msg->History().page, steps[i].page);
    }
  }
  EXPECT_EQ(g.vom->Flags().waitState, kWaitTextClick);
}

}  // namespace
}  // namespace shiori::backlog_test