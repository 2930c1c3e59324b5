/*
 * Runs the script lint tool with --stats against small generated game folders and checks the
 * summary it prints after its findings: per-speaker line and character counts, choice blocks,
 * voice lookups and an estimated auto-mode reading time. StatsGame builds one script that touches
 * each counter and is checked in both text and JSON output. The parameterised cases call
 * CollectScriptStats directly on one-script folders to pin single counting rules. The remaining
 * tests cover several scripts, lint errors that precede the stats, and the cap on how many missing
 * voices the text form lists.
 */
#include "tools/script_stats.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text_encoding.h"
#include "tests/res/game_folder.h"
#include "tests/tools/run_tool.h"
#include "tools/tool.h"

namespace shiori::tool::script_stats_test {
namespace {

using res_testing::GameFolder;
using tool_testing::Tool;
using tool_testing::ToolRun;

// Joins the lines with CRLF, converts the whole text to Shift-JIS and stores it as txt/<stem>.TXT,
// so a list of N lines puts line k of the list on file line k.
void WriteScript(const GameFolder& game, const std::string& stem,
                 const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  game.Write("txt/" + stem + ".TXT", platform::Utf8ToSjis(text));
}

// Two speakers, narration, a choice block, voices with and without their
// files (loose and in CV.AOS) and one named by a variable prefix.
class StatsGame {
 public:
  StatsGame() {
    // The trailing comments give file line numbers, which the expected findings such as T.TXT:5
    // and T.TXT:12 refer to.
    WriteScript(game_, "T",
                {
                    "::START",                     // 1
                    "var$p",                       // 2
                    "cv(\"a_\")",                  // 3
                    "\\c001[春香]「こんにちは」",  // 4: 7 characters, Cv/A_001.Ogg
                    "\\c002[春香]またね",          // 5: 3, a_002 missing
                    "[秋]やあ\\pどうも",           // 6: 5, two waits
                    "nop",                         // 7
                    "夕方になった。",              // 8: narration, 7
                    "[秋]はい\\fいいえ",           // 9: 2 (the page wait ends it)
                    "/行く/帰る//",                // 10
                    "cvon(\"b_01\")",              // 11: CV.AOS
                    "cvon(\"b_02\")",              // 12: missing
                    "cv($p)",                      // 13
                    "\\c003[春香]うん",            // 14: 2, voice not known
                    "::END",                       // 15
                });
    game_.Write("Cv/A_001.Ogg", "voice");  // names match in any letter case
    game_.WriteArchive("CV.AOS", {{"b_01.wav", {'v'}}});
  }
  std::string root() const { return game_.root(); }

