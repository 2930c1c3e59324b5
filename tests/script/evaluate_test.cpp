/*
 * Tests Evaluate, which computes an integer expression at a cursor, and EvaluateCondition, which
 * compares two strings or two numbers and gives 1 or 0. Each case builds fresh root variables and
 * a quiet reporter. It then checks the value, the text the cursor is left on, and the exact
 * messages. A separate test checks that deep parenthesis nesting ends without running off the
 * input.
 */
#include "script/evaluate.h"

#include <gtest/gtest.h>

#include <limits>

#include "tests/script/script_test_support.h"

namespace shiori::script::evaluate_test {
namespace {

using testkit::QuietBox;
using testkit::Sjis;
using Strings = std::vector<std::string>;

// These are compared verbatim against the reporter's lines.
const char kZeroDivision[] = "[ゼロ除算エラー] 式の記述に誤りがあります。正しい値は返りません。";
const char kNoParen[] = "[文法エラー] 閉じカッコが見つかりません。";
const char kBadStringOp[] = "[デバッグ] 文字列の関係演算に使えない演算子が使用されています。";
const char kBadNumberOp[] = "[デバッグ] 数値の関係演算に使えない演算子が使用されています。";

// Root variables the cases read: %a = 5, !f = 2.75, $s = "abc", %n = -3,
// $t = "ab", and the string $num = "ABCD" (read with `%` it gives its bytes).
struct Variables {
  ScriptList list;
  Variables() {
    AppendInt(list, "a", 5);
    AppendFloat(list, "f", 2.75f);
    AppendString(list, "s", "abc");
    AppendInt(list, "n", -3);
    AppendString(list, "t", "ab");
    AppendString(list, "num", "ABCD");
  }
};

struct ExprCase {
  const char* line;
  int32_t value;
  const char* rest;  // what the evaluator leaves
  Strings messages;
};

TEST(Evaluate, PrecedencePowerLiteralsVariablesAndZeroDivision) {
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  // Worked values: "2|1+1" is (2|1)+1 = 4, and "-7/2" truncates toward zero to -3. "7/0" yields 1
  // with a message, so "7/(1-1)+1" gives 2. "$s" is not consumed at all and gives 0. After an
  // unclosed "(1+2]" the evaluator carries on past the ']', giving 6.
  const ExprCase cases[] = {
      {"2+3*4", 14, "", {}},
      {"2|1+1", 4, "", {}},  // | and + share one level, left to right
      {"(1+2)*3", 9, "", {}},
      {"2`3", 8, "", {}},
      {"2`-1", 0, "", {}},
      {"2`31", kMin, "", {}},  // out of range after the power: indefinite
      {"0x1F+~0", 30, "", {}},
      {"-0x10", -16, "", {}},
      {"12AB", 12, "", {}},
      {"6&3^1", 3, "", {}},
      {"-7/2", -3, "", {}},
      {"-7%2", -1, "", {}},
      {"7-2-1", 4, "", {}},
      {"%a*2+%n", 7, "", {}},
      {"!f*2", 4, "", {}},  // 2.75 truncated to 2, then doubled
      {"%num", 'A' | 'B' << 8 | 'C' << 16 | 'D' << 24, "", {}},
      {"%missing+1", 1, "", {}},
      {"( 1 + 2 ) * 2 ", 6, "", {}},
      {"2147483647+1", kMin, "", {}},
      {"-2147483648/-1", kMin, "", {}},  // wraps instead of trapping
      {"-2147483648%-1", 0, "", {}},
      {"7/0", 1, "", {kZeroDivision}},
      {"7%0", 0, "", {kZeroDivision}},
      {"7/(1-1)+1", 2, "", {kZeroDivision}},
      {"(1+2", 3, "", {kNoParen}},
      {"(1+2]*2", 6, "", {kNoParen}},  // goes on after the byte in place of ')'
      {"3)x", 3, ")x", {}},
      {"$s", 0, "$s", {}},
  };
  for (const ExprCase& c : cases) {
    Variables vars;
    QuietBox box;
    ScriptReporter reporter(box);
    const char* cursor = c.line;
    // The cursor is passed by reference and afterwards points at the first byte the evaluator did
    // not use.
    EXPECT_EQ(Evaluate(cursor, EvalScope{vars.list, reporter}), c.value) << c.line;
    EXPECT_STREQ(cursor, c.rest) << c.line;
    EXPECT_EQ(box.Lines(), c.messages) << c.line;
  }
}

TEST(Evaluate, DeepNestingStopsInsteadOfExhaustingTheStack) {
  Variables vars;
  QuietBox box;
  ScriptReporter reporter(box);
  // Two hundred levels of nesting must still evaluate to 7 with no messages, so any depth limit
  // lies above 200.
  std::string deep(200, '(');
  deep += "7" + std::string(200, ')');
  const char* cursor = deep.c_str();
  EXPECT_EQ(Evaluate(cursor, EvalScope{vars.list, reporter}), 7);
  EXPECT_TRUE(box.Lines().empty());

  // A hundred thousand open parentheses with no operand: the test only requires that evaluation
  // returns and leaves the cursor inside the string.
  std::string hostile(100000, '(');
  cursor = hostile.c_str();
  Evaluate(cursor, EvalScope{vars.list, reporter});
  EXPECT_LE(cursor, hostile.c_str() + hostile.size());
}

TEST(EvaluateCondition, StringsAndNumbers) {
  const std::string kana = Sjis("あ");  // bytes above 0x80 sort after ASCII
  // Only some operators are allowed: "<=" between strings and a single "=" or "+" between numbers
  // each give 0 and a message. "1==1.0" shows an integer and a float literal compare as equal.
  const ExprCase cases[] = {
      {"\"abc\"<\"abd\"", 1, "", {}},
      {"\"ab\"<\"abc\"", 1, "", {}},
      {"\"abc\">\"ab\"", 1, "", {}},
      {"$s==\"abc\"", 1, "", {}},
      {"$s!=$t", 1, "", {}},
      {"$t<$s", 1, "", {}},
      {"$missing==\"\"", 1, "", {}},
      {"$s<=\"abc\"", 0, "", {kBadStringOp}},
      {"1==1.0", 1, "", {}},
      {"%a==5", 1, "", {}},
      {"%a>=5", 1, "", {}},
      {"%a<=4", 0, "", {}},
      {"%n<0", 1, "", {}},
      {"!f>2", 1, "", {}},
      {"!f<2.8", 1, "", {}},
      {"2.75==!f", 1, "", {}},
      {"0x10==16", 1, "", {}},
      {"%a!=5", 0, "", {}},
      {"%a=5", 0, "", {kBadNumberOp}},
      {"%a+5", 0, "", {kBadNumberOp}},
      {"%a == 5", 1, "", {}},
      {"5==5)trailing", 1, ")trailing", {}},
  };
  for (const ExprCase& c : cases) {
    Variables vars;
    QuietBox box;
    ScriptReporter reporter(box);
    const char* cursor = c.line;
    EXPECT_EQ(EvaluateCondition(cursor, EvalScope{vars.list, reporter}), c.value) << c.line;
    EXPECT_STREQ(cursor, c.rest) << c.line;
    EXPECT_EQ(box.Lines(), c.messages) << c.line;
  }
  // Unsigned byte order.
  Variables vars;
  QuietBox box;
  ScriptReporter reporter(box);
  // "z" is ASCII, so a result of 1 shows the kana's lead byte is compared as unsigned, above 0x7F.
  std::string line = "\"" + kana + "\">\"z\"";
  const char* cursor = line.c_str();
  EXPECT_EQ(EvaluateCondition(cursor, EvalScope{vars.list, reporter}), 1);
}

}  // namespace
}  // namespace shiori::script::evaluate_test
