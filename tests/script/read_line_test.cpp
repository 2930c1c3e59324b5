/*
 * Tests LineReader, which turns Shift-JIS script bytes into one logical line per ReadLine call.
 * Blanks and comments are dropped, choice blocks and text lines are joined, and escapes and
 * speaker names are checked. Faults go through a ScriptReporter into a recorded message box.
 * ReadAllSjis drains a reader and collects each line, the physical line it began on and the
 * messages. A parameterised table covers one kind of line per case, and separate tests cover the
 * end of the input, the line-buffer limit and physical-line tracking.
 */
#include "script/read_line.h"

#include <gtest/gtest.h>

#include "tests/script/script_test_support.h"
#include "tests/support/case_name.h"

namespace shiori::script::read_line_test {
namespace {

using testkit::Bytes;
using testkit::QuietBox;
using testkit::Sjis;
using testkit::Utf8;

// Everything one reader produced, in reading order. lines and starts have the same length.
struct Read {
  std::vector<std::string> lines;     // UTF-8
  std::vector<uint32_t> starts;       // physical line each began on
  std::vector<std::string> messages;  // "[caption] text"
};

// Reads until ReadLine returns false. lineStart is taken after each successful call, so it belongs
// to the line just returned.
Read ReadAllSjis(const std::string& sjis, int textMode) {
  QuietBox box;
  ScriptReporter reporter(box);
  LineReader reader(Bytes(sjis), textMode, reporter);
  Read read;
  std::string line;
  while (reader.ReadLine(line)) {
    read.lines.push_back(Utf8(line));
    read.starts.push_back(reader.lineStart());
  }
  // The final, failing call must leave the output empty so it cannot pass for one more line.
  EXPECT_TRUE(line.empty());
  read.messages = box.Lines();
  return read;
}

// Mode 0 by default, which joins adjacent text lines.
Read ReadAll(std::string_view utf8, int textMode = 0) {
  return ReadAllSjis(Sjis(utf8), textMode);
}

// One table row. `what` becomes the case name through NameByWhat; lines and messages are the
// expected output in UTF-8.
struct LineCase {
  const char* what;
  const char* text;  // UTF-8
  int mode;
  std::vector<std::string> lines;
  std::vector<std::string> messages;
};

// Message prefixes. Where used, the bad-text and bad-escape messages append the line read up to
// the fault.
const char kBadTextByte[] = "[表示文字列が不正です。] ";
const char kBadEscape[] = "[表示文字列が不正です] ";
const char kBadName[] = "[デバッグ] 名前表示指定が不正です。";

class ReadLineKinds : public ::testing::TestWithParam<LineCase> {};

TEST_P(ReadLineKinds, NormalisesEachKind) {
  const LineCase& c = GetParam();
  Read read = ReadAll(c.text, c.mode);
  EXPECT_EQ(read.lines, c.lines) << c.what;
  EXPECT_EQ(read.messages, c.messages) << c.what;
}

// Points the rows fix: *, = or ) as a first byte gives an empty line; a speaker name keeps its
// text joining even in mode 2; an unknown escape ends the line before itself; a stray single byte
// ends the line after itself; and a trail byte of 0x5C is part of its character.
INSTANTIATE_TEST_SUITE_P(
    Table, ReadLineKinds,
    ::testing::Values(
        // Code lines, comments, empty and ignored lines.
        LineCase{"code line loses its blanks and its comment",
                 "  %a = 1 +\t2 # note\r\n^if ( %a == 3 )\r\n",
                 0,
                 {"%a=1+2", "^if(%a==3)"},
                 {}},
        LineCase{"every code-line start",
                 "!f\r\n$s\r\n:lab\r\n_x\r\n9\r\nZz\r\n",
                 0,
                 {"!f", "$s", ":lab", "_x", "9", "Zz"},
                 {}},
        LineCase{"comment lines vanish, empty lines stay",
                 "# one\r\n\r\n   # two\r\nx\r\n",
                 0,
                 {"", "x"},
                 {}},
        LineCase{"other first bytes give an empty line",
                 "*star\r\n=eq\r\n)x\r\nx\r\n",
                 0,
                 {"", "", "", "x"},
                 {}},
        LineCase{
            "a window selection is a code line", "> 2 # main\r\n>%w\r\n", 0, {">2", ">%w"}, {}},
        LineCase{
            "last line without a line break, LF-only lines", "a\nb\rc", 0, {"a", "b", "c"}, {}},
        // Choice blocks.
        LineCase{"choice block over several physical lines",
                 "/ はい\r\n  / いいえ # why\r\n //\r\nnext\r\n",
                 0,
                 {"/はい/いいえ//", "next"},
                 {}},
        LineCase{"single-byte characters drop out of a choice",
                 "/ab はい/c いいえ//tail\r\nx\r\n",
                 0,
                 {"/はい/いいえ//", "x"},
                 {}},
        // Text lines and joining.
        LineCase{"text lines join in mode 0", "あい\r\nうえ\r\n", 0, {"あい\\nうえ"}, {}},
        LineCase{"text lines join in mode 1", "あい\r\nうえ\r\n", 1, {"あい\\nうえ"}, {}},
        LineCase{"text lines stay apart in mode 2", "あい\r\nうえ\r\n", 2, {"あい", "うえ"}, {}},
        LineCase{"an @ escape line joins", "あ\r\n@nい\r\n", 0, {"あ\\n@nい"}, {}},
        LineCase{"a name or a backslash line does not join",
                 "あ\r\n[名]い\r\n\\pう\r\n",
                 0,
                 {"あ", "[名]い", "\\pう"},
                 {}},
        LineCase{"a line after blanks does not join", "あ\r\n い\r\n", 0, {"あ", "い"}, {}},
        LineCase{
            "a comment between text lines vanishes", "あ\r\n# c\r\nい\r\n", 0, {"あ\\nい"}, {}},
        LineCase{"blanks inside text are dropped", "あ い\tう\r\n", 2, {"あいう"}, {}},
        LineCase{"text ends at #", "あい#う\r\nえ\r\n", 2, {"あい", "え"}, {}},
        // Speaker names.
        LineCase{"name alone on its line joins even in mode 2",
                 "[名前]\r\n「やあ」\r\nx\r\n",
                 2,
                 {"[名前]「やあ」", "x"},
                 {}},
        // After a name the text joins its following lines whatever the mode.
        LineCase{"name with text on the same line",
                 "[名前]  あ\r\nい\r\nう\r\n",
                 2,
                 {"[名前]あ\\nい\\nう"},
                 {}},
        LineCase{"unclosed name goes on with the next line",
                 "[名前\r\nあ\r\n",
                 2,
                 {"[名前あ"},
                 {kBadName}},
        LineCase{"name followed by a single byte",
                 "[名]x\r\n",
                 2,
                 {"[名]x", ""},
                 {kBadName, std::string(kBadTextByte) + "[名]x"}},
        // Escapes.
        LineCase{"two-byte escapes of every class",
                 "あ\\iい@Iう\\nえ@Nお\\pか@Pき\\fく@Fけ\\0\r\n",
                 0,
                 {"あ\\iい@Iう\\nえ@Nお\\pか@Pき\\fく@Fけ\\0"},
                 {}},
        LineCase{"string escape takes its variable name",
                 "\\s$name さん@S$x[名]\r\n",
                 2,
                 {"\\s$name さん@S$x[名]"},
                 {}},
        LineCase{"colour escape runs to the next character",
                 "\\c255,0,0 あ@C1い\r\n",
                 2,
                 {"\\c255,0,0 あ@C1い"},
                 {}},
        LineCase{
            "colour at the line end goes on unbroken", "あ\\cFF\r\nい\r\n", 2, {"あ\\cFFい"}, {}},
        LineCase{"unknown escape ends the line before it",
                 "あ\\xい\r\nう\r\n",
                 2,
                 {"あ", "う"},
                 {std::string(kBadEscape) + "あ"}},
        LineCase{"escape at the line end is unknown",
                 "あ@\r\nう\r\n",
                 2,
                 {"あ", "う"},
                 {std::string(kBadEscape) + "あ"}},
        LineCase{"single-byte character ends the line after it",
                 "あa b\r\n",
                 0,
                 {"あa", "b"},
                 {std::string(kBadTextByte) + "あa"}},
        // A double-byte character whose second byte is a backslash (表) is
        // one character, never an escape.
        LineCase{"trail byte 0x5C is no escape", "表示\r\n能力\r\n", 2, {"表示", "能力"}, {}}),
    shiori::testkit::NameByWhat());

TEST(ReadLine, TextEndsAtItsLastByteOrItsFirstNul) {
  using namespace std::string_literals;
  // A NUL ends the text, so the line after it is never read.
  EXPECT_EQ(ReadAllSjis("abc\r\n\0def\r\n"s, 0).lines, (std::vector<std::string>{"abc"}));
  // A lead byte, a name or an escape cut off by the end read nothing beyond it.
  for (std::string tail : {"\x82"s, "[\x82"s, "\\"s, "/\x82"s, "\x82\xA0\\c"s}) {
    Read read = ReadAllSjis("x\r\n" + tail, 0);
    // The x line plus one line for the cut-off tail. The reader stops at the end and does not go
    // past it.
    EXPECT_EQ(read.lines.size(), 2u) << tail;
  }
  // An empty input and a lone comment give no line at all, unlike an empty line inside text.
  EXPECT_TRUE(ReadAllSjis("", 0).lines.empty());
  EXPECT_TRUE(ReadAllSjis("# only a comment", 0).lines.empty());
}

TEST(ReadLine, OverLongLinesAreCutAndGoOnAsTheNextLine) {
  // 70000 code bytes with no break, more than the line buffer holds.
  std::string code(70000, 'a');
  Read read = ReadAllSjis(code + "\r\n", 0);
  ASSERT_EQ(read.lines.size(), 2u);
  EXPECT_EQ(read.lines[0].size(), kLineBufferBytes);
  // The rest after the cut comes back as a second line of 70000 minus kLineBufferBytes bytes.
  EXPECT_EQ(read.lines[1].size(), 70000 - kLineBufferBytes);

  // Text joined over many physical lines stays inside the line buffer and
  // never splits a double-byte character.
  std::string text;
  // 20000 physical lines of three double-byte characters, 6 bytes each in Shift-JIS, all joinable
  // in mode 0.
  for (int i = 0; i < 20000; ++i) text += Sjis("あいう\r\n");
  QuietBox box;
  ScriptReporter reporter(box);
  LineReader reader(Bytes(text), 0, reporter);
  std::string line;
  size_t total = 0;
  while (reader.ReadLine(line)) {
    // Strictly below the buffer size, so joining stops before the buffer is full.
    EXPECT_LT(line.size(), kLineBufferBytes);
    // A U+FFFD in the converted text would show a lead byte cut off from its trail byte.
    EXPECT_FALSE(Utf8(line).find("\xEF\xBF\xBD") != std::string::npos) << "split character";
    total += line.size();
  }
  // More than the 120000 text bytes, because each join adds the two-byte \n marker.
  EXPECT_GT(total, 20000u * 6);
  // The cuts raise no message.
  EXPECT_TRUE(box.Lines().empty());
}

TEST(ReadLine, TracksThePhysicalLineOfEachLogicalLine) {
  Read read = ReadAll(
      "# head\r\n"       // 1
      "a\r\n"            // 2
      "/ はい\r\n"       // 3
      "/ いいえ //\r\n"  // 4
      "あ\r\n"           // 5
      "# between\r\n"    // 6
      "い\r\n"           // 7
      "[名前]\r\n"       // 8
      "う\r\n"           // 9
      "\r\n"             // 10
      "b\r\n",           // 11
      0);
  EXPECT_EQ(read.lines,
            (std::vector<std::string>{"a", "/はい/いいえ//", "あ\\nい", "[名前]う", "", "b"}));
  EXPECT_EQ(read.starts, (std::vector<uint32_t>{2, 3, 5, 8, 10, 11}));
}

}  // namespace
}  // namespace shiori::script::read_line_test
