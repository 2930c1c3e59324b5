// The program's menu commands in whole headless runs: the return to the
// title and the exit, each with its confirmation answered yes or no, the
// about box and the home page.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "app/script/script_service.h"
#include "app/shell/shell_service_impl.h"
#include "platform/headless/input_script.h"
#include "platform/messages.h"
#include "platform/text_encoding.h"
#include "script/script_node.h"
#include "tests/support/engine_driver.h"
#include "tests/support/golden_frame.h"

namespace shiori::menu_test {
namespace {

struct MenuGame {
  testkit::EngineDriver e;
  CVomBase* vom = nullptr;
  explicit MenuGame(const std::string& setupExtra = "",
                    const std::string& startLines = "var%story\r\nwait(100000)\r\n",
                    bool withTitle = true) {
    e.game.Setup(setupExtra).Script("START", startLines);
    if (withTitle) e.game.Script("TITLE", "var%title\r\nwait(100000)\r\n");
    EXPECT_TRUE(e.Start());
    vom = e.app.vom;
  }
  // Frames as the main loop runs them, with the pump passes.
  void Play(int n) { e.Play(n); }
  bool Has(const char* name) { return e.Has(name); }
  void Command(uint32_t id) { e.backend.window().PostMessage(platform::kWmCommand, id, 0); }
};

// What the bar shows: the service's inside.
const ShellServiceImpl& Shell(const MenuGame& g) {
  return static_cast<const ShellServiceImpl&>(*g.vom->shell);
}

TEST(MenuCommands, ReturnToTitleAsksAndRestartsAtTheTitle) {
  for (bool yes : {true, false}) {
    SCOPED_TRACE(yes ? "yes" : "no");
    MenuGame g;
    g.Play(20);
    ASSERT_TRUE(g.Has("story"));
    g.e.backend.boxes().QueueAnswer(yes ? platform::kIdOk : platform::kIdCancel);
    g.Command(112);
    g.Play(20);
    const std::vector<std::string> boxes = g.e.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("タイトルに戻ります。よろしいですか？"), std::string::npos) << boxes[0];
    EXPECT_EQ(g.Has("title"), yes);
    EXPECT_EQ(g.Has("story"), !yes) << "the story's variables go with it";
    EXPECT_EQ(std::string(g.vom->script->Position()->currentFile), yes ? "TITLE" : "START");
  }
}

// A game without a TITLE script: the item is grey from the start; a title
// script gone since the start, or `backtitle`, shows the missing-script
// message and the story runs on where it was.
TEST(MenuCommands, WithoutATitleScriptTheStoryRunsOn) {
  struct Case {
    const char* what;
    bool titleAtStart;
    const char* startLines;
    bool viaMenu;
  };
  const char* kStory = "var%story\r\nwait(1000)\r\nvar%later\r\nwait(100000)\r\n";
  const Case cases[] = {
      {"none at start", false, kStory, true},
      {"gone since the start", true, kStory, true},
      {"backtitle", false, "var%story\r\nbacktitle\r\nvar%later\r\nwait(100000)\r\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MenuGame g("", c.startLines, c.titleAtStart);
    g.Play(20);
    ASSERT_TRUE(g.Has("story"));
    EXPECT_EQ(g.vom->shell->MenuItemEnabled(112), c.titleAtStart);
    if (c.viaMenu) {
      std::filesystem::remove(g.e.game.path + "/txt/TITLE.TXT");
      g.e.backend.boxes().QueueAnswer(platform::kIdOk);
      g.Command(112);
      g.Play(20);
    }
    g.e.backend.clock().Advance(2000);
    g.Play(20);
    EXPECT_TRUE(g.Has("later")) << "the story goes on";
    EXPECT_EQ(std::string(g.vom->script->Position()->currentFile), "START");
    EXPECT_FALSE(g.vom->shell->MenuItemEnabled(112));
    std::vector<std::string> boxes = g.e.Boxes();
    const bool told = c.titleAtStart || !c.viaMenu;
    ASSERT_EQ(boxes.size(), c.titleAtStart ? 2u : told ? 1u : 0u);
    if (told) {
      EXPECT_NE(boxes.back().find("「 TITLE 」"), std::string::npos) << boxes.back();
    }
  }
}

TEST(MenuCommands, TheExitAnsweredNoLeavesTheGameRunning) {
  for (bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "yes" : "no");
    MenuGame g;
    g.Play(5);
    g.e.backend.boxes().QueueAnswer(yes ? platform::kIdOk : platform::kIdCancel);
    g.Command(113);
    g.Play(10);
    EXPECT_EQ(g.e.backend.window().Exists(), !yes);
  }
}

TEST(MenuCommands, AboutBoxAndHomePage) {
  {
    MenuGame g("[Shiori]\r\nHomePage=https://example.org/game\r\n");
    EXPECT_TRUE(g.vom->shell->MenuItemEnabled(33001));
    g.Command(111);
    g.Play(5);
    // (A command that arrives while another runs is dropped.)
    g.Command(33001);
    g.Play(5);
    const std::vector<std::string> boxes = g.e.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("バージョン情報"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find("Shiori "), std::string::npos) << boxes[0];
    EXPECT_EQ(g.e.backend.desktop().opened, std::vector<std::string>{"https://example.org/game"});
  }
  {
    MenuGame g;
    EXPECT_FALSE(g.vom->shell->MenuItemEnabled(33001)) << "no address: greyed";
    g.Command(33001);
    g.Play(5);
    EXPECT_TRUE(g.e.backend.desktop().opened.empty());
  }
}

// Scripted input chooses items on the engine's menu bar, by mouse (the bar
// lies above the client area, so its y is negative) and by keyboard.
struct MenuScript {
  const char* name;
  const char* input;
  const char* chose;  // the trace line of the menu loop's end
  bool atTitle;       // the script restarted at the title
  bool running;       // the window still exists
};

TEST(MenuBar, ScriptedInputChoosesItemsAndTheConfirmationDecides) {
  // The System popup's items: "タイトルに戻る" at client y 14, "ゲームの終了" at 36.
  const MenuScript cases[] = {
      {"title by mouse, yes", "at 5 answer ok\nat 20 click 20 -10\nat 30 click 40 14\n",
       "menu: chose 112", true, true},
      {"title by mouse, no", "at 5 answer cancel\nat 20 click 20 -10\nat 30 click 40 14\n",
       "menu: chose 112", false, true},
      {"exit by mouse, no", "at 5 answer cancel\nat 20 click 20 -10\nat 30 click 40 36\n",
       "menu: chose 113", false, true},
      {"exit by mouse, yes", "at 5 answer ok\nat 20 click 20 -10\nat 30 click 40 36\n",
       "menu: chose 113", false, false},
      {"title by keyboard",
       "at 5 answer ok\nat 20 key Left Alt\nat 30 key Down\nat 40 key Return\n", "menu: chose 112",
       true, true},
      {"exit by keyboard",
       "at 5 answer ok\nat 20 key Right Alt\nat 30 key Down\nat 40 key Down\n"
       "at 50 key Return\n",
       "menu: chose 113", false, false},
      {"a click beside the popup leaves it", "at 20 click 20 -10\nat 30 click 900 400\n",
       "menu: left", false, true},
      {"Escape leaves it", "at 20 click 20 -10\nat 30 key Escape\n", "menu: left", false, true},
  };
  for (const MenuScript& c : cases) {
    SCOPED_TRACE(c.name);
    MenuGame g;
    g.vom->Trace().Enable(true);
    const auto script = platform::headless::ParseInputScript(c.input);
    ASSERT_EQ(script.error, "");
    g.e.backend.player().Load(script.events);
    g.Play(100);
    const std::vector<std::string>& lines = g.vom->Trace().Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.chose), lines.end());
    EXPECT_EQ(g.e.backend.window().Exists(), c.running);
    if (c.running) {
      EXPECT_EQ(g.Has("title"), c.atTitle);
      EXPECT_EQ(g.vom->Display().displayMode, 0) << "Escape on the menu is the menu's";
      EXPECT_FALSE(g.vom->shell->MenuOpen());
    }
  }
}

