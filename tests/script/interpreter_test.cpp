// Scripts run by the interpreter over a virtual clock; each case checks the
// variables a small script leaves behind, or the messages it shows.
#include "script/interpreter.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/skip_state.h"
#include "tests/script/script_test_support.h"
#include "tests/support/null_hosts.h"

namespace shiori::script::interpreter_test {
namespace {

using testkit::EngineFixture;
using testkit::Utf8;

// The host counts text lines and font changes and reports a clock that the test sets by hand.
// Waits end only when a test advances `now`.
struct TestHost : shiori::testkit::NullScriptHost {
  uint32_t now = 1000;
  int textLines = 0;
  int fontChanges = 0;
  uint32_t Now() override { return now; }
  void TextLine(std::string_view) override { ++textLines; }
  void FontChanged() override { ++fontChanges; }
  std::string positions;  // "line:local-label " of each read position recorded
  void RecordReadPosition(const ScriptContext& root) override {
    positions += std::to_string(root.lineNumber) + ":" + root.currentLocalLabel + " ";
  }
};

// Members are built in declaration order, so `in` must stay declared after host and flags, because
// it keeps references to both.
struct ScriptRun : EngineFixture {
  TestHost host;
  EngineFlags flags;
  Interpreter in{engine, host, flags};

  // Loads the scripts (START first) and runs frames as the frame loop does.
  explicit ScriptRun(std::map<std::string, std::string> scripts) {
    // Every script is registered before Start, so START and any file it calls can be found.
    for (auto& [stem, text] : scripts) Script(stem, text);
    in.Start();
  }
  // One frame's run of lines; returns the lines executed.
  uint64_t Frame() {
    // A step sets runAgain to 1 to ask for another step in the same frame. Resetting it first
    // stops a stale 1 from repeating steps forever.
    const uint64_t before = in.linesExecuted;
    do {
      flags.runAgain = 0;
      in.Step();
    } while (flags.runAgain == 1);
    return in.linesExecuted - before;
  }
  void Frames(int n) {
    // Stops early once the script has ended, so extra frames cost nothing.
    for (int i = 0; i < n && !in.Ended(); ++i) Frame();
  }
  int32_t Int(const char* name) {
    const ScriptNode* n = FindNode(engine.root.variableList, name);
    // -99999 marks a variable that was never declared; a declared one starts at 0.
    return n ? NodeInt(*n) : -99999;
  }
  std::string Str(const char* name) {
    const ScriptNode* n = FindNode(engine.root.variableList, name);
    return n ? Utf8(NodeString(*n)) : "<none>";
  }
  std::vector<std::string> Boxes() { return box.Lines(); }
};

// Unlike StartScript this adds no filler line, for files entered by a call, whose first line does
// run.
std::string Lines(std::initializer_list<const char*> lines) {
  std::string text = "::START\r\n";
  for (const char* l : lines) text += std::string(l) + "\r\n";
  return text + "::END\r\n";
}
// The line right after START's label is never run at engine start (nor after
// backtitle): a START script carries one there, as games do.
constexpr const char* kSkippedAtStart = "var%skipped";
// The filler line takes the place that is never run, so a case's first line is the one that runs
// first.
std::string StartScript(std::initializer_list<const char*> lines) {
  std::string text = std::string("::START\r\n") + kSkippedAtStart + "\r\n";
  for (const char* l : lines) text += std::string(l) + "\r\n";
  return text + "::END\r\n";
}

TEST(Interpreter, AssignmentsAndContainers) {
  struct Case {
    std::initializer_list<const char*> script;
    const char* variable;
    int32_t expected;
  };
  // max and min leave a position in reg, not a value: the first 9 sits at index 1, and the 1 at
  // index 3. The stack pops the last pushed value, 3, while the queue gives the first, 1. "-5 /=
  // 2" truncates toward zero to -2.
  const Case cases[] = {
      {{"var%a", "%a=7", "%a+=3*2", "%a-=1"}, "a", 12},
      {{"var%a", "%a=-5", "%a/=2"}, "a", -2},
      {{"var%a", "%a=7", "%a%=0"}, "a", 0},  // zero division: 0 and a message
      {{"var%a", "%a=2", "%a`=10"}, "a", 1024},
      {{"var%a", "%a=6", "%a~=0"}, "a", -1},
      {{"var%a", "%a=6", "%a==1"}, "a", 6},  // relational: unchanged
      {{"var%a", "%a=-2147483648", "%a/=-1"}, "a", INT32_MIN},
      {{"stack(\"s\",1)", "push(\"s\",2,3)", "pop(\"s\")", "var%r", "%r=%reg"}, "r", 3},
      {{"que(\"q\",1)", "enque(\"q\",2,3)", "deque(\"q\")", "var%r", "%r=%reg"}, "r", 1},
      {{"max(3,9,9,1)", "var%r", "%r=%reg"}, "r", 1},
      {{"min(3,9,9,1)", "var%r", "%r=%reg"}, "r", 3},
      {{"num(\"１２３\")", "var%r", "%r=%reg"}, "r", 123},
      {{"num(\"－0x1F\")", "var%r", "%r=%reg"}, "r", -31},
  };
  // Each case runs in its own engine, and its lines are joined so a failure shows which script it
  // came from.
  for (const Case& c : cases) {
    ScriptRun run({{"START", StartScript(c.script)}});
    run.Frames(5);
    std::string text;
    for (const char* l : c.script) text += std::string(l) + "; ";
    EXPECT_EQ(run.Int(c.variable), c.expected) << text;
  }
}

TEST(Interpreter, StringsRegAndDuplicates) {
  ScriptRun run({{"START", StartScript({"var$s,$t,%a,%a", "$t=\"b\"", "$s=\"a\"+$t+\"c\"", "$s+=$t",
                                        "%a=5", "str(12)", "$t=$reg", "stack(\"k\",\"x\")",
                                        "pop(\"k\")", "pop(\"k\")", "pop(\"none\")", "zap"})}});
  run.Frames(5);
  EXPECT_EQ(run.Str("s"), "abcb");
  EXPECT_EQ(run.Str("t"), "１２");
  EXPECT_EQ(run.Int("a"), 5) << "the first of two declarations is the one assigned";
  EXPECT_EQ(run.Str("reg"), "x") << "a pop from an empty stack leaves reg";
  const auto boxes = run.Boxes();
  ASSERT_EQ(boxes.size(), 4u) << ::testing::PrintToString(boxes);
  EXPECT_EQ(boxes[0], "[デバッグ] 変数 a が再宣言されました。");
  EXPECT_EQ(boxes[1], "[デバッグ] コンテナ変数 k は空です。\\n（START 12 行目）");
  EXPECT_EQ(boxes[2], "[デバッグ] スタック変数 none が宣言されていません。");
  EXPECT_EQ(boxes[3],
            "[デバッグ] コマンドまたはマクロ zap は定義されていません。\\n（START 14 行目）");
}

TEST(Interpreter, Globals) {
  // reg after each global call shows the value G held before it: -1 while G does not exist, then
  // 5. Passing -1 leaves G at 7.
  ScriptRun run(
      {{"START", StartScript({"global(%G,5)", "var%r1,%r2,%r3", "%r1=%reg", "global(%G,7)",
                              "%r2=%reg", "global(%G,-1)", "%r3=%reg"})}});
  run.Frames(5);
  EXPECT_EQ(run.Int("r1"), -1);
  EXPECT_EQ(run.Int("r2"), 5);
  EXPECT_EQ(run.Int("r3"), 7);
  ASSERT_NE(FindNode(run.in.globalList, "G"), nullptr);
  EXPECT_EQ(NodeInt(*FindNode(run.in.globalList, "G")), 7);
}

TEST(Interpreter, ControlFlow) {
  struct Case {
    const char* name;
    std::initializer_list<const char*> script;
    int32_t expected;  // %r at the end
  };
  // In "brk and cont", i runs from 1 to 5; i==2 is skipped by cont and the loop breaks at 5 after
  // counting, so r counts 1, 3, 4 and 5, giving 4.
  const Case cases[] = {
      {"false if skips a nested if/else/endi",
       {"var%r", "^if(%r==1)", "^if(%r==0)", "%r=1", "^else", "%r=2", "^endi", "^else", "%r=3",
        "^endi"},
       3},
      {"elif chain",
       {"var%r", "^if(%r==1)", "%r=1", "^elif(%r==0)", "%r=5", "^else", "%r=6", "^endi"},
       5},
      {"df before a matching case wins",
       {"var%r,%s", "%s=2", "^sw(%s)", "^case(1)", "%r=1", "^df", "%r=9", "^case(2)", "%r=2",
        "^ends"},
       9},
      {"case without fall-through",
       {"var%r,%s", "%s=1", "^sw(%s)", "^case(1)", "%r+=1", "^case(2)", "%r+=10", "^ends"},
       1},
      {"loop runs three times", {"var%r", "^wh(%r<3)", "%r+=1", "^endw"}, 3},
      {"brk and cont",
       {"var%r,%i", "^wh(%i<10)", "%i+=1", "^if(%i==2)", "^cont", "^endi", "%r+=1", "^if(%i==5)",
        "^brk", "^endi", "^endw"},
       4},
      {"jsb and ret",
       {"var%r", "^jsb(sub)", "%r+=10", "^jp(end)", ":sub", "%r+=1", "^ret", ":end"},
       11},
  };
  for (const Case& c : cases) {
    ScriptRun run({{"START", StartScript(c.script)}});
    run.Frames(10);
    EXPECT_EQ(run.Int("r"), c.expected) << c.name;
    EXPECT_TRUE(run.Boxes().empty()) << c.name << ::testing::PrintToString(run.Boxes());
    // Every case must reach its end within ten frames.
    EXPECT_TRUE(run.in.Ended()) << c.name;
    // The loops leave only `top` on the control stack.
    EXPECT_EQ(run.engine.root.controlStack.count, 1u) << c.name;
  }
}

TEST(Interpreter, BranchesAndCallsSetThePositionKey) {
  // A taken branch is named after the line the keyword left the position on;
  // a local subroutine's return clears the local label.
  struct Case {
    std::initializer_list<const char*> script;
    const char* positions;
  };
  const Case cases[] = {
      {{"var%r", "^if(%r==1)", "%r=1", "^elif(%r==0)", "%r=2", "^else", "%r=3", "^endi", "%r+=0"},
       "3: 4: 7:^if6 8:^if6 11:^if10 12:^if10 "},
      {{"var%s", "^sw(%s)", "^case(1)", "^case(0)", "%s=5", "^df", "^ends"},
       "3: 4: 7:^sw6 8:^sw6 10:^sw9 "},
      {{"var%r", ":here", "^jsb(s)", "^jp(e)", ":s", "^ret", ":e"}, "3: 4: 5:here 8:s 6: 10:e "},
  };
  for (const Case& c : cases) {
    ScriptRun run({{"START", StartScript(c.script)}});
    run.Frames(10);
    EXPECT_EQ(run.host.positions, c.positions);
    EXPECT_TRUE(run.Boxes().empty()) << ::testing::PrintToString(run.Boxes());
  }
}

TEST(Interpreter, SubroutinesAcrossFiles) {
  // A jp inside a jsb inside a gsb drops the jsb frame; ret then returns from
  // the gsb and reloads the calling file.
  ScriptRun run({{"START", StartScript({"var%r", "^gsb(SUB)", "%r+=100"})},
                 {"SUB", Lines({"^jsb(a)", ":a", "^jp(b)", ":b", "%r+=1", "^ret"})}});
  run.Frames(10);
  EXPECT_EQ(run.Int("r"), 101);
  EXPECT_STREQ(run.engine.root.currentFile, "START");
  EXPECT_TRUE(run.Boxes().empty()) << ::testing::PrintToString(run.Boxes());
}

TEST(Interpreter, TheLineAfterStartRunsOnlyWhenJumpedTo) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> scripts;
    std::vector<const char*> declared, skipped;
  };
  // For backtitle the first line of both START and TITLE is skipped. A go to another file or
  // section runs the target's first line.
  const Case cases[] = {
      {"engine start", {{"START", "::START\r\nvar%a\r\nvar%b\r\n::END\r\n"}}, {"b"}, {"a"}},
      {"backtitle",
       {{"START", "::START\r\nvar%a\r\nbacktitle\r\n::END\r\n"},
        {"TITLE", "::START\r\nvar%t\r\nvar%u\r\n::END\r\n"}},
       {"u"},
       {"a", "t"}},
      {"go to another file",
       {{"START", "::START\r\nvar%a\r\n^go(NEXT)\r\n::END\r\n"},
        {"NEXT", "::START\r\nvar%n\r\n::END\r\n"}},
       {"n"},
       {"a"}},
      {"go to a section",
       {{"START", "::START\r\nvar%a\r\n^go(.TWO)\r\n::TWO\r\nvar%two\r\n::END\r\n"}},
       {"two"},
       {"a"}},
  };
  // A declared variable reads 0 and a skipped one reads -99999, the not-found value from Int.
  for (const Case& c : cases) {
    ScriptRun run(c.scripts);
    run.Frames(10);
    for (const char* name : c.declared) EXPECT_EQ(run.Int(name), 0) << c.what << ": " << name;
    for (const char* name : c.skipped) EXPECT_EQ(run.Int(name), -99999) << c.what << ": " << name;
    EXPECT_TRUE(run.Boxes().empty()) << c.what << ": " << ::testing::PrintToString(run.Boxes());
  }
}

