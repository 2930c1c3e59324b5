// shiori-tool text extract and text insert on a small game: what a
// translator is given, what comes back into the scripts, and what is
// refused or reported.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/text_encoding.h"
#include "tests/res/game_folder.h"
#include "tests/tools/run_tool.h"
#include "tools/po_file.h"

namespace shiori::text_translation_test {
namespace {

using res_testing::GameFolder;
using tool_testing::FileText;
using tool_testing::Tool;

// One window of 3 lines of 10 characters; a speaker's text over three
// physical lines with a comment line among them; a choice block; a scene
// button's caption; a macro body (not read in order, so not extracted); a
// text equal to a choice; a section defined twice (a line `script check`
// names).
const std::vector<std::string> kScript = {
    "::START",
    "wnd(0, TXT, 0, 0, 20, 20, 3, 10)",
    ">0",
    "[アキ]おはよう。",
    "今日は晴れ。",
    "# a comment",
    "雨かな。",
    "/行く/残る//",
    "btnset(1, \"face\", 50, 60, \"はい\", 3, 4)",
    "^macro(\"m\")",
    "マクロの文。",
    "^endm",
    "::A",
    "行く",
    "::A",
    "::END",
};

constexpr char kHeader[] =
    "msgid \"\"\n"
    "msgstr \"\"\n"
    "\"Project-Id-Version: PACKAGE VERSION\\n\"\n"
    "\"Language: \\n\"\n"
    "\"MIME-Version: 1.0\\n\"\n"
    "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
    "\"Content-Transfer-Encoding: 8bit\\n\"\n"
    "\"X-Generator: shiori-tool text extract\\n\"\n";

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

class TranslationGame {
 public:
  TranslationGame() {
    std::string text;
    for (const std::string& line : kScript) text += line + "\r\n";
    game_.Write("txt/T.TXT", platform::Utf8ToSjis(text));
    game_.Write("setup.ini", "[Reg]\r\nSubKey=x\r\n");
  }
  std::string root() const { return game_.root(); }
  std::string Path(const std::string& relative) const { return game_.Path(relative); }
  // A PO file of `entries` (the PO text of each message) beside the game.
  std::string Po(const std::string& entries) const {
    game_.Write("game.en.po", std::string(kHeader) + "\n" + entries);
    return game_.Path("game.en.po");
  }
  // The translated script's lines (UTF-8).
  std::vector<std::string> OutLines() const {
    return SplitLines(platform::SjisToUtf8(FileText(game_.Path("out/txt/T.TXT"))));
  }

