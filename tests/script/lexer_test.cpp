/*
 * Tests the lexer's number and float conversion, its name, string and number readers, the operator
 * table and double-to-int truncation. Each reader moves a cursor past its token and returns a view
 * of the text it read. A token that is too long is cut and reported through the reporter, and the
 * rest of it is passed over.
 */
#include "script/lexer.h"

#include <gtest/gtest.h>

#include <limits>

#include "tests/script/script_test_support.h"

namespace shiori::script::lexer_test {
namespace {

using testkit::QuietBox;
using testkit::Sjis;
using Strings = std::vector<std::string>;

TEST(Lexer, NumberValueOfEveryForm) {
  // "12.75" stops at the point, giving 12. "4294967297" wraps modulo 2^32 to 1. "0xFFFFFFFF" is
  // -1. An empty string, a lone "-" or a bare "0x" all give 0.
  const std::pair<const char*, int32_t> cases[] = {
      {"0x1F", 31},
      {"0X1f", 31},
      {"~0", -1},
      {"-0x10", -16},
      {"12AB", 12},
      {"12.75", 12},
      {"-5", -5},
      {"0", 0},
      {"", 0},
      {"-", 0},
      {"0x", 0},
      {"4294967297", 1},
      {"-2147483648", std::numeric_limits<int32_t>::min()},
      {"0xFFFFFFFF", -1},
      {"~0x0F", -16},
  };
  for (auto [text, value] : cases) EXPECT_EQ(NumberValue(text), value) << text;
  EXPECT_FLOAT_EQ(FloatValue("1.5"), 1.5f);
  EXPECT_FLOAT_EQ(FloatValue("-0.25"), -0.25f);
  // A float too large for the type gives infinity, and a leading '~' gives 0.
  EXPECT_EQ(FloatValue("1e400."), std::numeric_limits<float>::infinity());
  EXPECT_EQ(FloatValue("~1.5"), 0.0f);
}

TEST(Lexer, ReadersStopAtTheirTokenAndCutOverLongOnes) {
  QuietBox box;
  ScriptReporter reporter(box);
  struct Case {
    const char* what;
    std::string line;
    int reader;  // 0 name, 1 string (after the quote), 2 number
    std::string token;
    std::string rest;
  };
  const std::string kanji = Sjis("表示");  // second bytes 0x5C and 0xA6
  // Without stepping over whole double-byte characters, the string reader would take the 0x5C
  // second byte for a backslash escape and swallow the closing quote.
  const Case cases[] = {
      {"name", "abc_9(x)", 0, "abc_9", "(x)"},
      {"name with double-byte characters", kanji + "x,", 0, kanji + "x", ","},
      {"not a name", "(x", 0, "", "(x"},
      {"lead byte cut by the line end", "a\x82", 0, "a", "\x82"},
      {"string escapes", R"(a\"b\\c"rest)", 1, R"(a"b\c)", "rest"},
      {"string with a 0x5C second byte", kanji + "\")", 1, kanji, ")"},
      {"unterminated string", "abc", 1, "abc", ""},
      {"backslash at the end", "ab\\", 1, "ab\\", ""},
      {"number with sign and hex", "-0x1fG", 2, "-0x1f", "G"},
      {"number with a point", "1.5)", 2, "1.5", ")"},
      {"complement", "~12,", 2, "~12", ","},
  };
  for (const Case& c : cases) {
    const char* cursor = c.line.c_str();
    std::string token;
    // The reader used is picked by c.reader, and its view is copied before the cursor's buffer
    // changes.
    if (c.reader == 0) token = ReadName(cursor, reporter).view();
    if (c.reader == 1) token = ReadString(cursor, reporter).view();
    if (c.reader == 2) token = ReadNumber(cursor, reporter).view();
    EXPECT_EQ(token, c.token) << c.what;
    EXPECT_EQ(std::string(cursor), c.rest) << c.what;
  }
  // None of the short tokens above should have produced a message.
  EXPECT_TRUE(box.Lines().empty());

  // 255 bytes fit; 256 and more are cut to 255 with a message, and the rest
  // of the token is passed over.
  struct Limit {
    int reader;
    size_t fits;
    char fill;
    const char* caption;
  };
  // Names and strings hold 255 bytes and numbers 31 digits; each reader has its own caption.
  for (Limit l :
       {Limit{0, 255, 'n', "[トークン取得エラー] "}, Limit{1, 255, 's', "[文字列取得エラー] "},
        Limit{2, 31, '7', "[数値取得エラー] "}}) {
    for (size_t length : {l.fits, l.fits + 1, l.fits + 100}) {
      size_t before = box.Lines().size();
      // The string case adds its closing quote because ReadString starts after the opening one.
      // The ")" left behind shows the whole overlong token was passed over.
      std::string line = std::string(length, l.fill) + (l.reader == 1 ? "\"" : "") + ")";
      const char* cursor = line.c_str();
      std::string token;
      if (l.reader == 0) token = ReadName(cursor, reporter).view();
      if (l.reader == 1) token = ReadString(cursor, reporter).view();
      if (l.reader == 2) token = ReadNumber(cursor, reporter).view();
      EXPECT_EQ(token, std::string(std::min(length, l.fits), l.fill));
      EXPECT_STREQ(cursor, ")");
      if (length == l.fits) {
        EXPECT_EQ(box.Lines().size(), before);
      } else {
        ASSERT_EQ(box.Lines().size(), before + 1);
        EXPECT_EQ(box.Lines().back(), l.caption + token);
      }
    }
  }
}

TEST(Lexer, OperatorTableOrder) {
  const char* const expected[] = {"+=", "-=", "*=", "/=", "%=", "`=", "+",  "-", "*",
                                  "/",  "%",  "`",  "&=", "|=", "^=", "~=", "&", "|",
                                  "^",  "~",  "==", "!=", "<=", ">=", "<",  ">", "="};
  // Each operator is read whole and returns its table index, so "+=" gives 0 rather than "+" at
  // index 6 followed by "=".
  for (int i = 0; i < 27; ++i) {
    const char* cursor = expected[i];
    std::string_view text;
    EXPECT_EQ(ReadOperator(cursor, &text), i) << expected[i];
    EXPECT_EQ(text, expected[i]);
    EXPECT_EQ(*cursor, '\0');
  }
  // An operator character outside the table is consumed but not found;
  // anything else is not consumed.
  const char* bang = "!x";
  EXPECT_EQ(ReadOperator(bang), -1);
  EXPECT_STREQ(bang, "x");
  const char* letter = "a=";
  EXPECT_EQ(ReadOperator(letter), -1);
  EXPECT_STREQ(letter, "a=");
  // "===" reads "==" and leaves one "=" for the next read.
  const char* twice = "===";
  EXPECT_EQ(ReadOperator(twice), kOpEqual);
  EXPECT_STREQ(twice, "=");
}

TEST(Lexer, TruncationAsTheProcessorDoesIt) {
  // Out-of-range values, NaN and infinities all give INT32_MIN. -2147483648.5 gives the same
  // number as an in-range result.
  constexpr int32_t kIndefinite = std::numeric_limits<int32_t>::min();
  EXPECT_EQ(TruncateToInt(2.9), 2);
  EXPECT_EQ(TruncateToInt(-2.9), -2);
  EXPECT_EQ(TruncateToInt(2147483647.5), 2147483647);
  EXPECT_EQ(TruncateToInt(2147483648.0), kIndefinite);
  EXPECT_EQ(TruncateToInt(-2147483648.5), -2147483647 - 1);
  EXPECT_EQ(TruncateToInt(-2147483649.0), kIndefinite);
  EXPECT_EQ(TruncateToInt(std::numeric_limits<double>::quiet_NaN()), kIndefinite);
  EXPECT_EQ(TruncateToInt(-std::numeric_limits<double>::infinity()), kIndefinite);
}

}  // namespace
}  // namespace shiori::script::lexer_test
