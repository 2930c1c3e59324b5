#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/script/script_service.h"
#include "gfx/blit.h"
#include "platform/headless/input_script.h"
#include "scene/message_draw.h"
#include "tests/scene/message_game.h"
#include "tests/support/golden_frame.h"

namespace shiori::message_window_test {
namespace {

using message_testing::MessageGame;

std::string Kanji(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "漢";
  return s;
}

// Where the window's text goes on after a text: the line-breaking rules.
TEST(MessageText, LinesFollowTheBreakingRules) {
  struct Case {
    const char* what;
    std::string text;
    int line;  // the window's line once the text has ended
  };
  const Case cases[] = {
      {"a short text: the next one starts a line down", "あいう", 1},
      {"a full line then \\n: one line down, not two", Kanji(20) + "\\n", 1},
      {"the full stop as 21st character stays on the full line", Kanji(20) + "。", 1},
      {"a 21st kanji wraps", Kanji(21), 2},
      {"a speaker puts the text on the second line", "[アキ]あいう", 2},
      {"a page wraps to its top", Kanji(20) + "\\n\\n\\nあ", 0},
  };
  for (const Case& c : cases) {
    MessageGame game(c.text + "\r\nvar%after\r\n");
    ASSERT_TRUE(game.Waiting(kWaitTextClick)) << c.what;
    EXPECT_EQ(game.Window().line, c.line) << c.what;
    EXPECT_EQ(game.Window().column, 0) << c.what;
    EXPECT_TRUE(game.Boxes().empty()) << c.what << ": " << game.Boxes()[0];
  }
}

TEST(MessageText, SpeedThreeShowsTheWholeTextInOneTickThenWaits) {
  MessageGame game("あいうえおかきくけこ\r\n", 3);
  ASSERT_TRUE(game.Waiting(kWaitTextClick));
  EXPECT_EQ(game.vom->FrameCounts().typingTicks, 1u);
  EXPECT_EQ(game.Window().line, 1);
}

TEST(MessageText, AClickCompletesTheTypingAndTheNextEndsTheWait) {
  // Speed 0 types a character every 90 ms.
  MessageGame game("あいうえおかきくけこ\r\nvar%after\r\n%after=1\r\n", 0);
  ASSERT_TRUE(game.RunUntil([&] { return game.msg->State().cursor >= 4; }));
  EXPECT_EQ(game.vom->Flags().waitState, kWaitTyping);
  game.Click();
  game.Frames(4);
  EXPECT_EQ(game.vom->Flags().waitState, kWaitTextClick);
  EXPECT_EQ(game.msg->State().cursor, game.msg->State().workText.size());
  game.Frames(500);
  EXPECT_EQ(game.Int("after"), -99999) << "the script went on without a click";
  game.Click();
  game.Frames(4);
  EXPECT_EQ(game.Int("after"), 1);
}

TEST(MessageText, PageEndWaitsThenClearsThePage) {
  MessageGame game("あいう\r\n\r\nかきく\r\n");
  ASSERT_TRUE(game.Waiting(kWaitPage));
  EXPECT_NE(game.msg->State().pendingText.find("\x82\xA0"), std::string::npos);
  game.Click();
  EXPECT_TRUE(game.msg->State().pendingText.empty());
  EXPECT_EQ(game.Window().line, 0);
  ASSERT_TRUE(game.Waiting(kWaitTextClick));
  EXPECT_EQ(game.Window().line, 1) << "the next text starts on the cleared page";
}

// The click that clears a page ends its text: a timed wait after it runs
// by the clock, rather than turning into a click wait of the ended text.
TEST(MessageText, AWaitAfterAPageEndRunsByTheClock) {
  MessageGame game("あいう\r\n\r\nwait(500)\r\nvar%after\r\n", 1);
  ASSERT_TRUE(game.Waiting(kWaitPage));
  game.Click();
  EXPECT_TRUE(game.RunUntil([&] { return game.Int("after") != -99999; }, 700))
      << "waitState " << game.vom->Flags().waitState;
}

// A click at a wait inside a text (\p) types the rest of the text before
// the script moves on; the whole text stays pending until its page clears.
TEST(MessageText, TheRestOfATextTypesAfterAClickWaitInsideIt) {
  MessageGame game("あい\\pうえ\r\nvar%after\r\n", 1);
  ASSERT_TRUE(game.Waiting(kWaitTextClick));
  game.Click();
  ASSERT_TRUE(game.RunUntil([&] {
    return game.vom->Flags().waitState == kWaitTextClick &&
           game.msg->State().pendingText.find(platform::Utf8ToSjis("うえ")) != std::string::npos;
  }));
  EXPECT_EQ(game.Int("after"), -99999) << "the script waits for the end of the text";
  EXPECT_EQ(game.msg->State().pendingText, platform::Utf8ToSjis("あい\\pうえ\n"));
  game.Click();
  EXPECT_TRUE(game.RunUntil([&] { return game.Int("after") != -99999; }, 100));
}

// A text that ends with \p: the click at \p lets the text reach its end,
// which waits for a click of its own; then the script runs on, and a timed
// wait after it runs by the clock.
TEST(MessageText, ATextEndingInAClickWaitWaitsForASecondClick) {
  MessageGame game("一\\p\r\nvar%a,%b\r\n%a=1\r\nwait(100)\r\n%b=1\r\n", 1);
  ASSERT_TRUE(game.Waiting(kWaitTextClick));
  game.Click();
  game.Frames(300);
  EXPECT_EQ(game.Int("a"), -99999) << "one click ran the script on";
  EXPECT_EQ(game.vom->Flags().waitState, kWaitTextClick);
  game.Click();
  EXPECT_TRUE(game.RunUntil([&] { return game.Int("b") == 1; }, 400))
      << "waitState " << game.vom->Flags().waitState;
}

// Snow keeps redrawing the scene and the window over it; the click-wait
// icon is drawn again on each of those ticks, so it never blinks off.
TEST(MessageText, TheWaitIconStaysOverAMovingScene) {
  MessageGame game("fall(1)\r\nあ\r\nvar%after\r\n");
  ASSERT_TRUE(game.Waiting(kWaitTextClick));
  const MessageWindow& w = game.Window();
  const CBuffer& display = *game.vom->Display().Display();
  // The middle of the icon's diamond, in every one of its frames (blended
  // a step darker at most).
  const int x = w.x + w.clickIconX + 12, y = w.y + w.clickIconY + 12;
  game.Frames(40);  // its first tick
  int missing = 0;
  for (int i = 0; i < 400; ++i) {
    game.Frames(1);
    const uint8_t* p = display.Row(y) + x * 4;
    missing += std::abs(p[0] - 120) > 2 || std::abs(p[1] - 220) > 2 || std::abs(p[2] - 255) > 2;
  }
  EXPECT_EQ(missing, 0) << "frames of 400 without the icon";
}

TEST(MessageText, SelectingAWindowHandsItTheVisibility) {
  MessageGame game("wnd(2,NUM)\r\nwnd(-1,TXT,30,60,32,26,4,20)\r\nあ\r\n>1\r\nvar%after\r\n");
  ASSERT_TRUE(game.Waiting(kWaitTextClick));
  EXPECT_EQ(game.Window(0).visibility, kWindowShown);
  game.Click();
  ASSERT_TRUE(game.RunUntil([&] { return game.msg->State().currentWindow == 1; }));
  EXPECT_EQ(game.Window(1).visibility, kWindowShown);
}

TEST(MessageText, CancelHidesAndShowsTheWindowsInTextAndChoiceWaits) {
  MessageGame game("あ\r\n");
  ASSERT_TRUE(game.Waiting(kWaitTextClick));
  for (uint32_t wait : {kWaitTextClick, kWaitPage, kWaitChoice}) {
    game.vom->Flags().waitState = wait;
    game.msg->Cancel();
    EXPECT_EQ(game.Window().visibility, kWindowHidden) << wait;
    EXPECT_FALSE(game.msg->AnyWindowShown()) << wait;
    game.msg->Cancel();
    EXPECT_EQ(game.Window().visibility, kWindowShown) << wait;
  }
  // Other waits leave the windows alone.
  game.vom->Flags().waitState = kWaitPause;
  game.msg->Cancel();
  EXPECT_EQ(game.Window().visibility, kWindowShown);
}

TEST(MessageText, WndonOnAShownWindowDoesNothingAndTheAdvanceKeyEndsAFade) {
  {
    // A minute's fade in, with the advance key held: it ends at its first look.
    MessageGame fading("wndon(60000)\r\nvar%a\r\n%a=1\r\n");
    fading.Input("at 1 key-down Return\n");
    const uint32_t start = fading.e.app.Now();
    ASSERT_TRUE(fading.RunUntil([&] { return fading.Int("a") == 1; }, 200));
    EXPECT_LT(fading.e.app.Now() - start, 1000u) << "the fade ran its whole minute";
    EXPECT_EQ(fading.Window().visibility, kWindowShown);
    EXPECT_EQ(fading.vom->Flags().waitState, 0u);
  }
  // On a window already shown, no key: nothing happens, at once. (One engine
  // at a time: the headless instance lock holds within the process.)
  MessageGame shown("あ\r\nwndon(60000)\r\nvar%a\r\n%a=1\r\n");
  ASSERT_TRUE(shown.Waiting(kWaitTextClick));
  shown.Click();
  const uint32_t start = shown.e.app.Now();
  ASSERT_TRUE(shown.RunUntil([&] { return shown.Int("a") == 1; }, 200));
  EXPECT_LT(shown.e.app.Now() - start, 1000u) << "a shown window faded in again";
}

// A window faded in by wndon ends on the picture a text shows it with: its
// fill laid over the scene at the window opacity (70: 178 of 255).
TEST(MessageText, WndonEndsOnTheWindowATextShows) {
  const std::string setup =
      "::START\r\nvar%skipped\r\nmode(1)\r\nwnd(1,NUM)\r\nwnd(0,POS,100,380)\r\n"
      "wnd(0,SIZE,1000,300)\r\nwnd(0,TXT,30,60,32,26,4,20)\r\n"
      "wnd(0,ADD,0,0,1000,300,16711680)\r\nfill(200,0,0)\r\nud(OL_CUTIN)\r\n";
  for (const char* show : {"wndon(100)", "あ"}) {
    MessageGame game(std::string(show) + "\r\nvar%a\r\n%a=1\r\n", 3, setup);
    game.vom->persistence->Settings().windowOpacity = 70;
    ASSERT_TRUE(game.RunUntil([&] {
      return game.Int("a") == 1 || game.vom->Flags().waitState == kWaitTextClick;
    })) << show;
    const uint8_t* p = game.vom->Display().Display()->Row(600) + 1000 * 4;
    EXPECT_EQ(p[2], 177) << show;
    EXPECT_EQ(p[1], 0) << show;
    EXPECT_EQ(p[0], 60) << show;
  }
}

TEST(MessageText, MistakesShowTheirMessageAndNeverStopTheGame) {
  struct Case {
    const char* what;
    std::string setup;
    std::string body;
    const char* box;
  };
  const Case cases[] = {
      {"text without a window", "::START\r\nvar%skipped\r\nmode(1)\r\n",
       "あいう\r\nvar%after\r\n%after=1\r\n",
       "テキストを表示するカレントウィンドウが設定されていません。"},
      {"a voice before cv", message_testing::kWindowSetup,
       "あ\\cvoice01い\r\nvar%after\r\n%after=1\r\n", "cvコマンドが未使用です。"},
      {"no window for wndon", "::START\r\nvar%skipped\r\nmode(1)\r\n",
       "wndon(10)\r\nvar%after\r\n%after=1\r\n", "カレントウィンドウが指定されていません。"},
      {"wnd 0", "::START\r\nvar%skipped\r\n", "wnd(0,NUM)\r\nvar%after\r\n%after=1\r\n",
       "wnd 数指定に 0 以下は渡せません。"},
      {"wnd above the 256 windows", "::START\r\nvar%skipped\r\n",
       "wnd(300,NUM)\r\nvar%after\r\n%after=1\r\n", "wnd 数指定に 256 を超える数は渡せません。"},
      {"a window beyond the last", message_testing::kWindowSetup,
       ">1\r\nあいう\r\nvar%after\r\n%after=1\r\n",
       "テキストを表示するカレントウィンドウが設定されていません。"},
      // Once per font request, however many characters it draws.
      {"a font above 64", message_testing::kWindowSetup,
       "fnt(80,16777215,0,0)\r\nあいうえお\r\nvar%after\r\n%after=1\r\n",
       "設定するフォントのポイント数が文字描画バッファのサイズ以上のポイント数です。"},
  };
  for (const Case& c : cases) {
    MessageGame game(c.body, 3, c.setup);
    game.RunUntil(
        [&] { return game.vom->Flags().waitState == kWaitTextClick || game.Int("after") == 1; });
    if (game.vom->Flags().waitState == kWaitTextClick) game.Click();
    ASSERT_TRUE(game.RunUntil([&] { return game.Int("after") == 1; })) << c.what;
    const auto boxes = game.Boxes();
    ASSERT_EQ(boxes.size(), 1u) << c.what;
    EXPECT_NE(boxes[0].find(c.box), std::string::npos) << c.what << ": " << boxes[0];
  }
}

TEST(MessageDraw, OutlineRingsDrawSixteenCopiesOrElevenForTheBar) {
  MessageGame game("");
  MessageContext ctx = game.msg->Context();
  game.msg->State().outline = 2u << 24 | 0x333333;
  struct Case {
    uint32_t code;
    uint64_t draws;
  };
  for (const Case c : {Case{0x82A0, 17}, Case{0x815C, 11}}) {
    const uint64_t before = game.msg->State().characterDraws;
    DrawCharacter(ctx, c.code, 100, 100);
    EXPECT_EQ(game.msg->State().characterDraws - before, c.draws) << std::hex << c.code;
  }
}

// `fnt` takes its text and outline colours red in the low byte: a block
// character is the text colour inside and the outline colour at its edge.
TEST(MessageDraw, FntColoursHaveRedInTheLowByte) {
  struct Case {
    const char* fnt;
    bool redText;  // else blue text in a red outline
  };
  for (const Case c :
       {Case{"fnt(20,255,1,16711680)", true}, Case{"fnt(20,16711680,1,255)", false}}) {
    MessageGame game(std::string(c.fnt) + "\r\n■\r\n");
    ASSERT_TRUE(game.Waiting(kWaitTextClick)) << c.fnt;
    const CBuffer& display = *game.vom->Display().Display();
    // The text starts at the window (100, 380) plus its home (30, 60).
    const uint8_t* row = display.Row(380 + 60 + 10);
    const uint8_t* background = row + 110 * 4;
    int edge = 110;
    while (edge < 160 && std::equal(row + edge * 4, row + edge * 4 + 3, background)) ++edge;
    const uint8_t* outline = row + edge * 4;
    const uint8_t* inside = row + (130 + 10) * 4;
    auto redOverBlue = [](const uint8_t* p) { return p[2] > p[0]; };
    EXPECT_EQ(redOverBlue(inside), c.redText) << c.fnt;
    EXPECT_EQ(redOverBlue(outline), !c.redText) << c.fnt << " at x " << edge;
    EXPECT_GT(std::max(inside[0], inside[2]), 200) << c.fnt;
  }
}

TEST(MessageDraw, TextModeTwoDrawsNoNamePlate) {
  MessageGame game("");
  game.msg->LoadCells();
  ASSERT_TRUE(game.msg->NamePlate().Shown());
  game.msg->State().windows.resize(1);
  MessageWindow& w = game.Window();
  w.x = 100;
  w.y = 100;
  w.width = 600;
  w.height = 200;
  for (int mode : {0, 2}) {
    game.vom->Flags().textMode = mode;
    MessageContext ctx = game.msg->Context();
    CBuffer& display = ctx.Display();
    FillColour(display, 0, 0, 1280, 720, 0);
    DrawWindow(ctx, *ctx.scene.screens.scene, w, display);
    // Inside the plate at (w.x + 182, w.y + 15): its border colour or the scene.
    const uint8_t* p = display.Row(w.y + 15 + 1) + (w.x + 182 + 1) * 4;
    EXPECT_EQ(p[0] != 0 || p[1] != 0 || p[2] != 0, mode == 0) << "mode " << mode;
  }
}

// A window's fill is part of the window wherever it is drawn: laid at the
// window opacity over the scene, and only inside its rectangle.
TEST(MessageDraw, TheFillIsDrawnWithTheWindow) {
  MessageGame game("");
  game.msg->State().windows.resize(1);
  MessageWindow& w = game.Window();
  w.x = 100;
  w.y = 100;
  w.width = 600;
  w.height = 200;
  w.hasFill = true;
  w.fillX = 50;
  w.fillY = 20;
  w.fillWidth = 400;
  w.fillHeight = 100;
  w.fillRed = 200;
  w.fillGreen = 100;
  w.fillBlue = 0;
  game.vom->persistence->Settings().windowOpacity = 50;  // 127 of 255
  MessageContext ctx = game.msg->Context();
  CBuffer& display = ctx.Display();
  FillColour(*ctx.scene.screens.scene, 0, 0, 1280, 720, 0);
  DrawWindow(ctx, *ctx.scene.screens.scene, w, display);
  const uint8_t* inside = display.Row(w.y + 60) + (w.x + 300) * 4;
  EXPECT_NEAR(inside[2], 200 * 127 / 255, 1) << "red at opacity 127";
  EXPECT_NEAR(inside[1], 100 * 127 / 255, 1);
  EXPECT_EQ(inside[0], 0);
  const uint8_t* outside = display.Row(w.y + 150) + (w.x + 300) * 4;
  EXPECT_EQ(outside[0] | outside[1] | outside[2], 0) << "below the fill rectangle";
}

// Without namecell1.bmp and without a plate picture nothing is restored at
// the plate's place: a filled window shows its fill there, not the scene.
TEST(MessageDraw, NoPlatePictureLeavesNoHoleInTheFill) {
  MessageGame game("");
  game.msg->FreeCells();
  game.msg->State().windows.resize(1);
  MessageWindow& w = game.Window();
  w.x = 100;
  w.y = 100;
  w.width = 600;
  w.height = 200;
  w.hasFill = true;
  w.fillWidth = 600;
  w.fillHeight = 200;
  w.fillRed = 255;
  game.vom->persistence->Settings().windowOpacity = 100;
  MessageContext ctx = game.msg->Context();
  CBuffer& display = ctx.Display();
  FillColour(*ctx.scene.screens.scene, 0, 0, 1280, 720, 0);
  DrawWindow(ctx, *ctx.scene.screens.scene, w, display);
  const uint8_t fill = display.Row(w.y + 10)[(w.x + 10) * 4 + 2];
  EXPECT_GT(fill, 250);
  EXPECT_EQ(display.Row(w.y + 15 + 10)[(w.x + 182 + 10) * 4 + 2], fill) << "at the plate's place";
}

// A window and its fill placed partly off the screen: the fill is drawn
// where it meets the screen and nowhere else (no write outside the picture).
TEST(MessageDraw, AFillPartlyOffTheScreenIsClipped) {
  MessageGame game("");
  game.msg->State().windows.resize(1);
  MessageWindow& w = game.Window();
  w.x = -200;
  w.y = -20;
  w.width = 600;
  w.height = 200;
  w.hasFill = true;
  w.fillX = -50;
  w.fillY = 0;
  w.fillWidth = 400;
  w.fillHeight = 300;
  w.fillRed = 255;
  MessageContext ctx = game.msg->Context();
  CBuffer& display = ctx.Display();
  FillColour(*ctx.scene.screens.scene, 0, 0, 1280, 720, 0);
  DrawWindow(ctx, *ctx.scene.screens.scene, w, display);
  // Row 100 lies below the name plate (at y + 15, 44 rows high).
  EXPECT_GT(display.Row(100)[10 * 4 + 2], 0) << "inside the fill, on the screen";
  EXPECT_EQ(display.Row(100)[(150 + 1) * 4 + 2], 0) << "right of the fill";
}

// Redrawing the window (after an effect, say) shows exactly what typing
// drew: the same layout, speaker and line breaks included.
TEST(MessageDraw, ARedrawShowsWhatWasTyped) {
  std::string setup = message_testing::kWindowSetup;
  setup.erase(setup.find("wnd(0,PP"), std::string("wnd(0,PP,\"icon\")\r\n").size());
  for (int antiAliased : {1, 0}) {
    MessageGame game("[アキ]「こんにちは。今日はいい天気ですね。\\n二行目です。」\r\nvar%x\r\n" +
                         Kanji(23) + "\r\n",
                     3, setup);
    game.vom->persistence->Settings().antiAliasedText = antiAliased;
    ASSERT_TRUE(game.Waiting(kWaitTextClick));
    game.Click();
    ASSERT_TRUE(game.Waiting(kWaitTextClick));
    CBuffer& display = *game.vom->Display().Display();
    const MessageWindow& w = game.Window();
    auto windowPixels = [&] {
      std::vector<uint8_t> bytes;
      for (int y = w.y; y < w.y + w.height; ++y)
        bytes.insert(bytes.end(), display.Row(y) + w.x * 4, display.Row(y) + (w.x + w.width) * 4);
      return bytes;
    };
    const auto typed = windowPixels();
    const int line = w.line;
    game.msg->RedrawWindowText();
    EXPECT_EQ(game.Window().line, line) << antiAliased;
    EXPECT_TRUE(windowPixels() == typed) << "anti-aliased " << antiAliased;
  }
}

// Reviewed pictures of a window: mid-typing, waiting with its icon, the
// next text after a click, and the page after a page end.
TEST(MessageGolden, AWindowThroughATextAndAPage) {
  MessageGame game(
      "[アキ]「こんにちは。今日はいい天気ですね。\\n二行目です。」\r\nvar%"
      "x\r\nもう一行。\r\n\r\n次のページ。\r\n",
      1);
  auto shot = [&](const char* name) {
    return testkit::MatchesGolden(game.e.Screen(),
                                  std::string("scene/golden/message_") + name + ".png");
  };
  ASSERT_TRUE(game.RunUntil([&] { return game.msg->State().cursor >= 20; }));
  EXPECT_TRUE(shot("typing"));
  ASSERT_TRUE(game.Waiting(kWaitTextClick)) << game.vom->Flags().waitState;
  game.Frames(100);
  EXPECT_TRUE(shot("waiting"));
  game.Click();
  ASSERT_TRUE(game.Waiting(kWaitPage));
  EXPECT_TRUE(shot("page_end"));
  game.Click();
  ASSERT_TRUE(game.Waiting(kWaitTextClick));
  EXPECT_TRUE(shot("next_page"));
}

}  // namespace
}  // namespace shiori::message_window_test