TEST(Interpreter, FaultsAreReportedAndNeverRunPastTheEnd) {
  struct Case {
    std::initializer_list<const char*> script;
    const char* box;
    int32_t r;
  };
  // Where r ends at 1 the run went on after the fault. Where it stays 0 the run stopped at the
  // fault.
  const Case cases[] = {
      {{"var%r", "^jp(nowhere)", "%r=1"}, "ローカルラベル nowhere が見つかりません。", 1},
      {{"var%r", "^endw", "%r=1"}, "^wh のない ^endw が発行されました。", 1},
      {{"var%r", "^if(%r==1)", "%r=5"}, "^if に対応する ^endi が見つかりません。", 0},
      {{"var%r", "^ret", "%r=1"}, "^gsb / ^jsb のない ^ret が発行されました。", 0},
  };
  for (const Case& c : cases) {
    ScriptRun run({{"START", StartScript(c.script)}});
    run.Frames(10);
    EXPECT_TRUE(run.in.Ended());
    EXPECT_EQ(run.Int("r"), c.r) << c.box;
    ASSERT_EQ(run.Boxes().size(), 1u) << c.box;
    // Matched as a substring because the shown line also carries a caption and possibly a
    // position.
    EXPECT_NE(run.Boxes()[0].find(c.box), std::string::npos) << run.Boxes()[0];
  }
}

