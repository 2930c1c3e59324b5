#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/tools/run_tool.h"

namespace shiori::tool::sjis_commands_test {
namespace {

using tool_testing::FileText;
using tool_testing::Tool;

TEST(SjisTool, ConvertsScriptTextBothWaysAndNamesTheBadPlace) {
  const std::string dir = ::testing::TempDir();
  const std::string utf8 = dir + "/shiori-sjis.txt", sjis = dir + "/shiori-sjis.sjis",
                    back = dir + "/shiori-sjis.back";
  const std::string text = "::START\r\n【葵】「こんにちは～」\r\n::END\r\n";
  std::ofstream(utf8, std::ios::binary) << text;
  ASSERT_EQ(Tool({"sjis", "encode", utf8, sjis}).code, kExitOk);
  // 【 is 81 79 and ～ the full-width tilde 81 60 in code page 932.
  const std::string bytes = FileText(sjis);
  EXPECT_NE(bytes.find("\x81\x79"), std::string::npos);
  EXPECT_NE(bytes.find("\x81\x60"), std::string::npos);
  ASSERT_EQ(Tool({"sjis", "decode", sjis, back}).code, kExitOk);
  EXPECT_EQ(FileText(back), text);

  // An emoji has no Shift-JIS form: refused with its line and column, no output.
  std::ofstream(utf8, std::ios::binary | std::ios::trunc) << "ok\nab😀\n";
  std::filesystem::remove(sjis);
  const auto refused = Tool({"sjis", "encode", utf8, sjis});
  EXPECT_EQ(refused.code, kExitBadData);
  EXPECT_NE(refused.err.find(":2:3: "), std::string::npos) << refused.err;
  EXPECT_FALSE(std::filesystem::exists(sjis));
  // A cut double-byte character is not Shift-JIS.
  std::ofstream(sjis, std::ios::binary | std::ios::trunc) << "a\x82";
  EXPECT_EQ(Tool({"sjis", "decode", sjis, back}).code, kExitBadData);
  EXPECT_EQ(Tool({"sjis", "encode", utf8}).code, kExitUsage);
}

}  // namespace
}  // namespace shiori::tool::sjis_commands_test