TEST(MenuBar, GreyedItemsCannotBeChosen) {
  MenuGame g;  // no home page: "オフィシャルＨＰへ" is greyed
  g.vom->Trace().Enable(true);
  // The Help popup, then its second item.
  g.e.backend.player().Load(platform::headless::ParseInputScript(
                                "at 20 click 85 -10\nat 30 click 110 36\nat 40 key Escape\n")
                                .events);
  g.Play(80);
  const std::vector<std::string>& lines = g.vom->Trace().Lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "menu: open 1"), lines.end());
  EXPECT_EQ(std::find(lines.begin(), lines.end(), "menu: chose 33001"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "menu: left"), lines.end());
  EXPECT_TRUE(g.e.backend.desktop().opened.empty());
}

TEST(MenuBar, TheWindowWithItsOpenPopupLooksAsReviewed) {
  MenuGame g;
  g.vom->shell->SetMenuItemEnabled(112, false);  // as while a system screen runs
  g.e.backend.player().Load(platform::headless::ParseInputScript(
                                "at 20 click 20 -10\nat 26 move 40 36\nat 40 key Escape\n")
                                .events);
  // The menu loop is modal: the picture is taken inside it, once the popup
  // is open with its second item under the pointer.
  std::vector<uint8_t> picture;
  g.e.backend.window().SetFrameHook([&g, &picture] {
    g.e.backend.player().NextFrame();
    if (picture.empty() && g.vom->shell->MenuOpen() && Shell(g).MenuBarNow().hotItem == 1)
      picture = g.e.backend.window().WindowPicture();
  });
  g.Play(80);
  ASSERT_FALSE(picture.empty());
  // The bar and the popup's corner of the window.
  constexpr int kWidth = 320, kHeight = 100;
  std::vector<uint8_t> corner(static_cast<size_t>(kWidth) * kHeight * 4);
  for (int y = 0; y < kHeight; ++y)
    std::copy_n(&picture[static_cast<size_t>(y) * 1280 * 4], kWidth * 4,
                &corner[static_cast<size_t>(y) * kWidth * 4]);
  EXPECT_TRUE(testkit::MatchesGolden({corner.data(), kWidth, kHeight, kWidth * 4},
                                     "app/golden/menu_popup.png"));
}

}  // namespace
}  // namespace shiori::menu_test