TEST(Interpreter, MacrosReturnAfterTheirCallAndNest) {
  // Written out in full because the skipped first line is part of the text. Bodies do not run
  // where they are defined: OUTER adds 1 through INNER and then 10, INNER adds 1 more, and the
  // last line adds 100, so r is 112.
  ScriptRun run(std::map<std::string, std::string>{
      {"START",
       "::START\r\nvar%skipped\r\n^macro(\"INNER\")\r\n%r+=1\r\n^endm\r\n"
       "^macro(\"OUTER\")\r\nINNER\r\n%r+=10\r\n^endm\r\n"
       "var%r\r\nOUTER\r\nINNER\r\n%r+=100\r\n::END\r\n"}});
  run.Frames(10);
  EXPECT_EQ(run.Int("r"), 112);
  EXPECT_TRUE(run.in.Ended());
}

TEST(Interpreter, TenAssignmentsAndATextLineRunInOneFrame) {
  ScriptRun run(
      {{"START", StartScript({"var%a", "%a+=1", "%a+=1", "%a+=1", "%a+=1", "%a+=1", "%a+=1",
                              "%a+=1", "%a+=1", "%a+=1", "【話者】こんにちは", "%a=0"})}});
  run.Frame();  // the reset step
  // The 11 lines are var, nine increments and the text line. The text line ends the frame, so
  // "%a=0" has not run yet and a is still 9.
  EXPECT_EQ(run.Frame(), 11u);
  EXPECT_EQ(run.Int("a"), 9);
  EXPECT_EQ(run.host.textLines, 1);
}