 private:
  GameFolder game_;
};

// Typing is instant at the default speed 3; auto mode waits 50 ms a counted
// character + 1 s for each wait of a text:
// 1350 + 1150 + 2 * 1250 + 1350 + 2 * 1100 + 1100.
constexpr const char* kAssumes =
    "text speed 3 (text shown at once), auto mode 50 ms a character + 1 s a wait (at least 0 "
    "s); voice lengths, choices, commands and effects take no time";

TEST(ScriptStats, SummarisesSpeakersChoicesVoicesAndReadingTime) {
  StatsGame game;
  // A missing voice is only a warning, so the run still exits with kExitOk.
  ToolRun run = Tool({"script", "lint", game.root(), "T", "--stats"});
  EXPECT_EQ(run.code, kExitOk) << run.err;
  EXPECT_EQ(run.out,
            "txt/T.TXT:5: warning: \\c002: voice \"a_002\" not found (a_002.ogg or a_002.wav in "
            "cv/ or CV.AOS)\n"
            "txt/T.TXT:12: warning: cvon: voice \"b_02\" not found (b_02.ogg or b_02.wav in cv/ or "
            "CV.AOS)\n"
            "stats: 1 scripts, 6 text lines, 26 characters, 1 choice blocks (2 choices)\n"
            "  春香: 3 lines, 12 characters\n"
            "  秋: 2 lines, 7 characters\n"
            "  (narration): 1 lines, 7 characters\n"
            "voiced lines: 5 (3 text lines with \\c, 2 cvon), 1 voices named at run time; "
            "voices not found: 2\n"
            "  a_002 (txt/T.TXT:5, used 1x)\n"
            "  b_02 (txt/T.TXT:12, used 1x)\n"
            "reading time: 0:00:10 (9650 ms) at " +
                std::string(kAssumes) + "\n");
}

TEST(ScriptStats, JsonIsOneObjectAfterTheFindings) {
  StatsGame game;
  ToolRun run = Tool({"script", "lint", "--json", game.root(), "T", "--stats"});
  EXPECT_EQ(run.code, kExitOk) << run.err;
  // Each finding is its own JSON line, then one stats object follows; narration shows up as a
  // speaker of null.
  EXPECT_EQ(run.out,
            "{\"file\":\"txt/T.TXT\",\"line\":5,\"severity\":\"warning\",\"message\":\"\\\\c002: "
            "voice \\\"a_002\\\" not found (a_002.ogg or a_002.wav in cv/ or CV.AOS)\"}\n"
            "{\"file\":\"txt/T.TXT\",\"line\":12,\"severity\":\"warning\",\"message\":\"cvon: "
            "voice \\\"b_02\\\" not found (b_02.ogg or b_02.wav in cv/ or CV.AOS)\"}\n"
            "{\"stats\":{\"scripts\":1,\"textLines\":6,\"characters\":26,\"speakers\":["
            "{\"speaker\":\"春香\",\"lines\":3,\"characters\":12},"
            "{\"speaker\":\"秋\",\"lines\":2,\"characters\":7},"
            "{\"speaker\":null,\"lines\":1,\"characters\":7}],"
            "\"choiceBlocks\":1,\"choices\":2,\"voicedLines\":5,\"voicedTextLines\":3,"
            "\"cvonLines\":2,\"voicesUnchecked\":1,\"missingVoices\":["
            "{\"name\":\"a_002\",\"first\":\"txt/T.TXT:5\",\"uses\":1},"
            "{\"name\":\"b_02\",\"first\":\"txt/T.TXT:12\",\"uses\":1}],"
            "\"readingMs\":9650,\"assumes\":\"" +
                std::string(kAssumes) + "\"}}\n");
}

TEST(ScriptStats, FollowsTheFindings) {
  GameFolder game;
  WriteScript(game, "U", {"::START", "nosuch", "あ", "::END"});
  ToolRun run = Tool({"script", "lint", game.root(), "U", "--stats"});
  EXPECT_EQ(run.code, kExitBadData);
  // Only the text up to "reading time" is compared, so the timing line is left out of this check.
  EXPECT_EQ(run.out.substr(0, run.out.find("reading time")),
            "txt/U.TXT:2: error: unknown command or macro \"nosuch\"\n"
            "stats: 1 scripts, 1 text lines, 1 characters, 0 choice blocks (0 choices)\n"
            "  (narration): 1 lines, 1 characters\n"
            "voiced lines: 0 (0 text lines with \\c, 0 cvon); voices not found: 0\n");
}

// One script's lines and what the summary counts of them.
struct StatsCase {
  const char* name;
  std::vector<std::string> script;  // between ::START and ::END
  // Expected values compared against the ScriptStats that CollectScriptStats returns.
  uint64_t textLines;
  uint64_t characters;
  uint64_t choiceBlocks;
  uint64_t choices;
  uint64_t readingMs;
  // Names of the missing voices in the order the summary lists them.
  std::vector<std::string> missingVoices;
};

class ScriptStatsCount : public testing::TestWithParam<StatsCase> {};

TEST_P(ScriptStatsCount, CountsAsTheWindowShows) {
  const StatsCase& c = GetParam();
  GameFolder game;
  std::vector<std::string> lines = {"::START"};
  lines.insert(lines.end(), c.script.begin(), c.script.end());
  lines.push_back("::END");
  WriteScript(game, "T", lines);
  const ScriptStats s = CollectScriptStats(game.root(), {"T"});
  EXPECT_EQ(s.textLines, c.textLines);
  EXPECT_EQ(s.characters, c.characters);
  EXPECT_EQ(s.choiceBlocks, c.choiceBlocks);
  EXPECT_EQ(s.choices, c.choices);
  EXPECT_EQ(s.readingMs, c.readingMs);
  std::vector<std::string> missing;
  for (const MissingVoice& v : s.missingVoices) missing.push_back(v.name);
  EXPECT_EQ(missing, c.missingVoices);
}

// Times follow the kAssumes rule: "あ\\1い" counts 2 characters but times 3, giving 150 + 1000 =
// 1150, and a blank line splits "あい" and "うえ" into two texts of 1100 each.
const StatsCase kCounts[] = {
    // Lines that go on with a double-byte character join the text before.
    {"JoinedLinesAreOneText", {"あい", "うえ"}, 1, 4, 0, 0, 1200, {}},
    {"BlankLineSeparatesTexts", {"あい", "", "うえ"}, 2, 4, 0, 0, 2200, {}},
    // \1 is no character here but the auto timer counts it.
    {"DigitEscapeCountsForTimeOnly", {"あ\\1い"}, 1, 2, 0, 0, 1150, {}},
    // A voice at the end of a physical line: the text goes on with the next.
    {"VoiceAtLineEndJoinsTheNextLine", {"あ\\cv1", "[名]い"}, 1, 2, 0, 0, 1100, {"v1"}},
    {"InstantEndsTheText", {"あ\\iいう"}, 1, 1, 0, 0, 1050, {}},
    {"UnknownEscapeEndsTheText", {"あ\\zいう"}, 1, 1, 0, 0, 1050, {}},
    {"EachClickWaitGetsTheTime", {"あ\\pい\\pう"}, 1, 3, 0, 0, 3 * 1150, {}},
    {"SpeakerNameIsNotText", {"[名前]あ"}, 1, 1, 0, 0, 1050, {}},
    {"ChoicesOfTwoBlocks", {"/行く/帰る/残る//", "/はい//"}, 0, 0, 2, 4, 0, {}},
    {"AtMostFifteenChoices",
     {"/あ/い/う/え/お/か/き/く/け/こ/さ/し/す/せ/そ/た//"},
     0,
     0,
     1,
     15,
     0,
     {}},
    {"CvPrefixFollowsTheScript",
     {"cv(\"x_\")", "\\c1あ", "cv(\"y_\")", "\\c1い"},
     2,
     2,
     0,
     0,
     2100,
     {"x_1", "y_1"}},
    {"VoicesStartWithoutPrefix", {"\\cv9あ"}, 1, 1, 0, 0, 1050, {"v9"}},
    {"VoiceAfterThePageWaitIsNotPlayed", {"あ\\f\\cv9"}, 1, 1, 0, 0, 2 * 1050, {}},
    {"CvonTakesNoPrefix", {"cv(\"x_\")", "cvon(\"v1\")"}, 0, 0, 0, 0, 0, {"v1"}},
    {"CvonOfAVariableIsNotLookedUp", {"cvon($v)"}, 0, 0, 0, 0, 0, {}},
};

// Names each instance after StatsCase::name, so every name has to be a unique valid test
// identifier.
INSTANTIATE_TEST_SUITE_P(Cases, ScriptStatsCount, testing::ValuesIn(kCounts),
                         [](const testing::TestParamInfo<StatsCase>& test) {
                           return std::string(test.param.name);
                         });

TEST(ScriptStats, CountsEveryScriptNamedOnce) {
  GameFolder game;
  WriteScript(game, "A", {"::START", "[甲]あい", "::END"});
  WriteScript(game, "B", {"::START", "[甲]う", "[乙]えお", "::END"});
  // NONE has no file, so it adds nothing and scripts stays 2.
  const ScriptStats s = CollectScriptStats(game.root(), {"A", "B", "NONE"});
  EXPECT_EQ(s.scripts, 2u);
  ASSERT_EQ(s.speakers.size(), 2u);
  // Speakers come in order of first appearance, with counts summed across scripts: 甲 gets あい and
  // う, which is 2 lines and 3 characters.
  EXPECT_EQ(s.speakers[0].name, "甲");
  EXPECT_EQ(s.speakers[0].lines, 2u);
  EXPECT_EQ(s.speakers[0].characters, 3u);
  EXPECT_EQ(s.speakers[1].name, "乙");
  EXPECT_EQ(s.speakers[1].characters, 2u);
}

TEST(ScriptStats, TextListsTheFirstTwentyMissingVoices) {
  GameFolder game;
  std::vector<std::string> lines = {"::START"};
  for (int i = 1; i <= 21; ++i) lines.push_back("\\cv" + std::to_string(i) + "あ");
  lines.push_back("::END");
  WriteScript(game, "T", lines);
  // No script name is given here, yet the run still reports T's voices.
  ToolRun run = Tool({"script", "lint", game.root(), "--stats"});
  EXPECT_NE(run.out.find("voices not found: 21\n  v1 (txt/T.TXT:2, used 1x)\n"), std::string::npos)
      << run.out;
  // The text form stops after v20 and says how many remain, while the JSON run below must still
  // end its list with v21.
  EXPECT_NE(run.out.find("  v20 (txt/T.TXT:21, used 1x)\n  ... and 1 more (--json lists all)\n"
                         "reading time"),
            std::string::npos)
      << run.out;
  ToolRun json = Tool({"script", "lint", game.root(), "--stats", "--json"});
  EXPECT_NE(json.out.find("{\"name\":\"v21\",\"first\":\"txt/T.TXT:22\",\"uses\":1}]"),
            std::string::npos)
      << json.out;
}

}  // namespace
}  // namespace shiori::tool::script_stats_test
