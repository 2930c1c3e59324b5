#include "tools/script_lint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text_encoding.h"
#include "tests/res/game_folder.h"
#include "tests/tools/run_tool.h"
#include "tools/tool.h"

namespace shiori::tool {
namespace {

using res_testing::GameFolder;
using tool_testing::Tool;
using tool_testing::ToolRun;

std::vector<uint8_t> Bytes(std::string_view text) {
  return {text.begin(), text.end()};
}

// A game with a second script (sections START and SUB, the macro `greet`), a
// loose picture and music, and archived ones; the script under test is
// txt/T.TXT, written from UTF-8 lines.
class LintGame {
 public:
  LintGame() {
    Script("OTHER",
           {"::START", "^macro(\"greet\")", "nop", "^endm", "nop", "::SUB", "^ret", "::END"});
    game_.Write("grp/Sky.BMP", "picture");
    game_.WriteArchive("GRP.AOS", {{"hero.cmp", Bytes("packed")}});
    game_.Write("bgm/song.ogg", "music");
    game_.WriteArchive("SE.AOS", {{"step.wav", Bytes("effect")}});
  }
  void Script(const std::string& stem, const std::vector<std::string>& lines) const {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    game_.Write("txt/" + stem + ".TXT", platform::Utf8ToSjis(text));
  }
  std::string root() const { return game_.root(); }