TEST(Interpreter, WaitHoldsForItsTimeAndPauseOnlyWhenNotSkipping) {
  ScriptRun run({{"START", StartScript({"var%a", "wait(1000)", "%a=1", "pause", "%a=2"})}});
  run.Frames(3);
  EXPECT_EQ(run.flags.waitState, kWaitTime);
  EXPECT_EQ(run.Int("a"), 0);
  // The wait began when host.now was 1000; 999 ms later it still holds, and one more millisecond
  // releases it.
  run.host.now += 999;
  run.Frame();
  EXPECT_EQ(run.Int("a"), 0);
  run.host.now += 1;
  run.Frame();
  EXPECT_EQ(run.Int("a"), 1);
  EXPECT_EQ(run.flags.waitState, kWaitPause);
  // The pause holds until waitState is cleared by hand, which here stands in for the player's
  // input.
  run.flags.waitState = 0;
  run.Frame();
  EXPECT_EQ(run.Int("a"), 2);

  ScriptRun skipping({{"START", StartScript({"var%a", "pause", "wait(5000)", "%a=1"})}});
  skipping.Frame();  // the reset step
  // Set after the reset step, so the skip is already in force when pause and wait(5000) are
  // reached.
  skipping.flags.skipState = kSkipCtrlHeld;
  skipping.Frames(3);
  EXPECT_EQ(skipping.Int("a"), 1) << "a pause and a wait do not hold a skip";
}

