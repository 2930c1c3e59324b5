// Word wrapping of single-byte text (the setup file's [Shiori] WordWrap=1):
// a translated game's words stay whole; without it the windows break where
// the line is full, as the original does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/full_width.h"
#include "platform/text_encoding.h"
#include "scene/message_draw.h"
#include "tests/scene/message_game.h"
#include "tests/support/engine_driver.h"
#include "tests/support/golden_frame.h"

namespace shiori::word_wrap_test {
namespace {

using message_testing::MessageGame;

// ASCII in the full-width forms a translated script stores.
std::string Wide(std::string_view ascii) {
  std::string out;
  for (char c : ascii) {
    const uint32_t code = platform::FullWidthForm(c);
    out += static_cast<char>(code >> 8);
    out += static_cast<char>(code & 0xFF);
  }
  return out;
}

// The rows a text is laid out on by the windows' layout, back in ASCII
// (other characters as '#').
std::vector<std::string> Rows(const std::string& sjis, int chars, bool wrapWords) {
  MessageWindow w;
  w.charsPerLine = chars;
  w.linesPerPage = 100;
  w.wrapWords = wrapWords;
  std::vector<std::string> rows;
  LayOutText(sjis, w, 1, 1, [&](uint32_t code) {
    if (rows.size() <= static_cast<size_t>(w.line)) rows.resize(static_cast<size_t>(w.line) + 1);
    char shown = '#';
    for (char c = 0x20; c <= 0x7E; ++c)
      if (platform::FullWidthForm(c) == code) shown = c;
    rows[static_cast<size_t>(w.line)] += shown;
  });
  return rows;
}

TEST(WordWrap, BreaksSingleByteTextAtSpacesOnlyWhenOn) {
  struct Case {
    const char* what;
    std::string text;
    int chars;
    std::vector<std::string> off, on;
  };
  const Case cases[] = {
      {"a word that does not fit moves down whole",
       Wide("The quick brown fox"),
       10,
       {"The quick ", "brown fox"},
       {"The quick ", "brown fox"}},
      {"the original cuts a word at the edge",
       Wide("Hello there world"),
       8,
       {"Hello th", "ere worl", "d"},
       {"Hello ", "there ", "world"}},
      {"punctuation stays with its word",
       Wide("Yes, it is cold."),
       6,
       {"Yes, i", "t is c", "old."},
       {"Yes, ", "it is ", "cold."}},
      {"a word longer than a line breaks at the edge",
       Wide("A extraordinary"),
       6,
       {"A extr", "aordin", "ary"},
       {"A extr", "aordin", "ary"}},
      {"Japanese text is laid out as before",
       platform::Utf8ToSjis("あいう　えお"),
       4,
       {"### ", "##"},
       {"### ", "##"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Rows(c.text, c.chars, false), c.off) << c.what;
    EXPECT_EQ(Rows(c.text, c.chars, true), c.on) << c.what;
  }
}

TEST(WordWrap, TheSetupFileSwitchesItOnForEveryWindow) {
  for (const bool on : {false, true}) {
    testkit::EngineDriver e;
    e.game.Setup(on ? "[Shiori]\r\nWordWrap=1\r\n" : "");
    e.game.Script("START", "wnd(1,NUM)\r\nwnd(0,TXT,30,60,32,26,4,20)\r\nwait(100000)\r\n");
    ASSERT_TRUE(e.Start());
    e.Play(20);
    auto& msg = static_cast<MessagesServiceImpl&>(*e.app.vom->messages);
    ASSERT_EQ(msg.State().windows.size(), 1u);
    msg.Context();  // each context hands the windows the setting
    EXPECT_EQ(msg.State().windows[0].wrapWords, on);
  }
}

// A reviewed picture: an English paragraph in the 20-character window, every
// line broken at a space ("The stars fell all / night, and we /
// counted them."; without word wrapping "n / ight" and "counte / d").
TEST(WordWrapGolden, AnEnglishParagraphBreaksOnlyAtSpaces) {
  MessageGame game(
      "[アキ]" + platform::SjisToUtf8(Wide("The stars fell all night, and we counted them.")) +
          "\r\nvar%after\r\n",
      3);
  game.msg->SetWordWrap(true);
  ASSERT_TRUE(game.Waiting(kWaitTextClick));
  game.Frames(100);
  EXPECT_TRUE(testkit::MatchesGolden(game.e.Screen(), "scene/golden/message_word_wrap.png"));
}

}  // namespace
}  // namespace shiori::word_wrap_test
