// The program's menu commands in whole headless runs: the return to the
// title and the exit, each with its confirmation answered yes or no, the
// about box and the home page.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/script_host.h"
#include "platform/messages.h"
#include "platform/text_encoding.h"
#include "script/script_node.h"
#include "tests/app/engine_fixture.h"

namespace shiori {
namespace {

struct MenuGame {
  testing::HeadlessEngine e;
  CVomBase* vom = nullptr;
  explicit MenuGame(const std::string& setupExtra = "") {
    std::ofstream(e.game.path + "/setup.ini") << "[Reg]\r\nSubKey=ShioriTest\r\n" << setupExtra;
    std::ofstream(e.game.path + "/txt/START.TXT", std::ios::binary)
        << "::START\r\nvar%skipped\r\nvar%story\r\nwait(100000)\r\n::END\r\n";
    std::ofstream(e.game.path + "/txt/TITLE.TXT", std::ios::binary)
        << "::START\r\nvar%skipped\r\nvar%title\r\nwait(100000)\r\n::END\r\n";
    EXPECT_EQ(Startup(e.app), 1);
    vom = e.app.vom;
  }
  // Frames as the main loop runs them, with the pump passes.
  void Play(int n) {
    for (int i = 0; i < n; ++i) {
      if (!vom->Pump()) return;
      vom->DispatchInput();
      vom->FrameBody();
    }
  }
  bool Has(const char* name) {
    return script::FindNode(vom->script->interpreter.engine.root.variableList, name) != nullptr;
  }
  void Command(uint32_t id) { e.backend.window().PostMessage(platform::kWmCommand, id, 0); }
};

TEST(MenuCommands, ReturnToTitleAsksAndRestartsAtTheTitle) {
  for (bool yes : {true, false}) {
    SCOPED_TRACE(yes ? "yes" : "no");
    MenuGame g;
    g.Play(20);
    ASSERT_TRUE(g.Has("story"));
    g.e.backend.boxes().QueueAnswer(yes ? platform::kIdOk : platform::kIdCancel);
    g.Command(112);
    g.Play(20);
    const std::vector<std::string> boxes = g.e.backend.boxes().Lines();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("タイトルに戻ります。よろしいですか？"), std::string::npos) << boxes[0];
    EXPECT_EQ(g.Has("title"), yes);
    EXPECT_EQ(g.Has("story"), !yes) << "the story's variables go with it";
    EXPECT_EQ(std::string(g.vom->script->interpreter.engine.root.currentFile),
              yes ? "TITLE" : "START");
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
    EXPECT_TRUE(g.vom->menu.Enabled(33001));
    g.Command(111);
    g.Play(5);
    // (A command that arrives while another runs is dropped.)
    g.Command(33001);
    g.Play(5);
    const std::vector<std::string> boxes = g.e.backend.boxes().Lines();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("バージョン情報"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find("Shiori "), std::string::npos) << boxes[0];
    EXPECT_EQ(g.e.backend.desktop().opened, std::vector<std::string>{"https://example.org/game"});
  }
  {
    MenuGame g;
    EXPECT_FALSE(g.vom->menu.Enabled(33001)) << "no address: greyed";
    g.Command(33001);
    g.Play(5);
    EXPECT_TRUE(g.e.backend.desktop().opened.empty());
  }
}

}  // namespace
}  // namespace shiori