TEST(Interpreter, RandStaysInItsRange) {
  // The clock values include 0 and one near the top of uint32_t, so the range is checked at both
  // ends. rand("x") must give exactly one message.
  for (uint32_t t : {0u, 7u, 12345u, 4000000000u}) {
    ScriptRun run({{"START", StartScript({"rand(6)", "var%r", "%r=%reg", "rand(\"x\")"})}});
    run.host.now = t;
    run.Frames(3);
    EXPECT_GE(run.Int("r"), 0);
    EXPECT_LT(run.Int("r"), 6);
    ASSERT_EQ(run.Boxes().size(), 1u);
    EXPECT_EQ(run.Boxes()[0], "[デバッグ] randコマンドの引数が不正です。");
  }
}

TEST(Interpreter, FntKeepsTheSecondColourWhenNoAlphaIsGiven) {
  ScriptRun run(
      {{"START", StartScript({"fnt(24,255,2,65280)", "fnt(24,255,0,0)", "fnt(28,255,0,0)"})}});
  run.Frames(3);
  EXPECT_EQ(run.host.fontChanges, 2) << "the same size and colours again change nothing";
  EXPECT_EQ(run.in.font.size, 28);
  EXPECT_EQ(run.in.font.secondAlpha, 2);
  EXPECT_EQ(run.in.font.secondColor, 65280);
}

}  // namespace
}  // namespace shiori::script::interpreter_test
