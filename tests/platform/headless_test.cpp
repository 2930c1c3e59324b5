#include <gtest/gtest.h>

#include <string>

#include "platform/headless/headless_backend.h"
#include "platform/headless/input_script.h"
#include "platform/message_box.h"
#include "platform/messages.h"
#include "platform/png_file.h"
#include "platform/text_encoding.h"

namespace shiori::platform {
namespace {

using namespace headless;

TEST(InputScript, ParsesTimedEvents) {
  const auto script = ParseInputScript(
      "# a comment\n"
      "\n"
      "10 close\n"
      "20 key-up escape   # trailing comment\n"
      "20 key-up alt\n"
      "30 wheel -120\n"
      "40 command 113\n"
      "50 message 0x401 3 -7\r\n"
      "60 deactivate\n");
  ASSERT_EQ(script.error, "");
  ASSERT_EQ(script.events.size(), 7u);
  EXPECT_EQ(script.events[0].action, ScriptedAction::kClose);
  EXPECT_EQ(script.events[1].message, kWmKeyUp);
  EXPECT_EQ(script.events[1].wParam, kVkEscape);
  EXPECT_EQ(script.events[2].message, kWmSysKeyUp);
  EXPECT_EQ(static_cast<int16_t>(HighWord(script.events[3].wParam)), -120);
  EXPECT_EQ(script.events[4].wParam, 113u);
  EXPECT_EQ(script.events[5].message, kWmSoundEnded);
  EXPECT_EQ(script.events[5].lParam, -7);
  EXPECT_EQ(script.events[6].at, 60u);
}

TEST(InputScript, RejectsBadLinesWithTheirNumber) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"close\n", "line 1: expected a time in milliseconds"},
      {"10 close\n5 close\n", "line 2: events must be in time order"},
      {"10\n", "line 1: expected an event after the time"},
      {"10 key-up banana\n", "line 1: unknown key"},
      {"10 wheel 99999\n", "line 1: wheel delta out of range"},
      {"10 close now\n", "line 1: unknown event or wrong number of arguments: close"},
      {"99999999999 close\n", "line 1: expected a time in milliseconds"},
  };
  for (const Case& c : cases) {
    const auto script = ParseInputScript(c.text);
    EXPECT_EQ(script.error, c.error) << c.text;
    EXPECT_TRUE(script.events.empty());
  }
}

TEST(HeadlessWindow, DeliversScriptedEventsWhenTheyAreDue) {
  HeadlessBackend b;
  WindowCreateInfo info;
  ASSERT_EQ(b.window().Create(info), kCreateOk);
  b.window().SetScript(ParseInputScript("5 close\n5 command 111\n").events);
  Message m;
  EXPECT_FALSE(b.window().PeekMessage(m));
  b.clock().Sleep(5);
  ASSERT_TRUE(b.window().PeekMessage(m));
  EXPECT_EQ(m.id, kWmClose);
  ASSERT_TRUE(b.window().PeekMessage(m));
  EXPECT_EQ(m.id, kWmCommand);
  EXPECT_FALSE(b.window().PeekMessage(m));
}

TEST(MessageBox, AnswersWithTheDefaultButton) {
  struct Case {
    uint32_t flags;
    int answer;
  };
  for (const Case c : {Case{kMbOk, kIdOk}, Case{kMbOkCancel, kIdOk},
                       Case{kMbOkCancel | kMbDefButton2, kIdCancel}, Case{kMbYesNo, kIdYes},
                       Case{kMbYesNo | kMbDefButton2 | kMbIconQuestion, kIdNo}}) {
    EXPECT_EQ(DefaultAnswer(c.flags), c.answer) << c.flags;
  }
  HeadlessMessageBox boxes;
  boxes.SetEcho(false);
  // "確認" / "一行目\n二行目" in code page 932.
  boxes.Show(nullptr, "\x88\xEA\x8D\x73\x96\xDA\n\x93\xF1\x8D\x73\x96\xDA", "\x8A\x6D\x94\x46", kMbOk);
  EXPECT_EQ(boxes.Lines(), std::vector<std::string>{"[確認] 一行目\\n二行目"});
}

TEST(TextEncoding, ConvertsCodePage932BothWays) {
  struct Case {
    std::string sjis;
    std::string utf8;
  };
  const Case cases[] = {
      {"abc", "abc"},
      {"\x82\xA0", "あ"},
      {"\x81\x60", "～"},       // the wave dash as Windows maps it
      {"\x5C", "\\"},           // a backslash, not a yen sign
      {"\x87\x40", "①"},        // NEC extension
      {"\xB1", "ｱ"},            // half-width katakana
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SjisToUtf8(c.sjis), c.utf8);
    EXPECT_EQ(Utf8ToSjis(c.utf8), c.sjis);
  }
  // Broken input never fails: cut and invalid sequences become replacements.
  EXPECT_EQ(SjisToUtf8("a\x82"), "a\xEF\xBF\xBD");
  EXPECT_EQ(Utf8ToSjis("x\xF0\x9F\x98\x80y"), "x?y");
}

TEST(Png, WritesAndReadsBack) {
  uint8_t pixels[2 * 2 * 4] = {1, 2, 3, 255, 10, 20, 30, 255, 40, 50, 60, 128, 0, 0, 0, 0};
  const std::string path = ::testing::TempDir() + "/shiori-png-test.png";
  ASSERT_TRUE(WritePng(path, pixels, 2, 2, 8, true));
  PngImage image;
  ASSERT_TRUE(ReadPng(path, image));
  EXPECT_EQ(image.width, 2);
  EXPECT_EQ(image.pixels, std::vector<uint8_t>(pixels, pixels + 16));
  EXPECT_FALSE(ReadPng(path, image, 3)) << "larger than allowed";
  EXPECT_FALSE(WritePng("/no/such/dir/x.png", pixels, 2, 2, 8, true));
  std::remove(path.c_str());
}

}  // namespace
}  // namespace shiori::platform
