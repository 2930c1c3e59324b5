/*
 * Checks the headless platform pieces: the parser that turns scripted input into frame-ordered
 * events and error messages, and the input player that applies those events as the window is
 * pumped. It also checks message-box default answers and the lines the box records, code-page-932
 * conversion both ways, and PNG files written and read back.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/headless/headless_backend.h"
#include "platform/headless/input_script.h"
#include "platform/message_box.h"
#include "platform/messages.h"
#include "platform/png_file.h"
#include "platform/text_encoding.h"

namespace shiori::platform::headless_test {
namespace {

using namespace headless;

TEST(InputScript, ParsesEventsIntoFrameOrder) {
  // Events come back sorted by frame, with equal frames in script order. A key or click tap also
  // yields its release two frames later: Return at 10 releases at 12, and the click at 3 releases
  // at 5. key-down gives only a down, press and release give one edge each, and both command and
  // message become kMessage.
  const auto script = ParseInputScript(
      "# a comment\n"
      "\n"
      "at 10 key Return   # tapped: down now, up two frames later\n"
      "at 11 key-down Left Ctrl\n"
      "at 3 click 100 200\n"
      "at 20 wheel -120\r\n"
      "at 20 command 113\n"
      "at 21 message 0x401 3 -7\n"
      "at 30 press 5 6\n"
      "at 40 release\n");
  ASSERT_EQ(script.error, "");
  struct Want {
    uint64_t frame;
    ScriptedAction action;
  };
  const Want want[] = {
      {3, ScriptedAction::kButtonDown}, {5, ScriptedAction::kButtonUp},
      {10, ScriptedAction::kKeyDown},   {11, ScriptedAction::kKeyDown},
      {12, ScriptedAction::kKeyUp},     {20, ScriptedAction::kWheel},
      {20, ScriptedAction::kMessage},   {21, ScriptedAction::kMessage},
      {30, ScriptedAction::kButtonDown}, {40, ScriptedAction::kButtonUp},
  };
  ASSERT_EQ(script.events.size(), std::size(want));
  for (size_t i = 0; i < std::size(want); ++i) {
    EXPECT_EQ(script.events[i].frame, want[i].frame) << i;
    EXPECT_EQ(script.events[i].action, want[i].action) << i;
  }
  // Indices follow the sorted order: 0 is the click, 2 and 3 the two key-downs, 5 the wheel, 6 the
  // command, 7 the message and 8 the press.
  EXPECT_EQ(script.events[0].x, 100);
  EXPECT_EQ(script.events[2].scanCode, 0x1C);
  EXPECT_EQ(script.events[3].scanCode, 0x1D);
  EXPECT_EQ(script.events[5].delta, -120);
  EXPECT_EQ(script.events[6].wParam, 113u);
  EXPECT_EQ(script.events[7].lParam, -7);
  EXPECT_EQ(script.events[8].x, 5);
  EXPECT_EQ(script.events[8].button, 0);
}

TEST(InputScript, RejectsBadLinesWithTheirNumber) {
  struct Case {
    const char* text;
    const char* error;
  };
  // The error names the failing line, and any error leaves no events, even when earlier lines were
  // valid. type needs text after it, whereas compose may be empty.
  const Case cases[] = {
      {"10 close\n", "1: expected 'at FRAME EVENT'"},
      {"at 0 close\n", "1: the frame must be a number from 1"},
      {"at 5\n", "1: expected a frame and an event after 'at'"},
      {"at 1 close\nat 2 key Banana\n", "2: unknown key 'Banana'"},
      {"at 1 wheel 0\n", "1: expected 'wheel DELTA' with a non-zero delta"},
      {"at 1 click 5\n", "1: expected 'click X Y'"},
      {"at 1 close now\n", "1: 'close' takes no arguments"},
      {"at 1 press 5\n", "1: expected 'press X Y'"},
      {"at 1 release 5 6\n", "1: 'release' takes no arguments"},
      {"at 1 explode\n", "1: unknown event 'explode'"},
      {"at 1 type\n", "1: expected 'type TEXT'"},
      {"at 1 type#a comment\n", "1: expected 'type TEXT'"},
  };
  for (const Case& c : cases) {
    const auto script = ParseInputScript(c.text);
    EXPECT_EQ(script.error, c.error) << c.text;
    EXPECT_TRUE(script.events.empty());
  }
}

TEST(InputScript, TypedTextIsTheRestOfTheLine) {
  struct Case {
    const char* line;
    ScriptedAction action;
    const char* text;
  };
  // After the keyword and one space or tab, the rest of the line is the text, spaces and '#'
  // included, with only the line ending removed; so the second space before 'two' stays. compose
  // with nothing after it, or with '#' straight after, gives empty text.
  const Case cases[] = {
      {"at 4 type  two  spaces # and a hash \r\n", ScriptedAction::kType,
       " two  spaces # and a hash "},
      {"at 4\ttype\tかな", ScriptedAction::kType, "かな"},
      {"at 4 compose 漢字\n", ScriptedAction::kCompose, "漢字"},
      {"at 4 compose\n", ScriptedAction::kCompose, ""},
      {"at 4 compose#over", ScriptedAction::kCompose, ""},
  };
  for (const Case& c : cases) {
    const auto script = ParseInputScript(c.line);
    ASSERT_EQ(script.error, "") << c.line;
    ASSERT_EQ(script.events.size(), 1u) << c.line;
    EXPECT_EQ(script.events[0].frame, 4u) << c.line;
    EXPECT_EQ(script.events[0].action, c.action) << c.line;
    EXPECT_EQ(script.events[0].text, c.text) << c.line;
  }
}

TEST(InputPlayer, AppliesEachFrameAtTheStartOfAPumpPass) {
  HeadlessBackend b;
  WindowCreateInfo info;
  ASSERT_EQ(b.window().Create(info), kCreateOk);
  ASSERT_EQ(b.input().Open(), kInputOk);
  // Each PeekMessage is one pump pass, and the events of frame N apply at the start of pass N.
  b.player().Load(ParseInputScript("at 2 key Escape\nat 2 click 7 8\nat 3 close\n").events);
  Message m;
  // PeekMessage reports no message even while key and button state change.
  EXPECT_FALSE(b.window().PeekMessage(m));  // frame 1
  EXPECT_FALSE(b.input().IsKeyDown(0x01));
  EXPECT_FALSE(b.window().PeekMessage(m));  // frame 2
  EXPECT_TRUE(b.input().IsKeyDown(0x01));
  EXPECT_TRUE(b.input().IsButtonDown(kLeftButton));
  EXPECT_EQ(b.input().PointerPosition().x, 7);
  ASSERT_TRUE(b.window().PeekMessage(m));  // frame 3
  EXPECT_EQ(m.id, kWmClose);
  ASSERT_TRUE(b.window().PeekMessage(m));  // frame 4: Escape released, as a window reports it
  EXPECT_EQ(m.id, kWmKeyUp);
  EXPECT_EQ(m.wParam, kVkEscape);
  EXPECT_FALSE(b.input().IsKeyDown(0x01));
  EXPECT_FALSE(b.input().IsButtonDown(kLeftButton));
}

TEST(MessageBox, AnswersWithTheDefaultButton) {
  struct Case {
    uint32_t flags;
    int answer;
  };
  for (const Case c :
       {Case{kMbOk, kIdOk}, Case{kMbOkCancel, kIdOk}, Case{kMbOkCancel | kMbDefButton2, kIdCancel},
        Case{kMbYesNo, kIdYes}, Case{kMbYesNo | kMbDefButton2 | kMbIconQuestion, kIdNo}}) {
    // The first button answers unless kMbDefButton2 picks the second; icon flags make no
    // difference.
    EXPECT_EQ(DefaultAnswer(c.flags), c.answer) << c.flags;
  }
  HeadlessMessageBox boxes;
  boxes.SetEcho(false);
  // "確認" / "一行目\n二行目" in code page 932.
  boxes.Show(nullptr, "\x88\xEA\x8D\x73\x96\xDA\n\x93\xF1\x8D\x73\x96\xDA", "\x8A\x6D\x94\x46",
             kMbOk);
  // The box records each call as '[caption] text' in UTF-8, with the line break written as a
  // backslash and n.
  EXPECT_EQ(boxes.Lines(), std::vector<std::string>{"[確認] 一行目\\n二行目"});
}

TEST(TextEncoding, ConvertsCodePage932BothWays) {
  struct Case {
    std::string sjis;
    std::string utf8;
  };
  const Case cases[] = {
      {"abc", "abc"},     {"\x82\xA0", "あ"},
      {"\x81\x60", "～"},  // the wave dash as Windows maps it
      {"\x5C", "\\"},      // a backslash, not a yen sign
      {"\x87\x40", "①"},   // NEC extension
      {"\xB1", "ｱ"},       // half-width katakana
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SjisToUtf8(c.sjis), c.utf8);
    EXPECT_EQ(Utf8ToSjis(c.utf8), c.sjis);
  }
  // Broken input never fails: cut and invalid sequences become replacements.
  EXPECT_EQ(SjisToUtf8("a\x82"), "a\xEF\xBF\xBD");
  // Text with no code-page-932 form becomes '?'.
  EXPECT_EQ(Utf8ToSjis("x\xF0\x9F\x98\x80y"), "x?y");
}

TEST(Png, WritesAndReadsBack) {
  uint8_t pixels[2 * 2 * 4] = {1, 2, 3, 255, 10, 20, 30, 255, 40, 50, 60, 128, 0, 0, 0, 0};
  const std::string path = ::testing::TempDir() + "/shiori-png-test.png";
  // 2 by 2 pixels of four bytes each, including alpha values 128 and 0 that must read back
  // unchanged.
  ASSERT_TRUE(WritePng(path, pixels, 2, 2, 8, true));
  PngImage image;
  ASSERT_TRUE(ReadPng(path, image));
  EXPECT_EQ(image.width, 2);
  EXPECT_EQ(image.pixels, std::vector<uint8_t>(pixels, pixels + 16));
  // The third argument sets a limit this image exceeds, so reading fails.
  EXPECT_FALSE(ReadPng(path, image, 3)) << "larger than allowed";
  EXPECT_FALSE(WritePng("/no/such/dir/x.png", pixels, 2, 2, 8, true));
  // Reached only if every assertion above passed, since a failed ASSERT returns early.
  std::remove(path.c_str());
}

}  // namespace
}  // namespace shiori::platform::headless_test
