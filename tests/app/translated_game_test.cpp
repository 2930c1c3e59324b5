// A game translated with shiori-tool text extract and text insert, played:
// the translation is in the window at the very script lines the original
// text was, and the read marks and the quick save a player made before the
// translation was put in still hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "app/script/script_service.h"
#include "platform/text_encoding.h"
#include "tests/res/game_folder.h"
#include "tests/scene/message_game.h"
#include "tests/tools/run_tool.h"

namespace shiori::translated_game_test {
namespace {

using message_testing::MessageGame;
using tool_testing::FileText;
using tool_testing::Tool;

// Three texts, each ending a page (an empty line follows).
constexpr char kBody[] =
    "[アキ]おはよう、ハル。\r\n"
    "今日はいい天気だね。\r\n"
    "\r\n"
    "[ハル]うん、本当に。\r\n"
    "\r\n"
    "星を見に行こう。\r\n"
    "\r\n"
    "var%after\r\n";

constexpr char kPo[] =
    "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
    "msgctxt \"アキ\"\nmsgid \"おはよう、ハル。\\n今日はいい天気だね。\"\n"
    "msgstr \"Good morning, Haru.\\nLovely weather today.\"\n\n"
    "msgctxt \"ハル\"\nmsgid \"うん、本当に。\"\nmsgstr \"Yes, it really is.\"\n\n"
    "msgid \"星を見に行こう。\"\nmsgstr \"Let's go and see the stars.\"\n";

std::string Sjis(std::string_view utf8) {
  return platform::Utf8ToSjis(utf8);
}

int Line(MessageGame& g) {
  return g.vom->script->Position()->lineNumber;
}

// The next page's wait, at a line past `after`.
bool NextText(MessageGame& g, int after) {
  return g.RunUntil([&] { return g.vom->Flags().waitState == kWaitPage && Line(g) > after; });
}

TEST(TranslatedGame, ShowsTheTranslationAtTheSameLinesAndKeepsReadMarksAndSaves) {
  // The original, played: three texts, a quick save at the second.
  int lines[3] = {};
  std::map<std::string, std::string> saveFiles;
  res_testing::GameFolder work;
  {
    MessageGame first(kBody);
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(NextText(first, i == 0 ? 0 : lines[i - 1])) << "text " << i;
      lines[i] = Line(first);
      if (i == 1) {
        ASSERT_EQ(first.vom->savedGames->QuickSave(), 1);
      }
      first.Click();
    }
    first.vom->persistence->SaveReadMarks();
    for (const auto& f : std::filesystem::directory_iterator(first.e.app.options.saveDir))
      saveFiles[f.path().filename().string()] = FileText(f.path().string());
    // Extracted, translated, put in.
    ASSERT_EQ(Tool({"text", "extract", first.e.game.path, "-o", work.Path("game.pot")}).code, 0);
    EXPECT_NE(FileText(work.Path("game.pot")).find("msgid \"星を見に行こう。\""),
              std::string::npos);
    work.Write("game.en.po", kPo);
    auto run = Tool({"text", "insert", first.e.game.path, "--po", work.Path("game.en.po"), "--out",
                     work.Path("en")});
    ASSERT_EQ(run.code, 0) << run.out << run.err;
  }
  ASSERT_TRUE(saveFiles.count("file101.dat") == 1 && saveFiles.count("readal.dat") == 1)
      << saveFiles.size();

  // The translated game, with the player's files from before.
  std::string script = platform::SjisToUtf8(FileText(work.Path("en/txt/START.TXT")));
  ASSERT_TRUE(script.ends_with("::END\r\n"));
  script.resize(script.size() - 7);
  MessageGame second(script, 3, "");
  std::filesystem::create_directories(second.e.app.options.saveDir);
  for (const auto& [name, bytes] : saveFiles)
    message_testing::WriteBytes(second.e.app.options.saveDir + "/" + name, bytes);
  second.vom->persistence->LoadReadMarks();

  const std::string translated[3] = {
      Sjis("[アキ]"
           "Ｇｏｏｄ　ｍｏｒｎｉｎｇ，　Ｈａｒｕ．\\nＬｏｖｅｌｙ　ｗｅａｔｈｅｒ　ｔｏｄａｙ．"),
      Sjis("[ハル]Ｙｅｓ，　ｉｔ　ｒｅａｌｌｙ　ｉｓ．"),
      Sjis("Ｌｅｔ’ｓ　ｇｏ　ａｎｄ　ｓｅｅ　ｔｈｅ　ｓｔａｒｓ．"),
  };
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(NextText(second, i == 0 ? 0 : lines[i - 1])) << "text " << i;
    EXPECT_EQ(Line(second), lines[i]) << "text " << i;
    EXPECT_EQ(second.msg->State().workText, translated[i] + "\\f") << "text " << i;
    // Read before: the player went past the first two (the mark of a text is
    // raised when the next one is reached).
    if (i < 2) {
      EXPECT_FALSE(second.msg->CurrentLineUnread()) << "text " << i << " was read";
    }
    if (i < 2) second.Click();
  }
  EXPECT_TRUE(second.Boxes().empty()) << ::testing::PrintToString(second.Boxes());

  // The quick save of the original: back at the second text's line, and on
  // from there in the translation.
  second.e.backend.boxes().QueueAnswer(platform::kIdOk);
  ASSERT_EQ(second.vom->savedGames->QuickLoad(), 1) << ::testing::PrintToString(second.Boxes());
  second.Frames(700);
  EXPECT_EQ(second.vom->Flags().waitState, kWaitPage);
  EXPECT_EQ(Line(second), lines[1]);
  second.Click();
  ASSERT_TRUE(NextText(second, lines[1]));
  EXPECT_EQ(Line(second), lines[2]);
  EXPECT_EQ(second.msg->State().workText, translated[2] + "\\f");
}

}  // namespace
}  // namespace shiori::translated_game_test
