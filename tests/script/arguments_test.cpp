/*
 * Tests ParseArguments, which reads a parenthesised argument list at a cursor into typed slots,
 * and the named-constant table that bare names are looked up in. The Parse helper gives each call
 * its own quiet message box and a fresh constant list, poisons every slot's type code, runs the
 * parser, and records where the cursor stopped and which messages appeared. Slot and Slots then
 * turn the slots into short strings, so each case can compare its slots, the leftover text and the
 * messages as plain values.
 */
#include "script/arguments.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/script/script_test_support.h"

namespace shiori::script::arguments_test {
namespace {

using testkit::QuietBox;
using testkit::Sjis;
using Strings = std::vector<std::string>;

// Messages are compared as whole lines, so this text must match the parser's wording exactly.
const char kTooMany[] = "[デバッグ] パラメータが多すぎます。以降のパラメータは捨てられます。";

struct Parsed {
  ArgumentSlots slots;
  std::string rest;
  Strings messages;
};

// A new box and constant list per call keep messages and constants from one case out of the next.
Parsed Parse(const std::string& line, const ScriptList& variables) {
  QuietBox box;
  ScriptReporter reporter(box);
  ScriptList constants;
  InitialiseConstants(constants);
  Parsed p;
  // Filling the codes with 99 means any slot the parser fails to reset shows up as "99" in Slots,
  // instead of passing as a cleared "0".
  p.slots.type.fill(99);  // must all be cleared
  const char* cursor = line.c_str();
  ParseArguments(cursor, p.slots, variables, constants, reporter);
  p.rest = cursor;
  p.messages = box.Lines();
  return p;
}

// One slot as "type:value" in the type its code names.
std::string Slot(const ArgumentSlots& s, int i) {
  // The prefix follows the type code, not the source text: "%word" comes out as "%" plus an
  // integer even though the variable is a string. Any other code, including a cleared 0 or a
  // leftover 99, is printed as its number.
  switch (s.type[i]) {
    case kArgInt:
      return "%" + std::to_string(s.Int(i));
    case kArgFloat:
      return "!" + std::to_string(s.Float(i));
    case kArgString:
      return "$" + testkit::Utf8(s.String(i));
    default:
      return std::to_string(s.type[i]);
  }
}

// Only trailing cleared slots are dropped, so a case lists just the slots it fills; a cleared slot
// between filled ones would still show as "0".
Strings Slots(const ArgumentSlots& s) {
  Strings out;
  for (int i = 0; i < kArgumentSlots; ++i) out.push_back(Slot(s, i));
  while (!out.empty() && out.back() == "0") out.pop_back();
  return out;
}

struct ArgCase {
  std::string line;
  Strings slots;
  std::string rest;
  Strings messages;
};

TEST(ParseArguments, ItemsOfEveryKind) {
  ScriptList vars;
  AppendInt(vars, "i", 42);
  AppendFloat(vars, "f", 0.5f);
  AppendString(vars, "s", "str");
  AppendString(vars, "word", "ABCDEF");
  AppendChildList(vars, "q");
  // Examples from the cases: "~0" gives -1 and "0x10" gives 16. "x(1)" does not start with '(' and
  // is left untouched. "(1,2" with no closing parenthesis still fills both slots. An unknown
  // constant stops the list after "%1" with a message, and twelve items keep the first ten.
  const ArgCase cases[] = {
      {"(1, -2, ~0, 0x10, 1.5)", {"%1", "%-2", "%-1", "%16", "!1.500000"}, "", {}},
      {"(\"a,b\", 'single\")rest", {"$a,b", "$single"}, "rest", {}},
      {"(" + Sjis("\"表示\"") + ")", {"$表示"}, "", {}},
      {"(%i,!f,$s)", {"%42", "!0.500000", "$str"}, "", {}},
      // The sign decides the type code, whatever the variable holds.
      {"(%word)", {"%" + std::to_string('A' | 'B' << 8 | 'C' << 16 | 'D' << 24)}, "", {}},
      {"($i)", {"$*"}, "", {}},
      // A container leaves its slot empty but typed.
      {"($q,1)", {"$", "%1"}, "", {}},
      {"(%nope,2)", {"%0", "%2"}, "", {"[デバッグ] 引数リスト中の変数%nopeは宣言されていません。"}},
      {"(ALL,NUM,EF_RRL,NON,OL_WB)", {"%-1", "%0", "%17", "%65523", "%18"}, "", {}},
      {"(1,UNKNOWN,2)x", {"%1"}, "", {"[デバッグ] 名前付き定数 UNKNOWN は定義されていません。"}},
      {"()", {}, "", {}},
      {"( 1 , 2 )", {"%1", "%2"}, "", {}},
      {"x(1)", {}, "x(1)", {}},
      {"(1,2", {"%1", "%2"}, "", {}},
      {"(1,2,3,4,5,6,7,8,9,10)",
       {"%1", "%2", "%3", "%4", "%5", "%6", "%7", "%8", "%9", "%10"},
       "",
       {}},
      {"(1,2,3,4,5,6,7,8,9,10,11,12)x",
       {"%1", "%2", "%3", "%4", "%5", "%6", "%7", "%8", "%9", "%10"},
       "",
       {kTooMany}},
  };
  // The line itself labels each failure, so a failing case can be found from the output.
  for (const ArgCase& c : cases) {
    Parsed p = Parse(c.line, vars);
    EXPECT_EQ(Slots(p.slots), c.slots) << c.line;
    EXPECT_EQ(p.rest, c.rest) << c.line;
    EXPECT_EQ(p.messages, c.messages) << c.line;
  }
}

// Slots are 256 bytes: longer strings are cut and always terminated.
TEST(ParseArguments, LongStringsStayInsideTheirSlot) {
  ScriptList vars;
  AppendString(vars, "long", std::string(1000, 'x'));
  // The 1000-byte variable and the 300-byte literal are both cut to 255 bytes. Only the literal,
  // read by the string reader, produces the cut message.
  Parsed p = Parse("($long,\"" + std::string(300, 'y') + "\")", vars);
  EXPECT_EQ(p.slots.String(0), std::string(255, 'x'));
  EXPECT_EQ(p.slots.String(1), std::string(255, 'y'));
  EXPECT_EQ(p.messages, (Strings{"[文字列取得エラー] " + std::string(255, 'y')}));
}

TEST(Constants, EveryEntryInOrder) {
  ScriptList constants;
  InitialiseConstants(constants);
  std::string all;
  // The constants form a linked list of integer nodes. Any other tag fails at once, before its
  // value is read.
  for (ScriptNode* n = constants.head; n != nullptr; n = n->next) {
    ASSERT_EQ(n->tag, kTagInt);
    all += std::string(n->Name()) + "=" + std::to_string(NodeInt(*n)) + " ";
  }
  // The whole list is compared as one string, so a change in order fails as well as a change in
  // value. Some names share a value, such as TRANS and MEMBER at 3.
  EXPECT_EQ(all,
            "ALL=-1 NUM=0 SIZE=1 POS=2 TRANS=3 MEMBER=3 SYS=4 TXT=4 MAX=4 ADD=5 CEL=5 DIR=5 PNT=6 "
            "FRM=6 COLOR=6 FP=7 VALUE=7 PP=8 PER=8 BTN=9 MOD=10 BL_BCK=0 BL_FWD=1 BL_TOP=2 "
            "BL_BTM=3 BL_EXT=4 OL_CUTIN=0 OL_RGB=1 OL_MASK=2 OL_BL=10 OL_BR=11 OL_BT=12 OL_BB=13 "
            "OL_WL=15 OL_WR=16 OL_WT=17 OL_WB=18 EF_L2R=1 EF_R2L=2 EF_T2B=3 EF_B2T=4 EF_SLR=11 "
            "EF_STB=12 EF_RLR=16 EF_RRL=17 LEFT=65520 CENTER=65521 RIGHT=65522 NON=65523 ");
}

}  // namespace
}  // namespace shiori::script::arguments_test
