/*
 * Tests the script commands of shiori-tool: check, lines, pack and unpack. check runs over a
 * fixture folder of faulty scripts in the source tree. It must print each fault as "file:line:
 * [kind] message", in order of script stem whether the script is loose in txt/ or packed in SCR/.
 * lines prints what the interpreter sees: numbered logical lines, then labels and macros. pack and
 * unpack must give back the same bytes, and a packed script must be found where the engine looks
 * for it.
 */
#include "tools/script_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "platform/text_encoding.h"
#include "tests/res/game_folder.h"
#include "tools/tool.h"
#include "tools/tool_io.h"

#include "tests/tools/run_tool.h"

namespace shiori::tool::script_commands_test {
namespace {

using tool_testing::Tool;
using tool_testing::ToolRun;

using res_testing::GameFolder;

// Scripts with one kind of fault each (see the comments inside them), a
// packed one with a fault on line 3 of its text, a damaged packed one, and
// one without faults.
std::string BrokenGame() {
  // The source folder comes from the build: a compiler cache may hand the
  // compiler relative paths, and then __FILE__ means nothing where ctest runs.
  return (std::filesystem::path(SHIORI_TEST_SOURCE_DIR) / "script" / "broken_game").string();
}

TEST(ScriptTool, CheckReportsEachFaultAtItsFileAndLine) {
  // Findings come in order of script stem (CHOICE, DAMAGED, ESCAPE and so on), mixing txt/ and
  // SCR/ files.
  ToolRun run = Tool({"script", "check", BrokenGame()});
  EXPECT_EQ(run.code, kExitBadData) << run.err;
  EXPECT_EQ(run.out,
            "txt/CHOICE.TXT:3: [check] no \"::END\" line: the script ends where its text ends, "
            "after the line beginning here\n"
            "SCR/DAMAGED.scr: [エラー] 「 DAMAGED 」スクリプトファイルは存在しません。\n"
            "txt/ESCAPE.TXT:2: [表示文字列が不正です] これは\n"
            "txt/ESCAPE.TXT:4: [表示文字列が不正です。] ここにa\n"
            "txt/MACRO.TXT:2: [マクロ名設定エラー] マクロ名にキーワード wait は使用できません。\n"
            "txt/MACRO.TXT:8: [マクロ名設定エラー] マクロ名 greet は既に使用されています。\n"
            "SCR/PACKED.scr:3: [表示文字列が不正です] あ\n"
            "txt/SECTION.TXT:4: [check] section \"SUB\" is defined again; the one on line 2 is "
            "used\n"
            "txt/SPEAKER.TXT:3: [デバッグ] 名前表示指定が不正です。\n"
            "txt/SPEAKER.TXT:5: [デバッグ] 名前表示指定が不正です。\n"
            "txt/SPEAKER.TXT:5: [表示文字列が不正です。] [花子]h\n");

  // Stems given after the folder limit the check to those scripts. Both GOOD and good pass with no
  // findings.
  ToolRun good = Tool({"script", "check", BrokenGame(), "GOOD", "good"});
  EXPECT_EQ(good.code, kExitOk);
  EXPECT_EQ(good.out, "");
  ToolRun missing = Tool({"script", "check", BrokenGame(), "NOSUCH"});
  EXPECT_EQ(missing.code, kExitBadData);
  // A named script that cannot be found is printed as a finding in the same format, and the exit
  // code says bad data.
  EXPECT_EQ(missing.out, "NOSUCH: [エラー] 「 NOSUCH 」スクリプトファイルは存在しません。\n");
}

TEST(ScriptTool, LinesShowWhatTheInterpreterSees) {
  GameFolder game;
  // The script is stored as Shift-JIS with CRLF line ends, as the engine reads it.
  game.Write("txt/START.TXT", platform::Utf8ToSjis("::START\r\n"
                                                   "^macro(\"m\")\r\n"
                                                   "nop\r\n"
                                                   "^endm\r\n"
                                                   "[名前]\r\n"
                                                   "「あ」\r\n"
                                                   "::SUB\r\n"
                                                   "%a = 1 # set\r\n"
                                                   "::END\r\n"));
  ToolRun run = Tool({"script", "lines", game.root(), "START"});
  EXPECT_EQ(run.code, kExitOk) << run.err;
  EXPECT_EQ(run.out,
            "1\t::START\n2\t[名前]「あ」\n3\t::SUB\n4\t%a=1\n5\t::END\n"
            "label\tSTART\t1\nlabel\tSUB\t3\nlabel\tEND\t5\n"
            "macro\tm\t2\n");
  EXPECT_EQ(Tool({"script", "lines", game.root(), "NONE"}).code, kExitBadData);
  // Without a stem, lines is a usage error.
  EXPECT_EQ(Tool({"script", "lines", game.root()}).code, kExitUsage);
}

TEST(ScriptTool, PackAndUnpackRoundTrip) {
  GameFolder work;
  std::string text = platform::Utf8ToSjis("::START\r\nこんにちは\r\n::END\r\n");
  work.Write("in.TXT", text);
  ASSERT_EQ(Tool({"script", "pack", work.Path("in.TXT"), work.Path("out.scr")}).code, kExitOk);
  ASSERT_EQ(Tool({"script", "unpack", work.Path("out.scr"), work.Path("back.TXT")}).code, kExitOk);
  auto back = ReadFileBytes(work.Path("back.TXT"));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(std::string(back->begin(), back->end()), text);

  // The packed script is found as the engine finds it.
  std::filesystem::create_directories(work.Path("SCR"));
  std::filesystem::rename(work.Path("out.scr"), work.Path("SCR/P.scr"));
  // The 28 bytes are "1\t::START\n" (10), "2\t" (2), こんにちは in UTF-8 (15) and "\n" (1).
  EXPECT_EQ(Tool({"script", "lines", work.root(), "P"}).out.substr(0, 28),
            "1\t::START\n2\tこんにちは\n");

  work.Write("cut.scr", std::string("\x40\0\0\0\x80", 5));
  // The 5-byte file cannot be unpacked. The command must fail and must not leave a partial output
  // file behind.
  ToolRun damaged = Tool({"script", "unpack", work.Path("cut.scr"), work.Path("x.TXT")});
  EXPECT_EQ(damaged.code, kExitBadData);
  EXPECT_FALSE(std::filesystem::exists(work.Path("x.TXT")));
}

}  // namespace
}  // namespace shiori::tool::script_commands_test