 private:
  GameFolder game_;
};

struct LintCase {
  const char* name;
  std::vector<std::string> script;
  std::string expected;  // the findings, txt/T.TXT's own lines
};

class ScriptLintFault : public testing::TestWithParam<LintCase> {};

TEST_P(ScriptLintFault, ReportsItsFindingsAtTheirLines) {
  const LintCase& c = GetParam();
  LintGame game;
  game.Script("T", c.script);
  ToolRun run = Tool({"script", "lint", game.root(), "T"});
  EXPECT_EQ(run.out, c.expected);
  const bool error = c.expected.find(": error: ") != std::string::npos;
  EXPECT_EQ(run.code, error ? kExitBadData : kExitOk) << run.err;
}

const LintCase kFaults[] = {
    // Jumps.
    {"LocalLabelOfAnotherSection",
     {"::START", "^jp(there)", "::SUB", ":there", "::END"},
     "txt/T.TXT:2: error: ^jp to \":there\": no such local label in this section\n"},
    {"JsbToMissingLabel",
     {"::START", ":here", "^jsb(gone)", "::END"},
     "txt/T.TXT:3: error: ^jsb to \":gone\": no such local label in this section\n"},
    {"GoToMissingScript",
     {"::START", "^go(NOSUCH)", "::END"},
     "txt/T.TXT:2: error: ^go to script \"NOSUCH\": no such script (txt/NOSUCH.TXT, "
     "SCR/NOSUCH.scr or SCR.AOS)\n"},
    {"GsbToMissingSectionOfAnotherScript",
     {"::START", "^gsb(OTHER.NONE)", "::END"},
     "txt/T.TXT:2: error: ^gsb to \"OTHER.NONE\": script \"OTHER\" has no section \"::NONE\"\n"},
    {"GoToMissingSectionHere",
     {"::START", "^go(.SUB)", "::END"},
     "txt/T.TXT:2: error: ^go to \".SUB\": this script has no section \"::SUB\"\n"},
    {"GoTargetWithoutClosingBracket",
     {"::START", "^go(OTHER", "::END"},
     "txt/T.TXT:2: error: ^go needs (stem), (stem.section) or (.section)\n"},
    // Blocks: they end with their section.
    {"IfLeftOpenAtSectionEnd",
     {"::START", "^if(1)", "nop", "::SUB", "^endi", "::END"},
     "txt/T.TXT:2: error: ^if is not closed by ^endi before the section ends\n"
     "txt/T.TXT:5: error: ^endi without an open ^if\n"},
    {"InnerBlockLeftOpenByOuterClose",
     {"::START", "^wh(1)", "^if(1)", "^endw", "::END"},
     "txt/T.TXT:3: error: ^if is not closed by ^endi before the ^endw on line 4 closes the ^wh "
     "on line 2\n"},
    {"ElseOutsideIf",
     {"::START", "^else", "::END"},
     "txt/T.TXT:2: error: ^else is not inside an ^if block\n"},
    {"CaseInsideLoopNotSwitch",
     {"::START", "^wh(1)", "^case(1)", "^endw", "::END"},
     "txt/T.TXT:3: error: ^case is not inside an ^sw block (the innermost open block is the ^wh "
     "on line 2)\n"},
    {"ElifAfterElse",
     {"::START", "^if(1)", "^else", "^elif(1)", "^endi", "::END"},
     "txt/T.TXT:4: error: ^elif after the ^else of the ^if on line 2 is never reached\n"},
    {"SwitchNotClosed",
     {"::START", "^sw(%a)", "^case(1)", "::END"},
     "txt/T.TXT:2: error: ^sw is not closed by ^ends before the section ends\n"},
    {"BreakOutsideLoop",
     {"::START", "^if(1)", "^brk", "^endi", "^wh(1)", "^endw", "^cont", "::END"},
     "txt/T.TXT:3: error: ^brk is not inside a ^wh loop\n"
     "txt/T.TXT:7: error: ^cont is not inside a ^wh loop\n"},
    // Names. The macro definition and the comment take physical lines only.
    {"UnknownCommandAfterMacroAndComment",
     {"::START", "^macro(\"local\")", "nop", "^endm", "# a note", "frobnicate(1)", "local", "greet",
      "::END"},
     "txt/T.TXT:6: error: unknown command or macro \"frobnicate\"\n"},
    {"UnknownKeyword",
     {"::START", "^goto(x)", "::END"},
     "txt/T.TXT:2: error: unknown keyword \"^goto\"\n"},
    // Resources named by literals: warnings only.
    {"MissingPictures",
     {"::START", "bgon(\"night\",0,0)", "chon(1,\"hero2\",0,0)", "cgon(\"cg.png\",0,0)", "::END"},
     "txt/T.TXT:2: warning: bgon: picture \"night\" not found (night.abm, .bmp or .cmp in grp/ "
     "or GRP.AOS)\n"
     "txt/T.TXT:3: warning: chon: picture \"hero2\" not found (hero2.abm, .bmp or .cmp in grp/ "
     "or GRP.AOS)\n"
     "txt/T.TXT:4: warning: cgon: picture \"cg.png\" not found (cg.png in grp/ or GRP.AOS)\n"},
    {"MissingSounds",
     {"::START", "bgmon(\"step\",0)", "seon(\"song\",0,0)", "envon(\"rain\",1)", "::END"},
     "txt/T.TXT:2: warning: bgmon: music \"step\" not found (step.ogg or step.wav in bgm/ or "
     "BGM.AOS)\n"
     "txt/T.TXT:3: warning: seon: sound effect \"song\" not found (song.ogg or song.wav in se/ or "
     "SE.AOS)\n"
     "txt/T.TXT:4: warning: envon: ambience \"rain\" not found (rain.ogg or rain.wav in se/ or "
     "SE.AOS)\n"},
    // Every construct used rightly.
    {"CleanScript",
     {"::START",
      "nop",
      "$t = \"OTHER.SUB\"",
      "%a = 1",
      "^if(%a == 1)",
      "^wh(%a < 3)",
      "%a += 1",
      "^if(%a == 2)",
      "^cont",
      "^elif(%a == 9)",
      "^brk",
      "^else",
      "nop",
      "^endi",
      "^endw",
      "^elif(%a == 2)",
      "^else",
      "^endi",
      "^sw(%a)",
      "^case(1)",
      "^df",
      "^ends",
      "^jsb(sub)",
      "^gsb(OTHER.SUB)",
      "^gsb($t)",
      "^jp($t)",
      "greet",
      "[花子]「こんにちは」",
      "/はい/いいえ//",
      "bgon(\"sky\",0,0)",
      "chon(1,\"hero\",LEFT,0)",
      "bgon($t,0,0)",
      "cgon(\"Sky.bmp\",0,0)",
      "bgmon(\"song\",0)",
      "seon(\"step\",0,0)",
      "envon(\"step\",1)",
      "^go(.SUB)",
      ":sub",
      "^ret",
      "::SUB",
      "^go(OTHER)",
      "::END"},
     ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, ScriptLintFault, testing::ValuesIn(kFaults),
                         [](const testing::TestParamInfo<LintCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(ScriptLint, JsonPrintsOneEscapedObjectPerFinding) {
  LintGame game;
  game.Script("T", {"::START", "bgon(\"空\",0,0)", "::END"});
  ToolRun run = Tool({"script", "lint", "--json", game.root(), "T"});
  EXPECT_EQ(run.code, kExitOk) << run.err;
  EXPECT_EQ(run.out,
            "{\"file\":\"txt/T.TXT\",\"line\":2,\"severity\":\"warning\",\"message\":\"bgon: "
            "picture \\\"空\\\" not found (空.abm, .bmp or .cmp in grp/ or GRP.AOS)\"}\n");
}

TEST(ScriptLint, LintsEveryScriptWhenNoneIsNamed) {
  LintGame game;
  game.Script("A", {"::START", "^go(B)", "::END"});
  game.Script("B", {"::START", "nop", "::END"});
  ToolRun clean = Tool({"script", "lint", game.root()});
  EXPECT_EQ(clean.code, kExitOk) << clean.err;
  EXPECT_EQ(clean.out, "");

  game.Script("B", {"::START", "oops", "::END"});
  game.Script("A", {"::START", "^go(B.X)", "::END"});
  ToolRun broken = Tool({"script", "lint", game.root()});
  EXPECT_EQ(broken.code, kExitBadData);
  EXPECT_EQ(broken.out,
            "txt/A.TXT:2: error: ^go to \"B.X\": script \"B\" has no section \"::X\"\n"
            "txt/B.TXT:2: error: unknown command or macro \"oops\"\n");

  ToolRun missing = Tool({"script", "lint", game.root(), "NOSUCH"});
  EXPECT_EQ(missing.code, kExitBadData);
  EXPECT_EQ(missing.out, "NOSUCH:0: error: no such script\n");
  EXPECT_EQ(Tool({"script", "lint"}).code, kExitUsage);
}

}  // namespace
}  // namespace shiori::tool
