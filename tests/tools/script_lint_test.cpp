/*
 * Tests the script lint. Each kFaults case writes txt/T.TXT into a fresh LintGame and compares the
 * findings text exactly. The exit code must be bad data exactly when a finding is an error, and
 * warnings alone exit ok. LintGame supplies a second script, OTHER, and resources both loose and
 * archived, so references resolve or miss on purpose. Further tests cover files that are not
 * Shift-JIS, JSON output, linting the whole game and the gallery lists, which are checked only
 * then.
 */
#include "tools/script_lint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text_encoding.h"
#include "res/gallery_list.h"
#include "tests/res/game_folder.h"
#include "tests/tools/run_tool.h"
#include "tools/tool.h"

namespace shiori::tool::script_lint_test {
namespace {

using res_testing::GameFolder;
using tool_testing::Tool;
using tool_testing::ToolRun;

// Turns text into the byte vectors that archive entries take.
std::vector<uint8_t> Bytes(std::string_view text) {
  return {text.begin(), text.end()};
}

// A game with a second script (sections START and SUB, the macro `greet`
// whose body declares %inMacro, and a var of $fromOther), a loose picture
// and music, and archived ones; the script under test is txt/T.TXT, written
// from UTF-8 lines.
class LintGame {
 public:
  LintGame() {
    // Several cases rely on this script. UndeclaredVariables counts %inMacro, declared inside a
    // macro body, and $fromOther as declared. CleanScript calls greet and jumps to OTHER.SUB.
    Script("OTHER", {"::START", "^macro(\"greet\")", "var%inMacro", "^endm", "var$fromOther",
                     "::SUB", "^ret", "::END"});
    // The name is written with capitals and an upper-case extension. CleanScript's bgon("sky") and
    // cgon("Sky.bmp") still find it, so picture lookups ignore letter case.
    game_.Write("grp/Sky.BMP", "picture");
    // hero exists only packed in the archive. chon(…"hero"…) is found there while "hero2" is
    // reported.
    game_.WriteArchive("GRP.AOS", {{"hero.cmp", Bytes("packed")}});
    game_.Write("bgm/song.ogg", "music");
    // step.wav is a sound effect. seon("step") finds it, but bgmon("step") looks in bgm/ and
    // BGM.AOS only and reports it missing.
    game_.WriteArchive("SE.AOS", {{"step.wav", Bytes("effect")}});
    game_.Write("cv/V01.ogg", "voice");
    // cvon("v01") finds cv/V01.ogg despite the case. With the prefix hr/, \c002 finds the archived
    // hr/002.ogg while \c001 is reported.
    game_.WriteArchive("CV.AOS", {{"hr/002.ogg", Bytes("voice")}});
  }
  // The UTF-8 lines are joined with CRLF and converted to Shift-JIS. RawScript writes its bytes
  // unchanged, for the encoding tests.
  void Script(const std::string& stem, const std::vector<std::string>& lines) const {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    game_.Write("txt/" + stem + ".TXT", platform::Utf8ToSjis(text));
  }
  void RawScript(const std::string& stem, const std::string& bytes) const {
    game_.Write("txt/" + stem + ".TXT", bytes);
  }
  std::string root() const { return game_.root(); }
  const GameFolder& folder() const { return game_; }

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
  // An error sets the exit code; a case with warnings only, or none, must exit ok.
  const bool error = c.expected.find(": error: ") != std::string::npos;
  EXPECT_EQ(run.code, error ? kExitBadData : kExitOk) << run.err;
}

// Each case's expected text lists every finding for T.TXT, in line order, one per line. An empty
// string means the script must lint with no findings at all.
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
     {"::START", "^if(%reg==1)", "nop", "::SUB", "^endi", "::END"},
     "txt/T.TXT:2: error: ^if is not closed by ^endi before the section ends\n"
     "txt/T.TXT:5: error: ^endi without an open ^if\n"},
    {"InnerBlockLeftOpenByOuterClose",
     {"::START", "^wh(%reg<3)", "^if(%reg==1)", "^endw", "::END"},
     "txt/T.TXT:3: error: ^if is not closed by ^endi before the ^endw on line 4 closes the ^wh "
     "on line 2\n"},
    {"ElseOutsideIf",
     {"::START", "^else", "::END"},
     "txt/T.TXT:2: error: ^else is not inside an ^if block\n"},
    {"CaseInsideLoopNotSwitch",
     {"::START", "^wh(%reg<3)", "^case(1)", "^endw", "::END"},
     "txt/T.TXT:3: error: ^case is not inside an ^sw block (the innermost open block is the ^wh "
     "on line 2)\n"},
    {"ElifAfterElse",
     {"::START", "^if(%reg==1)", "^else", "^elif(%reg==2)", "^endi", "::END"},
     "txt/T.TXT:4: error: ^elif after the ^else of the ^if on line 2 is never reached\n"},
    {"SwitchNotClosed",
     {"::START", "^sw(%reg)", "^case(1)", "::END"},
     "txt/T.TXT:2: error: ^sw is not closed by ^ends before the section ends\n"},
    {"BreakOutsideLoop",
     {"::START", "^if(%reg==1)", "^brk", "^endi", "^wh(%reg<3)", "^endw", "^cont", "::END"},
     "txt/T.TXT:3: error: ^brk is not inside a ^wh loop\n"
     "txt/T.TXT:7: error: ^cont is not inside a ^wh loop\n"},
    // Names. The macro definition and the comment take physical lines only.
    {"UnknownCommandAfterMacroAndComment",
     {"::START", "^macro(\"local\")", "nop", "^endm", "# a note", "frobnicate(1)", "local", "greet",
      "::END"},
     "txt/T.TXT:6: error: unknown command or macro \"frobnicate\"\n"},
    // A macro's body is checked where it is written, as a section of its
    // own (its lines take no line numbers of the script, but physical ones).
    {"FaultsInsideAMacroBody",
     {"::START", "^macro(\"m\")", "bout(1.5)", "^if(%reg==1)", "^endm", "m", "::END"},
     "txt/T.TXT:3: error: bout: value 1 (\"1.5\") is a float, but the command reads an integer "
     "there\n"
     "txt/T.TXT:4: error: ^if is not closed by ^endi before the section ends\n"},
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
    // Pictures a command takes in one mode only: a transition's mask, the
    // window and backlog pictures of their picture properties, the overlay.
    // The same slots in other modes hold no name.
    {"MissingPicturesOfModes",
     {"::START", "ud(OL_MASK,\"wipe\",500)", "ud(OL_RGB,\"wipe\")", "wnd(0,FRM,\"frame\",0,0)",
      "wnd(0,BTN,\"Sky\",\"SAVE\",0,0,\"hover\",0,0)", "wnd(0,SIZE,\"x\")",
      "wbl(6,\"logframe\",0,0)", "wbl(9,\"hero\",0,0,0)", "filter(1,\"mist\",1,0)",
      "filter(0,\"mist\")", "bmp(\"shot\")", "btnset(0,\"btn\",0,0)", "::END"},
     "txt/T.TXT:2: warning: ud: mask \"wipe.msk\" not found (wipe.msk in grp/ or GRP.AOS)\n"
     "txt/T.TXT:4: warning: wnd: window picture \"frame\" not found (frame.abm, .bmp or .cmp in "
     "grp/ or GRP.AOS)\n"
     "txt/T.TXT:5: warning: wnd: window picture \"hover\" not found (hover.abm, .bmp or .cmp in "
     "grp/ or GRP.AOS)\n"
     "txt/T.TXT:7: warning: wbl: backlog picture \"logframe\" not found (logframe.abm, .bmp or "
     ".cmp in grp/ or GRP.AOS)\n"
     "txt/T.TXT:9: warning: filter: overlay picture \"mist.abm\" not found (mist.abm in grp/ or "
     "GRP.AOS)\n"
     "txt/T.TXT:11: warning: bmp: picture \"shot\" not found (shot.abm, .bmp or .cmp in grp/ or "
     "GRP.AOS)\n"
     "txt/T.TXT:12: warning: btnset: button picture \"btn\" not found (btn.abm, .bmp or .cmp in "
     "grp/ or GRP.AOS)\n"},
    // Voices: cvon by its name, \c by the cv() prefix set before it in the
    // same script; after cv() with a variable the prefix is not known.
    {"MissingVoices",
     {"::START", "var$p", "cvon(\"v01\")", "\\cv01あ", "cv(\"hr/\")", "\\c001あ", "\\c002い",
      "cv($p)", "\\c003う", "::END"},
     "txt/T.TXT:6: warning: \\c001: voice \"hr/001\" not found (hr/001.ogg or hr/001.wav in cv/ "
     "or CV.AOS)\n"},
    // Variables used but declared nowhere: by var or def in any script or
    // macro body, by global, or by the engine (reg, dbg, bgm, cv).
    {"UndeclaredVariables",
     {"::START", "var%n,$name", "%n=%count+1", "%total+=%n%2", "$nmae=\"x\"+$name",
      "^if($title==\"a\")", "^endi", "bgon($bg,0,0)", "[\\sname]「\\shero」", "", "%n=%n!=%reg",
      "%n=%dbg+%inMacro", "$name=$fromOther+$bgm+$cv", "global(%score,%n)", "global(%best,%nobest)",
      "%n=%score+%best", "def名前\"ハル\"", "$name=$名前", "::END"},
     "txt/T.TXT:3: warning: \"%count\": \"count\" is declared by no var in any script of the "
     "game; the engine reads it as 0\n"
     "txt/T.TXT:4: warning: \"%total\": \"total\" is declared by no var in any script of the "
     "game; the engine drops the assignment\n"
     "txt/T.TXT:5: warning: \"$nmae\": \"nmae\" is declared by no var in any script of the "
     "game; the engine drops the assignment\n"
     "txt/T.TXT:6: warning: \"$title\": \"title\" is declared by no var in any script of the "
     "game; the engine reads it as an empty string\n"
     "txt/T.TXT:8: warning: \"$bg\": \"bg\" is declared by no var in any script of the game; "
     "the engine shows a message and passes an empty string\n"
     "txt/T.TXT:9: warning: \"\\shero\": \"hero\" is declared by no var in any script of the "
     "game; the text shows nothing in its place\n"
     "txt/T.TXT:11: error: \"%n\": in the expression \"%n!=%reg\", the engine stops reading at "
     "\"!=%reg\" and ignores the rest\n"
     "txt/T.TXT:15: warning: \"%nobest\": \"nobest\" is declared by no var in any script of the "
     "game; the engine shows a message and passes 0\n"},
    {"VariableUsedAsAnotherType",
     {"::START", "var%count,$place", "$count=\"x\"", "%count=%place", "", "[アキ]「\\scount！」",
      "", "que(\"q\")", "%count=%q", "debug(!count)", "::END"},
     "txt/T.TXT:3: warning: \"$count\": \"count\" is declared an integer (txt/T.TXT:2), not a "
     "string\n"
     "txt/T.TXT:4: warning: \"%place\": \"place\" is declared a string (txt/T.TXT:2), not an "
     "integer\n"
     "txt/T.TXT:6: warning: \"\\scount\": \"count\" is declared an integer (txt/T.TXT:2), not "
     "a string; the text shows nothing in its place\n"
     "txt/T.TXT:9: warning: \"%q\": \"q\" is declared a que (txt/T.TXT:8), not an integer\n"
     "txt/T.TXT:10: warning: \"!count\": \"count\" is declared an integer (txt/T.TXT:2), not a "
     "float\n"},
    // Containers: a que's commands (enque, deque), a stack's (push, pop) and
    // a pool's (pick, insp, delp, swap); enque/push/deque/pop serve a pool.
    {"ContainerCommandsOfAnotherKind",
     {"::START", "que(\"q\",1)", "stack(\"st\")", "pool(\"p\")", "var%plain", "enque(\"q\",2)",
      "pop(\"q\")", "deque(\"st\")", "pick(\"q\")", "push(\"p\",1)", "enque(\"plain\",1)",
      "deque(\"nosuch\")", "::END"},
     "txt/T.TXT:7: warning: pop: \"q\" is declared a que (txt/T.TXT:2), but pop is a stack's "
     "command\n"
     "txt/T.TXT:8: warning: deque: \"st\" is declared a stack (txt/T.TXT:3), but deque is a que's "
     "command\n"
     "txt/T.TXT:9: warning: pick: \"q\" is declared a que (txt/T.TXT:2), but pick is a pool's "
     "command\n"
     "txt/T.TXT:11: error: enque: \"plain\" is declared an integer (txt/T.TXT:5), not a "
     "container; the engine shows a message and the line has no effect\n"
     "txt/T.TXT:12: error: deque: \"nosuch\" is declared by no que, stack or pool in any script "
     "of the game; the engine shows a message and the line has no effect\n"},
    // A container named by a variable may be any: an undeclared one is not
    // certain.
    {"ContainerNamedByVariable",
     {"::START", "var$n", "$n=\"a\"", "que($n)", "deque(\"b\")", "::END"},
     ""},
    // Window 0 shows 2 lines of 4 characters, window 1 3 lines; window 2 is
    // given two text areas, so it is not checked. The text before the first
    // ">N" has no known window. Consecutive text lines are joined with "\n".
    {"TextLongerThanItsWindow",
     {"::START",
      "wnd(3, NUM)",
      "wnd(0, TXT, 0, 0, 20, 20, 2, 4)",
      "wnd(1, TXT, 0, 0, 20, 20, 3, 4)",
      "wnd(2, TXT, 0, 0, 20, 20, 1, 1)",
      "wnd(2, TXT, 0, 0, 20, 20, 1, 2)",
      "あいうえおかきくけこ",
      "",
      ">0",
      "あいうえおかき",
      "",
      "あいうえおかきくけ",
      "",
      "あいうえ。、",
      "",
      "あいう",
      "えおか",
      "いう",
      "",
      "[アキ]あいうえお",
      "",
      "あいうえ\\fかきくけこさしすせそ",
      "",
      ">1",
      "[アキ]あいうえおかき",
      "",
      "[アキ]あいうえおかきくけ",
      "",
      ">2",
      "あいうえおかきくけこ",
      "",
      "::END"},
     "txt/T.TXT:12: warning: text needs 3 lines in window 0, which has 2 lines of 4 characters; "
     "the "
     "rest is typed over its top lines\n"
     "txt/T.TXT:16: warning: text needs 3 lines in window 0, which has 2 lines of 4 characters; "
     "the "
     "rest is typed over its top lines\n"
     "txt/T.TXT:20: warning: text needs 3 lines in window 0, which has 2 lines of 4 characters "
     "(the "
     "first for the speaker's name); the rest is typed over its top lines\n"
     "txt/T.TXT:27: warning: text needs 4 lines in window 1, which has 3 lines of 4 characters "
     "(the "
     "first for the speaker's name); the rest is typed over its top lines\n"},
    // Argument lists against the command table: a value of the wrong type
    // is read as bytes of another kind (error); a name left out loads
    // nothing (error); a number left out reads 0 and values past the last
    // are ignored (warnings).
    {"ArgumentCountsAndTypes",
     {"::START", "bout(500.0)", "wait", "bgon()", "seon(\"step\",0,1,2)", "title(1)", "num(5)",
      "wnd(0,TXT,\"x\")", "max(1,2,3,4,5,6,7,8,9,10,11)", "ud(OL_FADE,500)", "title\"x\"", "cls",
      "::END"},
     "txt/T.TXT:2: error: bout: value 1 (\"500.0\") is a float, but the command reads an "
     "integer there\n"
     "txt/T.TXT:3: warning: wait takes at least 1 value, not 0 (missing: an integer); the engine "
     "reads 0 in their place\n"
     "txt/T.TXT:4: error: bgon takes at least 1 value, not 0 (missing: a string); the engine "
     "reads an empty name in their place\n"
     "txt/T.TXT:5: warning: seon takes at most 3 values, not 4; the engine ignores the rest\n"
     "txt/T.TXT:6: error: title: value 1 (\"1\") is an integer, but the command reads a string "
     "there\n"
     "txt/T.TXT:7: error: num: value 1 (\"5\") is an integer, but the command reads a string "
     "there\n"
     "txt/T.TXT:9: error: max: 11 values; the engine shows a message and drops all after the "
     "tenth\n"
     "txt/T.TXT:10: error: ud: unknown constant \"OL_FADE\" in the argument list; the engine "
     "shows a message and reads no further\n"
     "txt/T.TXT:11: error: title: \"\"x\"\" after the command is no argument list (values go "
     "in parentheses right after the name); the engine reads no values\n"},
    // Strings, comparisons and assignments the engine reads otherwise than
    // they are written.
    {"LineSyntax",
     {"::START",
      "var$name",
      "title(\"abc)",
      "$name=\"it's",
      "^if(%reg==)",
      "^endi",
      "^if(%reg=1)",
      "^endi",
      "^wh(%reg<3&&%reg>0)",
      "^endw",
      "^if(\"a\"<=\"b\")",
      "^endi",
      "^if(%reg)",
      "^endi",
      "%reg=(1+2",
      "%reg+1",
      "%reg==1",
      "%reg=-%reg",
      "%reg=2*",
      "$name-=\"x\"",
      "!f=1.5",
      "seon('step\",0)",
      "::END"},
     "txt/T.TXT:3: error: the string \"abc) is not closed by '\"' before the line ends; the "
     "engine takes the rest of the line into it\n"
     "txt/T.TXT:4: error: the string \"it's is not closed by '\"' before the line ends; the "
     "engine takes the rest of the line into it\n"
     "txt/T.TXT:5: error: ^if: the comparison \"%reg==)\" has no value after \"==\"; the engine "
     "compares with 0\n"
     "txt/T.TXT:7: error: ^if: \"=\" does not compare numbers; the engine shows a message and "
     "takes the condition as false\n"
     "txt/T.TXT:9: error: ^wh: the engine tests one comparison and ignores \"&&%reg>0)\" after "
     "it\n"
     "txt/T.TXT:11: error: ^if: \"<=\" does not compare strings; the engine shows a message and "
     "takes the condition as false\n"
     "txt/T.TXT:13: error: ^if: no comparison operator at \")\"; the engine shows a message and "
     "takes the condition as false\n"
     "txt/T.TXT:15: error: \"%reg\": in the expression \"(1+2\", a \"(\" is not closed; the "
     "engine shows a message\n"
     "txt/T.TXT:16: error: \"%reg\": \"+\" assigns nothing (\"+=\" would); the engine changes "
     "nothing\n"
     "txt/T.TXT:17: error: \"%reg\": \"==\" compares and assigns nothing; the engine shows a "
     "message\n"
     "txt/T.TXT:18: error: \"%reg\": in the expression \"-%reg\", \"-\" is no number (a sign "
     "goes with a number literal only)\n"
     "txt/T.TXT:19: error: \"%reg\": in the expression \"2*\", a value is missing at the end\n"
     "txt/T.TXT:20: error: \"$name-=\"x\"\": \"-=\" does not assign a string (= or += do); the "
     "engine changes nothing\n"
     "txt/T.TXT:21: warning: \"!f=1.5\": a \"!\" assignment has no effect (a float takes a "
     "value only from var, def or global)\n"},
    // Every construct used rightly.
    {"CleanScript",
     {"::START",
      "nop",
      "var%a,$t",
      "que(\"q\")",
      "enque(\"q\",%a)",
      "deque(\"q\")",
      "stack(\"s\",$t)",
      "push(\"s\",1)",
      "pop(\"s\")",
      "wnd(1, NUM)",
      "wnd(0, TXT, 0, 0, 20, 20, 3, 10)",
      ">0",
      "[\\st]「\\st」",
      "",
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

// The case name becomes the test's name, so names must be unique and usable as test identifiers.
INSTANTIATE_TEST_SUITE_P(Cases, ScriptLintFault, testing::ValuesIn(kFaults),
                         [](const testing::TestParamInfo<LintCase>& test) {
                           return std::string(test.param.name);
                         });

// What the engine reads is Shift-JIS: a script saved as UTF-8 is an error
// as a whole and at each character Shift-JIS lacks; a byte that is no
// Shift-JIS character is a warning at its line.
TEST(ScriptLint, ScriptsThatAreNotShiftJis) {
  LintGame game;
  game.RawScript("U", "::START\r\n[アキ]こんにちは\r\nnop\r\n花😀です\r\n::END\r\n");
  ToolRun utf8 = Tool({"script", "lint", game.root(), "U"});
  EXPECT_EQ(utf8.out,
            "txt/U.TXT:1: error: the script is UTF-8, but the engine reads Shift-JIS: its text "
            "shows as garbage (shiori-tool sjis encode converts it)\n"
            "txt/U.TXT:4: error: \"😀\" (U+1F600) has no Shift-JIS form; the engine cannot show "
            "it\n");
  EXPECT_EQ(utf8.code, kExitBadData);

  game.RawScript("S", platform::Utf8ToSjis("::START\r\nあ\r\n") + "\x82\x20x\r\n::END\r\n");
  ToolRun sjis = Tool({"script", "lint", game.root(), "S"});
  EXPECT_EQ(sjis.out,
            "txt/S.TXT:3: warning: byte 0x82 at column 1 is no Shift-JIS character; the engine "
            "shows an odd glyph or none\n");
  EXPECT_EQ(sjis.code, kExitOk);
}

TEST(ScriptLint, JsonPrintsOneEscapedObjectPerFinding) {
  LintGame game;
  game.Script("T", {"::START", "bgon(\"空\",0,0)", "::END"});
  ToolRun run = Tool({"script", "lint", "--json", game.root(), "T"});
  EXPECT_EQ(run.code, kExitOk) << run.err;
  // Quotes inside the message are escaped as \" while the non-ASCII name stays as it is. The line
  // number is a JSON number, not a string.
  EXPECT_EQ(run.out,
            "{\"file\":\"txt/T.TXT\",\"line\":2,\"severity\":\"warning\",\"message\":\"bgon: "
            "picture \\\"空\\\" not found (空.abm, .bmp or .cmp in grp/ or GRP.AOS)\"}\n");
}

TEST(ScriptLint, LintsEveryScriptWhenNoneIsNamed) {
  LintGame game;
  game.Script("A", {"::START", "^go(B)", "::END"});
  game.Script("B", {"::START", "nop", "::END"});
  // With no stem named, every script is linted, OTHER included, and the gallery lists too, of
  // which this game has none.
  ToolRun clean = Tool({"script", "lint", game.root()});
  EXPECT_EQ(clean.code, kExitOk) << clean.err;
  EXPECT_EQ(clean.out, "");

  game.Script("B", {"::START", "oops", "::END"});
  // A's target is checked against B as it is now, with no section X. The findings come sorted by
  // file: A's before B's.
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

// The galleries' lists, when the whole game is linted: a record whose
// picture the gallery cannot find, as NAME.bmp or NAME.abm loose in grp/ or
// in GRP.AOS (any letter case; a packed .cmp is not looked for), is a
// warning with its list and index; a list that does not read, an error.
TEST(ScriptLint, GalleryRecordsWhosePicturesAreMissing) {
  LintGame game;
  const GameFolder& files = game.folder();
  // This rewrites GRP.AOS. ev02 is found as EV02.ABM despite the case, while hero.cmp is not
  // looked for, so hero is reported.
  files.WriteArchive("GRP.AOS", {{"hero.cmp", Bytes("packed")}, {"EV02.ABM", Bytes("anim")}});
  auto list = [](std::vector<std::string> names) {
    GalleryList l;
    // Record names are stored as Shift-JIS, like script text. There is one group.
    for (std::string& name : names) l.records.push_back({platform::Utf8ToSjis(name)});
    l.groupCount = 1;
    return BuildGalleryList(l);
  };
  // Lists are found loose in txt/ and SCR/ and inside SCR.AOS, as the paths in the findings show.
  // Record indices count from 0, so record 1 is hero and record 3 is 光, and lines are given as 0.
  files.Write("txt/cglist00.dat", list({"sky", "hero", "ev02", "光"}));
  // Three bytes are shorter than the list's two counts, so this list is an error and the exit code
  // says bad data.
  files.Write("SCR/cglist01.dat", "bad");
  files.WriteArchive("SCR.AOS", {{"hmlist03.dat", list({"Sky", "h01"})}});
  ToolRun run = Tool({"script", "lint", game.root()});
  EXPECT_EQ(run.out,
            "txt/cglist00.dat:0: warning: record 1: picture \"hero\" not found (hero.bmp or .abm "
            "in grp/ or GRP.AOS)\n"
            "txt/cglist00.dat:0: warning: record 3: picture \"光\" not found (光.bmp or .abm in "
            "grp/ or GRP.AOS)\n"
            "SCR/cglist01.dat:0: error: not a gallery list the engine can read: shorter than its "
            "two counts\n"
            "SCR.AOS/hmlist03.dat:0: warning: record 1: picture \"h01\" not found (h01.bmp or "
            ".abm in grp/ or GRP.AOS)\n");
  EXPECT_EQ(run.code, kExitBadData) << run.err;

  // Naming scripts lints those scripts only.
  ToolRun named = Tool({"script", "lint", game.root(), "OTHER"});
  EXPECT_EQ(named.out, "");
  EXPECT_EQ(named.code, kExitOk) << named.err;
}

}  // namespace
}  // namespace shiori::tool::script_lint_test