 private:
  GameFolder game_;
};

TEST(TextExtract, GivesEveryTextInReadingOrderWithItsPlaceSpeakerAndWindow) {
  TranslationGame game;
  const std::string pot = game.Path("game.pot");
  auto run = Tool({"text", "extract", game.root(), "-o", pot});
  ASSERT_EQ(run.code, 0) << run.err;
  const std::string first = FileText(pot);
  EXPECT_EQ(first,
            std::string(kHeader) +
                "\n"
                "#. Window 0: 10 characters a line, 3 lines a page (the first holds the speaker's "
                "name).\n"
                "#: txt/T.TXT:4\n"
                "msgctxt \"アキ\"\n"
                "msgid \"\"\n"
                "\"おはよう。\\n\"\n"
                "\"今日は晴れ。\\n\"\n"
                "\"雨かな。\"\n"
                "msgstr \"\"\n"
                "\n"
                "#. A choice in window 0: 10 characters a line.\n"
                "#. Window 0: 10 characters a line, 3 lines a page.\n"
                "#: txt/T.TXT:8 txt/T.TXT:14\n"
                "msgid \"行く\"\n"
                "msgstr \"\"\n"
                "\n"
                "#. A choice in window 0: 10 characters a line.\n"
                "#: txt/T.TXT:8\n"
                "msgid \"残る\"\n"
                "msgstr \"\"\n"
                "\n"
                "#. The caption of a scene button.\n"
                "#: txt/T.TXT:9\n"
                "msgid \"はい\"\n"
                "msgstr \"\"\n");
  // The same game gives the same file.
  ASSERT_EQ(Tool({"text", "extract", game.root(), "-o", pot}).code, 0);
  EXPECT_EQ(FileText(pot), first);
}

// The template is written by our own writer: gettext's reader must take
// back every string as it was, whatever it holds.
TEST(TextExtract, TheTemplateReadsBackThroughGettextAsWritten) {
  GameFolder folder;
  std::vector<tool::PoEntry> written(3);
  written[0].id = "\\p\"quoted\" \\c001 back\\slash\ttab";
  written[0].comment =
      "Window 0: 20 characters a line.\nA choice in window 1: 8 characters a line.";
  written[1].context = "ア\"キ";
  written[1].id = "\nstarts with a break\nand ends with one\n";
  for (int i = 1; i <= 12; ++i) written[1].references.emplace_back("SCR.AOS/START.SCR", i * 1000);
  written[2].id = "one line";
  written[2].references.emplace_back("txt/T.TXT", 4);
  std::string error;
  ASSERT_TRUE(tool::WritePoTemplate(folder.Path("t.pot"), written, error)) << error;
  std::vector<tool::PoEntry> read;
  ASSERT_TRUE(tool::ReadPo(folder.Path("t.pot"), read, error)) << error;
  ASSERT_EQ(read.size(), written.size());
  for (size_t i = 0; i < read.size(); ++i) {
    EXPECT_EQ(read[i].context, written[i].context) << i;
    EXPECT_EQ(read[i].id, written[i].id) << i;
    EXPECT_EQ(read[i].references, written[i].references) << i;
    EXPECT_EQ(read[i].translation, "") << i;
  }
}

TEST(TextInsert, PutsTranslationsInPlaceAndKeepsEveryOtherLineAndEveryNumber) {
  TranslationGame game;
  const std::string po = game.Po(
      "msgctxt \"アキ\"\nmsgid \"おはよう。\\n今日は晴れ。\\n雨かな。\"\n"
      "msgstr \"Morning.\\nSunny!\"\n\n"
      "msgid \"残る\"\nmsgstr \"Stay\"\n\n"
      "#, fuzzy\nmsgid \"はい\"\nmsgstr \"Yes\"\n\n"
      "msgid \"行く\"\nmsgstr \"\"\n");
  auto run = Tool({"text", "insert", game.root(), "--po", po, "--out", game.Path("out")});
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_EQ(run.out, "2 of 5 texts translated; 1 scripts written to " + game.Path("out") + "\n");

  std::vector<std::string> expected = kScript;
  expected[3] = "[アキ]Ｍｏｒｎｉｎｇ．\\nＳｕｎｎｙ！";
  expected[4] = "#今日は晴れ。";
  expected[5] = "## a comment";
  expected[6] = "#雨かな。";
  expected[7] = "/行く/Ｓｔａｙ//";      // the untranslated choice as it was
  EXPECT_EQ(game.OutLines(), expected);  // the fuzzy caption as it was too

  // The engine numbers the same lines: the same messages at the same lines,
  // the same logical lines and labels.
  EXPECT_EQ(Tool({"script", "check", game.Path("out")}).out,
            Tool({"script", "check", game.root()}).out);
  // `script lines`: each line's number, then the labels and macros whole.
  auto numbers = [](const std::string& listing) {
    std::vector<std::string> kept;
    size_t start = 0;
    for (size_t end; (end = listing.find('\n', start)) != std::string::npos; start = end + 1) {
      const std::string line = listing.substr(start, end - start);
      kept.push_back(line[0] >= '0' && line[0] <= '9' ? line.substr(0, line.find('\t')) : line);
    }
    return kept;
  };
  const std::string before = Tool({"script", "lines", game.root(), "T"}).out;
  const std::string after = Tool({"script", "lines", game.Path("out"), "T"}).out;
  EXPECT_EQ(numbers(after), numbers(before));
  EXPECT_NE(after, before);
}

TEST(TextInsert, RefusesCharactersWithoutShiftJisNamingTheTextAndWritesNothing) {
  TranslationGame game;
  const std::string po = game.Po(
      "msgid \"残る\"\nmsgstr \"Stay\"\n\n"
      "msgctxt \"アキ\"\nmsgid \"おはよう。\\n今日は晴れ。\\n雨かな。\"\n"
      "msgstr \"Café au lait 🙂\"\n");
  auto run = Tool({"text", "insert", game.root(), "--po", po, "--out", game.Path("out")});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.out,
            "txt/T.TXT:4: error: the translation has characters with no two-byte Shift-JIS form: "
            "\"é\", \"🙂\"\n");
  EXPECT_NE(run.err.find("nothing was written"), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(game.Path("out")));
}

TEST(TextInsert, RefusesAPoFileThatDoesNotReadNamingItsLine) {
  TranslationGame game;
  const std::string po =
      game.Po("msgid \"残る\"\nmsgstr \"Stay\n\nmsgid \"行く\"\nmsgstr \"Go\"\n");
  auto run = Tool({"text", "insert", game.root(), "--po", po, "--out", game.Path("out")});
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.err.find("game.en.po:12: end-of-line within string"), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(game.Path("out")));
}

// The lint of the new scripts speaks of the translated texts: here a
// variable escape whose name the translator mistyped.
TEST(TextInsert, ReportsTheLintsFindingsAtTranslatedTexts) {
  TranslationGame game;
  const std::string po = game.Po(
      "msgctxt \"アキ\"\nmsgid \"おはよう。\\n今日は晴れ。\\n雨かな。\"\n"
      "msgstr \"Hi, \\\\sheroNmae!\"\n");
  auto run = Tool({"text", "insert", game.root(), "--po", po, "--out", game.Path("out")});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out,
            "txt/T.TXT:4: warning: \"\\sheroNmae\": \"heroNmae\" is declared by no var in any "
            "script of the game; the text shows nothing in its place\n"
            "1 of 5 texts translated; 1 scripts written to " +
                game.Path("out") + "\n");
}

TEST(TextInsert, ReportsATranslationTooLongForItsWindow) {
  TranslationGame game;
  // 3 lines of 10, the first for the name: 28 characters take three more.
  const std::string po = game.Po(
      "msgctxt \"アキ\"\nmsgid \"おはよう。\\n今日は晴れ。\\n雨かな。\"\n"
      "msgstr \"Good morning. It is sunny today\"\n\n"
      "msgid \"行く\"\nmsgstr \"Go\"\n");
  auto run = Tool({"text", "insert", game.root(), "--po", po, "--out", game.Path("out")});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out,
            "txt/T.TXT:4: warning: the translation needs 5 lines in window 0, which has 3 lines "
            "of 10 characters\n"
            "3 of 5 texts translated; 1 scripts written to " +
                game.Path("out") + "\n");
  // Word wrapping moves whole words to the next line: one line more here
  // ("Good / morning. / It is / sunny / today"), and the new game has it
  // switched on.
  run =
      Tool({"text", "insert", game.root(), "--po", po, "--out", game.Path("out"), "--wrap-words"});
  EXPECT_NE(run.out.find("txt/T.TXT:4: warning: the translation needs 6 lines"), std::string::npos)
      << run.out;
  EXPECT_EQ(FileText(game.Path("out/setup.ini")),
            "[Reg]\r\nSubKey=x\r\n[Shiori]\r\nWordWrap=1\r\n");
}

}  // namespace
}  // namespace shiori::text_translation_test
