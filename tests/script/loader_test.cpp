/*
 * Tests how ScriptEngine loads scripts, held in memory or in a game folder. LoadScript numbers the
 * logical lines, builds the label, local-label, line and macro lists, and places the root context
 * on the line after the requested section label. When a file or label is missing it runs a default
 * script and shows message boxes. Msg fills the message templates and Labels turns a label list
 * into name=number strings, so results compare as string vectors. Several tests load more than
 * once into one engine to check that a later load replaces the earlier state.
 */
#include <gtest/gtest.h>

#include "res/huffman.h"
#include "script/command_table.h"
#include "tests/res/game_folder.h"
#include "tests/script/script_test_support.h"

namespace shiori::script::loader_test {
namespace {

using testkit::EngineFixture;
using testkit::Sjis;
using testkit::Utf8;
using Strings = std::vector<std::string>;

// The missing-file template has one %s, the stem; the missing-label template below takes the label
// first and then the file stem.
const char kMissingFile[] = "[エラー] 「 %s 」スクリプトファイルは存在しません。";
const char kMissingLabel[] =
    "[エラー] 「 %s 」ラベルは存在しません。\\n「 %s 」ファイルを無効化します。";

// Fills each %s from the left with the next name. There must be no more names than slots: once
// find returns npos, replace throws std::out_of_range.
std::string Msg(std::string text, std::initializer_list<std::string> names) {
  for (const std::string& name : names) text.replace(text.find("%s"), 2, name);
  return text;
}

Strings Labels(const ScriptList& list) {
  Strings out;
  for (ScriptNode* n = list.head; n != nullptr; n = n->next) {
    out.push_back(Utf8(n->Name()) + "=" + std::to_string(NodeInt(*n)));
  }
  return out;
}

// Numbering starts at 1 after the header comment. The two choice lines make one logical line (4)
// and the two text lines join into one (8), so ::END is 9 and the text after it is not stored.
TEST(LoadScript, NumbersLinesIndexesSectionsAndPositionsAfterTheLabel) {
  EngineFixture f;
  f.Script("MAIN",
           "# header comment\r\n"  // phys 1
           "::START\r\n"           // 1
           "%a=1\r\n"              // 2
           ":loop\r\n"             // 3
           "/ はい\r\n"            // 4 (two physical lines)
           "/ いいえ //\r\n"
           "^jp(loop)\r\n"  // 5
           "::SUB\r\n"      // 6
           ":inner\r\n"     // 7
           "あ\r\n"         // 8 (joined with the next)
           "い\r\n"
           "::END\r\n"  // 9
           "after the end\r\n");
  EXPECT_EQ(f.engine.LoadScript("MAIN"), 1);
  EXPECT_EQ(f.Lines(), (Strings{"::START", "%a=1", ":loop", "/はい/いいえ//", "^jp(loop)", "::SUB",
                                ":inner", "あ\\nい", "::END"}));
  EXPECT_EQ(Labels(f.engine.labelList), (Strings{"START=1", "SUB=6", "END=9"}));
  // FindLine answers what a scan of the list by name answers.
  for (int32_t n = -1; n <= 11; ++n) {
    // The range runs past both ends (-1, 0, 10, 11 have no line), so both lookups must also agree
    // on null.
    EXPECT_EQ(f.engine.FindLine(n), FindNode(f.engine.lineList, std::to_string(n))) << n;
  }
  EXPECT_EQ(f.engine.physicalLines, (std::vector<uint32_t>{2, 3, 4, 5, 7, 8, 9, 10, 12}));
  // Set because an ::END line was read; the SHORT script in a later test has none and leaves it
  // false.
  EXPECT_TRUE(f.engine.sawEndLine);

  // Position = label line + 1; local labels of that section only.
  EXPECT_EQ(f.engine.root.lineNumber, 2);
  EXPECT_EQ(NodeString(*f.engine.root.currentLine), "%a=1");
  // Only loop lies between START and SUB; inner belongs to SUB and is left out.
  EXPECT_EQ(Labels(f.engine.localLabelList), (Strings{"loop=3"}));

  f.engine.LoadScript("MAIN", "SUB");
  EXPECT_EQ(f.engine.root.lineNumber, 7);
  EXPECT_EQ(Labels(f.engine.localLabelList), (Strings{"inner=7"}));
  // Neither load raised a message box.
  EXPECT_TRUE(f.box.Lines().empty());
}

// Lines here are START 1, a 2, X 3, b 4, X 5. The first X (3) wins, so the position is 4, on "b",
// not 6.
TEST(LoadScript, DuplicateSectionsUseTheFirst) {
  EngineFixture f;
  f.Script("DUP", "::START\r\na\r\n::X\r\nb\r\n::X\r\nc\r\n::END\r\n");
  f.engine.LoadScript("DUP", "X");
  EXPECT_EQ(f.engine.root.lineNumber, 4);
  EXPECT_EQ(NodeString(*f.engine.root.currentLine), "b");
}

// Each case gives a stem and label, plus the messages expected in order. MAIN exists but has no
// NOPE label.
TEST(LoadScript, MissingFileOrLabelRunsTheDefaultScript) {
  struct Case {
    const char* stem;
    const char* label;
    Strings messages;
  };
  const Case cases[] = {
      {"NONE", "START", {Msg(kMissingFile, {"NONE"})}},
      {"MAIN", "NOPE", {Msg(kMissingLabel, {"NOPE", "MAIN"})}},
      // A missing file's default script lacks the label too: both messages.
      {"NONE", "SUB", {Msg(kMissingFile, {"NONE"}), Msg(kMissingLabel, {"SUB", "NONE"})}},
  };
  // Each case gets a fresh fixture, so no messages or lists carry over between cases.
  for (const Case& c : cases) {
    EngineFixture f;
    f.Script("MAIN", "::START\r\nx\r\n::END\r\n");
    EXPECT_EQ(f.engine.LoadScript(c.stem, c.label), 1);
    EXPECT_EQ(f.box.Lines(), c.messages) << c.stem << "." << c.label;
    EXPECT_EQ(f.Lines(), (Strings{"::START", "^ret", "::END"}));
    EXPECT_EQ(f.engine.root.lineNumber, 2);
    EXPECT_EQ(NodeString(*f.engine.root.currentLine), "^ret");
  }
}

// A packed script that does not decode whole fails like a missing file.
TEST(LoadScript, DamagedPackedScriptIsMissing) {
  // Returns a file that has some text but a truncated decode status. The status decides the
  // outcome, and the load falls back as if the file were missing.
  struct DamagedSource : IScriptSource {
    ScriptFile FindScript(std::string_view) override {
      ScriptFile file;
      file.source = ScriptFile::Source::kArchiveMember;
      file.text = {':', ':', 'S'};
      file.status = HuffmanStatus::kTruncated;
      return file;
    }
  } source;
  testkit::QuietBox box;
  ScriptEngine engine(source, box);
  engine.LoadScript("BROKEN");
  EXPECT_EQ(box.Lines(), (Strings{Msg(kMissingFile, {"BROKEN"})}));
  EXPECT_EQ(NodeString(*engine.root.currentLine), "^ret");
}

// The three sources through the resource lookup: plain text first, then the
// packed file, then the archive member.
TEST(LoadScript, ReadsPlainPackedAndArchivedScripts) {
  // Writes one script of each kind: a plain text file, a packed .scr file and a member of an
  // archive.
  res_testing::GameFolder game;
  // A packed script is the Huffman encoding of the script's bytes; the PACKED text is converted to
  // Shift-JIS first.
  auto packed = [](std::string_view text) { return HuffmanEncode(testkit::Bytes(text)); };
  game.Write("txt/PLAIN.TXT", "::START\r\nplain\r\n::END\r\n");
  game.Write("SCR/PACKED.scr", packed(Sjis("::START\r\nあ\r\n::END\r\n")));
  game.WriteArchive("SCR.AOS", {{"ARC.SCR", packed("::START\r\narchived\r\n::END\r\n")}});
  ResourceLookup lookup(game.root());
  // Opens the archives so that the lookup can reach ARC inside SCR.AOS.
  lookup.OpenArchives("", false);
  ResourceScriptSource source(lookup);
  testkit::QuietBox box;
  ScriptEngine engine(source, box);
  const std::pair<const char*, const char*> cases[] = {
      {"PLAIN", "plain"}, {"PACKED", "あ"}, {"ARC", "archived"}};
  // All three loads go into one engine in turn. The line after START shows which file was read.
  for (auto [stem, second] : cases) {
    engine.LoadScript(stem);
    EXPECT_EQ(Utf8(NodeString(*engine.root.currentLine)), second) << stem;
  }
  EXPECT_TRUE(box.Lines().empty());
}

TEST(LoadScript, TextWithoutEndEndsWhereItsTextEnds) {
  EngineFixture f;
  // Six lines with ::END, so a shorter load that follows has old lines it must drop.
  f.Script("LONG", "::START\r\na\r\nb\r\nc\r\nd\r\n::END\r\n");
  // No ::END and no final line break.
  f.Script("SHORT", "::START\r\nx");
  f.engine.LoadScript("LONG");
  f.engine.LoadScript("SHORT");
  // Nothing of the longer script stays behind; the lists still end at END.
  EXPECT_EQ(f.Lines(), (Strings{"::START", "x", "::END"}));
  // The END label is numbered 3, right after the last text line, even though SHORT has no ::END.
  EXPECT_EQ(Labels(f.engine.labelList), (Strings{"START=1", "END=3"}));
  EXPECT_FALSE(f.engine.sawEndLine);
  EXPECT_TRUE(f.box.Lines().empty());
}

// textMode is read when a file loads. The default joins adjacent text lines with \n; mode 2 keeps
// them apart, so the same file is stored differently after the change.
TEST(LoadScript, TextModeDecidesJoiningOfLaterLoads) {
  EngineFixture f;
  f.Script("T", "::START\r\nあ\r\nい\r\n::END\r\n");
  f.engine.LoadScript("T");
  EXPECT_EQ(f.Lines()[1], "あ\\nい");
  f.engine.textMode = 2;
  f.engine.LoadScript("T");
  EXPECT_EQ(f.Lines()[1], "あ");
  EXPECT_EQ(f.Lines()[2], "い");
}

// Macro definitions never become numbered lines, whether they are accepted or refused. "wait" is
// refused as a command name, and the second greet is refused because greet is already defined with
// another body.
TEST(DefineMacro, BodiesAreTakenOutEvenWhenTheDefinitionIsRefused) {
  EngineFixture f;
  f.Script("M",
           "::START\r\n"
           "^macro(\"greet\")\r\n"
           "  あいさつ\r\n"
           "  # comment inside\r\n"
           "  %n = 1\r\n"
           "^endm\r\n"
           "^macro(\"wait\")\r\n"  // a command name
           "w1\r\n"
           "^endm\r\n"
           "^macro(\"greet\")\r\n"  // defined above, with another body
           "g2\r\n"
           "^endm\r\n"
           "greet\r\n"
           "::END\r\n");
  // Loading takes out three definitions; only the first greet is kept.
  f.engine.LoadScript("M");
  // No line of a definition takes a number, taken or refused.
  EXPECT_EQ(f.Lines(), (Strings{"::START", "greet", "::END"}));
  ScriptNode* macro = FindNode(f.engine.macroList, "greet");
  ASSERT_NE(macro, nullptr);
  // An accepted macro is stored as a child list of its body lines.
  ASSERT_EQ(macro->tag, kTagList);
  Strings body;
  for (ScriptNode* n = NodeChildren(*macro)->head; n != nullptr; n = n->next) {
    body.push_back(Utf8(n->Name()) + ":" + Utf8(NodeString(*n)));
  }
  // The body is numbered from 1 inside the macro and normalised like any line: blanks and the
  // comment line are gone, and the closing ^endm is kept as the last entry.
  EXPECT_EQ(body, (Strings{"1:あいさつ", "2:%n=1", "3:^endm"})) << "the first body stays";
  const std::string refusedCommand =
      "[マクロ名設定エラー] マクロ名にキーワード wait は使用できません。";
  const std::string definedTwice = "[マクロ名設定エラー] マクロ名 greet は既に使用されています。";
  EXPECT_EQ(f.box.Lines(), (Strings{refusedCommand, definedTwice}));

  // Loading it again (as ^ret does): the same definition is silent, the
  // other body and the command name are told again; the numbers stay.
  f.engine.LoadScript("M");
  EXPECT_EQ(f.box.Lines(), (Strings{refusedCommand, definedTwice, refusedCommand, definedTwice}));
  EXPECT_EQ(f.Lines(), (Strings{"::START", "greet", "::END"}));
  // Both loads together still hold a single macro, greet; neither load added a second.
  EXPECT_EQ(f.engine.macroList.count, 1u);
}

// Two files defining one name with different bodies: the second file's load
// tells it each time; both files keep their numbering in either order.
TEST(DefineMacro, NumbersDoNotDependOnWhichFileWasLoadedFirst) {
  // A and B both define m with different bodies, and only A uses it. The stored lines must match
  // each file however they are ordered.
  const char* first = "::START\r\n^macro(\"m\")\r\nvar%a\r\n^endm\r\nm\r\nvar%x\r\n::END\r\n";
  const char* second = "::START\r\n^macro(\"m\")\r\nvar%b\r\n^endm\r\nvar%y\r\n::END\r\n";
  const Strings firstLines{"::START", "m", "var%x", "::END"};
  const Strings secondLines{"::START", "var%y", "::END"};
  // Both orders run, each in a new fixture, and each file is loaded twice, alternating.
  for (bool firstFirst : {true, false}) {
    SCOPED_TRACE(firstFirst ? "A then B" : "B then A");
    EngineFixture f;
    f.Script("A", first);
    f.Script("B", second);
    const char* order[] = {firstFirst ? "A" : "B", firstFirst ? "B" : "A"};
    for (int round = 0; round < 2; ++round) {
      for (const char* name : order) {
        f.engine.LoadScript(name);
        EXPECT_EQ(f.Lines(), name[0] == 'A' ? firstLines : secondLines) << name;
      }
    }
    const std::string told = "[マクロ名設定エラー] マクロ名 m は既に使用されています。";
    // Only loads of the file that went second redefine m with a different body: two loads, two
    // messages. Reloading the first file's same body is silent.
    EXPECT_EQ(f.box.Lines(), (Strings{told, told})) << "once per load of the file defined second";
  }
}

// A $name inside the macro name is replaced by the root string variable's value, so the macro is
// stored as hello.
TEST(DefineMacro, NameFromAStringVariable) {
  EngineFixture f;
  AppendString(f.engine.root.variableList, "mname", "hello");
  f.Script("M", "::START\r\n^macro(\"$mname\")\r\nx\r\n^endm\r\n::END\r\n");
  f.engine.LoadScript("M");
  EXPECT_NE(FindNode(f.engine.macroList, "hello"), nullptr);
  EXPECT_EQ(f.Lines(), (Strings{"::START", "::END"}));
}

// Checks fixed slots of the command-name table by index. FindWord maps "filter" back to its slot.
TEST(CommandNames, SlotsTheDesignFixes) {
  const std::pair<int, const char*> slots[] = {
      {0, "nop"},          {16, "global"},  {17, "dummy"},   {128, "title"}, {141, "backtitle"},
      {157, "clrbacklog"}, {171, "cv"},     {185, "movie"},  {207, "ud"},    {209, "readal"},
      {224, "wndon"},      {240, "anmnum"}, {253, "filter"}, {254, "dummy"}, {255, ""}};
  for (auto [slot, name] : slots) EXPECT_STREQ(kCommandNames[slot], name) << slot;
  EXPECT_EQ(FindWord(kCommandNames, "filter"), 253);
}

}  // namespace
}  // namespace shiori::script::loader_test
