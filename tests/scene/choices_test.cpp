#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/script/script_service.h"
#include "scene/message_text.h"
#include "script/script_node.h"
#include "tests/scene/message_game.h"
#include "tests/support/golden_frame.h"

namespace shiori::choices_test {
namespace {

using message_testing::MessageGame;

// The window of MessageGame: text home (130, 440) on the screen, lines 32
// apart, slots 520 wide. Choice i lies at y = 440 + 32 i.
constexpr int kChoiceX = 150;
int ChoiceY(int i) {
  return 440 + 32 * i + 16;
}

constexpr char kThreeChoices[] = "$reg=\"before\"\r\n/一つ目/二つ目/三つ目//\r\nvar%chosen\r\n";

TEST(Choices, AClickOnAChoiceSetsRegToItsIndex) {
  struct Case {
    const char* what;
    std::string input;
    int reg;  // -1: still waiting
  };
  const Case cases[] = {
      {"the third line", "at 20 click 150 " + std::to_string(ChoiceY(2)) + "\n", 2},
      {"the first line", "at 20 click 150 " + std::to_string(ChoiceY(0)) + "\n", 0},
      {"below the last choice", "at 20 click 150 " + std::to_string(ChoiceY(3) + 10) + "\n", -1},
      {"beside the choices", "at 20 click 700 " + std::to_string(ChoiceY(1)) + "\n", -1},
      // The pointer starts on the first choice: down, down, Return.
      {"down twice and Return", "at 20 key Down\nat 30 key Down\nat 40 key Return\n", 2},
      {"up at the first stays there", "at 20 key Up\nat 30 key Return\n", 0},
      {"down past the last stays there",
       "at 20 key Down\nat 30 key Down\nat 40 key Down\nat 50 key Return\n", 2},
  };
  for (const Case& c : cases) {
    MessageGame game(kThreeChoices);
    ASSERT_TRUE(game.Waiting(kWaitChoice)) << c.what;
    EXPECT_EQ(game.msg->State().choiceCount, 3);
    game.Input(c.input);
    game.Play(80);
    if (c.reg < 0) {
      EXPECT_EQ(game.vom->Flags().waitState, kWaitChoice) << c.what;
      EXPECT_EQ(game.Tag("reg"), script::kTagString) << c.what;
      continue;
    }
    EXPECT_EQ(game.Int("chosen"), 0) << c.what << ": the script did not go on";
    EXPECT_EQ(game.Tag("reg"), script::kTagInt) << c.what;
    EXPECT_EQ(game.Int("reg"), c.reg) << c.what;
    EXPECT_EQ(game.msg->State().choiceCount, 0) << c.what;
    EXPECT_TRUE(game.Boxes().empty()) << c.what << ": " << game.Boxes()[0];
  }
}

TEST(Choices, ALongChoiceTakesTwoLinesAndPushesTheNextDown) {
  // 25 characters in a window of 20 a line.
  MessageGame game("/短い/あいうえおかきくけこさしすせそたちつてとなにぬねの/次//\r\n");
  ASSERT_TRUE(game.Waiting(kWaitChoice));
  const auto& slots = game.msg->State().choices;
  EXPECT_EQ(slots[1].height, 64);
  EXPECT_EQ(slots[2].y - slots[1].y, 64);
  EXPECT_EQ(slots[1].y - slots[0].y, 32);
  game.Input("at 5 move 150 " + std::to_string(ChoiceY(3)) + "\n");
  game.Play(20);
  EXPECT_EQ(game.msg->State().highlightedChoice, 2);
  EXPECT_TRUE(testkit::MatchesGolden(game.e.Screen(), "scene/golden/choices_long_highlighted.png"));
}

TEST(Choices, MoreThanFifteenAreRefusedAndTextIsCutAtWholeCharacters) {
  std::string block;
  for (int i = 0; i < 17; ++i) block += "/選択";
  // A choice of 200 kanji keeps 254 bytes: never half a character.
  std::string longChoice;
  for (int i = 0; i < 200; ++i) longChoice += "漢";
  MessageGame game("/" + longChoice + block + "//\r\n");
  ASSERT_TRUE(game.Waiting(kWaitChoice));
  EXPECT_EQ(game.msg->State().choiceCount, 15);
  EXPECT_EQ(game.msg->State().choices[0].text.size(), 254u);
  const auto boxes = game.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("選択肢は 15 個までです。"), std::string::npos) << boxes[0];
  EXPECT_NE(boxes[0].find("START"), std::string::npos) << boxes[0];
}

constexpr char kButtons[] =
    "btn(3,NUM)\r\nbtnset(0,\"button\",100,100)\r\nbtnset(1,\"button\",100,200,\"はい\",20,8)\r\n"
    "btnset(2,\"button\",100,300)\r\n";

void WriteButtonPicture(MessageGame& game) {
  // Three frames of 160 x 40: normal, hover, hit.
  game.e.game.Picture("grp/button.abm", 160, 120, [](int x, int y) {
    const int frame = y / 40;
    const bool edge = x < 2 || y % 40 < 2 || x >= 158 || y % 40 >= 38;
    if (edge) return scene_testing::Bgra{255, 255, 255, 255};
    return frame == 0   ? scene_testing::Bgra{120, 60, 30, 255}
           : frame == 1 ? scene_testing::Bgra{200, 120, 60, 255}
                        : scene_testing::Bgra{60, 200, 255, 255};
  });
}

TEST(SceneButtons, EnableWaitsForAClickAndRightClickGivesTheRbtnNumber) {
  struct Case {
    const char* what;
    std::string script;
    std::string input;
    int reg;  // -1: the script did not wait
  };
  const Case cases[] = {
      {"btnenable(1) does not wait", "btnenable(1)\r\n", "", -1},
      {"a click on the second", "btnenable(0)\r\n", "at 20 click 150 215\n", 1},
      {"the last of two under the pointer", "btnset(2,\"button\",100,190)\r\nbtnenable(0)\r\n",
       "at 20 click 150 215\n", 2},
      {"right click with rbtn", "rbtn(7)\r\nbtnenable(0)\r\n", "at 20 rclick 5 5\n", 7},
  };
  for (const Case& c : cases) {
    MessageGame g(std::string(kButtons) + c.script + "var%after\r\n%after=1\r\n");
    WriteButtonPicture(g);
    g.Input(c.input);
    g.Play(100);
    if (c.reg < 0) {
      EXPECT_EQ(g.Int("after"), 1) << c.what;
      continue;
    }
    EXPECT_EQ(g.Int("after"), 1) << c.what << ": still waiting " << g.vom->Flags().waitState;
    EXPECT_EQ(g.Int("reg"), c.reg) << c.what;
  }
}

TEST(SceneButtons, NoClickNoGo) {
  MessageGame g(std::string(kButtons) + "btnenable(0)\r\nvar%after\r\n");
  g.Input("at 20 click 700 700\n");
  g.Play(100);
  EXPECT_EQ(g.vom->Flags().waitState, kWaitButton);
  EXPECT_EQ(g.Int("after"), -99999);
}

// A system button's click runs its action and is consumed: `calllog` posts
// the wheel step that opens the backlog, and the text wait stays aside until
// the backlog closes.
TEST(SystemButtons, CalllogDuringATextWaitLeavesTheWait) {
  MessageGame g("wnd(0,BTN,\"button\",\"calllog\",700,20,\"\",0,0)\r\nあ\r\nvar%after\r\n");
  WriteButtonPicture(g);
  g.vom->Trace().Enable(true);
  ASSERT_TRUE(g.Waiting(kWaitTextClick));
  ASSERT_EQ(g.Window().buttons.size(), 1u);
  // (Frames of scripted input count pump passes from the start.)
  g.Input("at 5 click 820 415\nat 60 rclick 300 300\nat 100 click 300 300\n");
  g.Play(40);
  EXPECT_EQ(g.vom->Flags().waitState, kWaitBacklog);
  EXPECT_TRUE(g.msg->History().open);
  g.Play(40);
  EXPECT_EQ(g.vom->Flags().waitState, kWaitTextClick);
  EXPECT_EQ(g.Int("after"), -99999);
  bool wheel = false;
  for (const std::string& line : g.vom->Trace().Lines())
    wheel |= line.find("wheel") != std::string::npos;
  EXPECT_TRUE(wheel) << "no wheel step reached the frame body";
  // A click elsewhere ends the wait.
  g.Play(40);
  EXPECT_EQ(g.Int("after"), 0);
}

TEST(SceneButtons, CaptionsAreDrawnOutlinedOverTheButtons) {
  MessageGame g(std::string(kButtons) + "ud(OL_CUTIN)\r\nbtnenable(0)\r\n");
  WriteButtonPicture(g);
  g.Input("at 30 move 150 110\n");
  g.Play(60);
  ASSERT_EQ(g.vom->Flags().waitState, kWaitButton);
  CBuffer& display = *g.vom->Display().Display();
  // The first button hovered (its second frame), the second with its caption.
  EXPECT_TRUE(testkit::MatchesGolden(
      {display.pixels + 90 * display.pitch + 90 * 4, 200, 270, display.pitch},
      "scene/golden/scene_buttons_caption.png"));
}

// The caption stays over its button in every state: at rest, under the
// pointer and hit. Caption pixels are those inside the button's border that
// differ from the state's body colour (drawn a step darker at most).
TEST(SceneButtons, TheCaptionShowsInEveryState) {
  struct Case {
    const char* state;
    const char* input;
    scene_testing::Bgra body;
  };
  const Case cases[] = {
      {"at rest", "", {120, 60, 30, 255}},
      {"under the pointer", "at 30 move 150 215\n", {200, 120, 60, 255}},
      {"hit", "at 30 click 150 215\n", {60, 200, 255, 255}},
  };
  int atRest = 0;
  for (const Case& c : cases) {
    MessageGame g(std::string(kButtons) + "ud(OL_CUTIN)\r\nbtnenable(0)\r\nvar%after\r\n");
    WriteButtonPicture(g);
    g.Input(c.input);
    g.Play(60);
    const CBuffer& display = *g.vom->Display().Display();
    int caption = 0;
    for (int y = 202; y < 238; ++y)
      for (int x = 102; x < 258; ++x) {
        const uint8_t* p = display.Row(y) + x * 4;
        caption += std::abs(p[0] - c.body.b) > 2 || std::abs(p[1] - c.body.g) > 2 ||
                   std::abs(p[2] - c.body.r) > 2;
      }
    if (atRest == 0) atRest = caption;
    EXPECT_GT(caption, atRest / 2) << c.state << ": " << caption << " of " << atRest;
  }
  EXPECT_GT(atRest, 50) << "no caption at rest";
}

}  // namespace
}  // namespace shiori::choices_test