/*
 * Checks the single-line text field that edits Shift-JIS text, driving it with the messages a
 * window would send: committed text and compositions go in as UTF-8 pointers in lParam, and
 * editing keys go in as key-downs. The first tests read back the field's text, byte caret,
 * composition and focus after each sequence of steps. The drawing tests use a fixture that paints
 * the field into a heap buffer with the system glyphs, then inspect pixel columns to find the
 * caret, the underline and any scrolling. The caret is a byte offset, so a two-byte character
 * moves it by two.
 */
#include "input/text_field.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gfx/anti_font.h"
#include "gfx/blit.h"
#include "gfx/buffer.h"
#include "platform/glyph_source.h"
#include "platform/headless/headless_services.h"
#include "platform/messages.h"
#include "platform/text_encoding.h"

namespace shiori::text_field_test {
namespace {

using platform::kWmKeyDown;
using platform::kWmSysKeyDown;
using platform::kWmTextEditing;
using platform::kWmTextInput;

// Expectations are written in UTF-8 and turned into the code-page-932 bytes that Text() and
// Composition() hold.
std::string Sjis(std::string_view utf8) {
  return platform::Utf8ToSjis(utf8);
}

// Concatenates n copies; n of zero or less yields an empty string.
std::string Repeat(std::string_view s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// One thing the player does: type committed text, or press an editing key.
struct Step {
  uint32_t message;
  uint32_t key;
  std::string utf8;
};
Step Type(std::string utf8) {
  return {kWmTextInput, 0, std::move(utf8)};
}
Step Press(uint32_t key) {
  return {kWmKeyDown, key, {}};
}

// The UTF-8 pointer travels in lParam and is valid only for this call, while step is alive; the
// result is whether the field took the message.
bool Send(CTextField& field, const Step& step) {
  return field.OnMessage(step.message, step.key, reinterpret_cast<intptr_t>(step.utf8.c_str()));
}

// An empty string ends the composition without committing anything, which the cancelled case below
// relies on.
bool Compose(CTextField& field, const std::string& utf8) {
  return field.OnMessage(kWmTextEditing, 0, reinterpret_cast<intptr_t>(utf8.c_str()));
}

// A field 200 by 28 at the origin, shown, which also gives it the focus; in the cases below a
// limit of 0 imposes no cap.
CTextField Shown(size_t limit = 0) {
  CTextField field;
  field.Place({0, 0, 200, 28});
  field.SetLimit(limit);
  field.Show(true);
  return field;
}

TEST(TextField, EditsWholeCharactersAtTheCaret) {
  using namespace platform;
  struct Case {
    const char* name;
    size_t limit;
    std::vector<Step> steps;
    std::string textUtf8;
    size_t caret;
  };
  // Each case starts from a fresh field, so neither caret nor limit carries over. In the first
  // case 'ab' plus 'あい' puts the caret at 2 + 4 = 6, Left steps back over い to 4, and 'x' lands
  // there, leaving 5. With a limit of 32, 17 two-byte characters (34 bytes) keep 16; 'a' plus 16
  // of them is 33 bytes, and keeping 32 would split the last one, so 31 stay. With a limit of 4,
  // inserting X before 'abcd' pushes the trailing 'd' out.
  const Case cases[] = {
      {"ASCII and Japanese go in at the caret",
       0,
       {Type("ab"), Type("あい"), Press(kVkLeft), Type("x")},
       "abあxい",
       5},
      {"Backspace takes a two-byte character whole", 0, {Type("aあい"), Press(kVkBack)}, "aあ", 3},
      {"Left steps over whole characters, Delete takes the one after",
       0,
       {Type("あいう"), Press(kVkLeft), Press(kVkLeft), Press(kVkDelete)},
       "あう",
       2},
      {"Home, Right and End; nothing to delete at either end",
       0,
       {Type("aあb"), Press(kVkEnd), Press(kVkDelete), Press(kVkRight), Press(kVkHome),
        Press(kVkBack), Press(kVkLeft), Press(kVkRight), Press(kVkRight)},
       "aあb",
       3},
      {"a half-width katakana is one byte", 0, {Type("あｱ"), Press(kVkLeft)}, "あｱ", 2},
      {"the limit keeps whole two-byte characters",
       32,
       {Type(Repeat("あ", 17))},
       Repeat("あ", 16),
       32},
      {"the limit never keeps half a character",
       32,
       {Type("a" + Repeat("あ", 16))},
       "a" + Repeat("あ", 15),
       31},
      {"the limit cuts what follows the caret too",
       4,
       {Type("abcd"), Press(kVkHome), Type("X")},
       "Xabc",
       1},
      {"characters without a Shift-JIS form, controls and broken UTF-8 are left out",
       0,
       {Type("a\xF0\x9F\x98\x80\xC3\xA9\tb\x7F\xC2\x85\xFF"
             "c")},
       "abc",
       3},
  };
  // 'é' really has no form in code page 932 (else the case above tests nothing).
  std::string out;
  // Only the false result is checked. Utf8ToSjis would put '?' in its place, as the encoding test
  // shows, whereas the field drops it.
  size_t bad = 0;
  ASSERT_FALSE(platform::Utf8ToSjisStrict("\xC3\xA9", out, bad));
  for (const Case& c : cases) {
    CTextField field = Shown(c.limit);
    // Every step must be taken, even a key that changes nothing, such as Delete at the end of the
    // text.
    for (const Step& step : c.steps) EXPECT_TRUE(Send(field, step)) << c.name;
    EXPECT_EQ(field.Text(), Sjis(c.textUtf8)) << c.name;
    EXPECT_EQ(field.Caret(), c.caret) << c.name;
  }
}

TEST(TextField, TakesOnlyItsOwnMessagesAndOnlyWhileFocused) {
  using namespace platform;
  struct Case {
    uint32_t message;
    uint32_t key;
    bool taken;
  };
  // While focused, only the editing keys and the two text messages are taken. Tab, Return, Escape,
  // letters, keys with Alt held and key-ups are left to the caller.
  const Case cases[] = {
      {kWmKeyDown, kVkBack, true}, {kWmKeyDown, kVkDelete, true},   {kWmKeyDown, kVkHome, true},
      {kWmKeyDown, kVkTab, false}, {kWmKeyDown, kVkReturn, false},  {kWmKeyDown, kVkEscape, false},
      {kWmKeyDown, 'A', false},    {kWmSysKeyDown, kVkBack, false}, {kWmKeyUp, kVkBack, false},
      {kWmTextInput, 0, true},     {kWmTextEditing, 0, true},
  };
  // The same UTF-8 text goes in lParam for every case; key messages do not use it.
  const std::string text = "x";
  auto send = [&](CTextField& field, const Case& c) {
    return field.OnMessage(c.message, c.key, reinterpret_cast<intptr_t>(text.c_str()));
  };
  for (const Case& c : cases) {
    CTextField focused = Shown();
    EXPECT_EQ(send(focused, c), c.taken) << std::hex << c.message << " " << c.key;

    CTextField hidden;
    hidden.SetFocus(true);  // no focus without being shown
    // Shown gives the focus, so it is taken away explicitly to get a visible field without it.
    CTextField unfocused = Shown();
    unfocused.SetFocus(false);
    for (CTextField* field : {&hidden, &unfocused}) {
      EXPECT_FALSE(field->HasFocus());
      // Neither field takes anything; even text input leaves text and composition empty.
      EXPECT_FALSE(send(*field, c)) << std::hex << c.message << " " << c.key;
      EXPECT_EQ(field->Text(), "");
      EXPECT_EQ(field->Composition(), "");
    }
  }
}

TEST(TextField, ShowingOrHidingEmptiesIt) {
  CTextField field = Shown();
  Send(field, Type("abc"));
  // The composition is live here, so hiding must clear it as well as the text.
  Compose(field, "か");
  field.Show(false);
  EXPECT_FALSE(field.Visible());
  EXPECT_FALSE(field.HasFocus());
  EXPECT_EQ(field.Text(), "");
  EXPECT_EQ(field.Composition(), "");

  // The field is hidden and unfocused here. Whatever SetText and this Compose leave behind,
  // Show(true) resets text, caret and composition.
  field.SetText("abc");
  Compose(field, "か");
  field.Show(true);
  EXPECT_TRUE(field.HasFocus());
  EXPECT_EQ(field.Text(), "");
  EXPECT_EQ(field.Caret(), 0u);
  EXPECT_EQ(field.Composition(), "");
}

TEST(TextField, TheCompositionWaitsAtTheCaretUntilCommitted) {
  using namespace platform;
  CTextField field = Shown();
  Send(field, Type("ab"));
  Send(field, Press(kVkLeft));
  // The trailing bytes have no Shift-JIS form and are dropped from the composition, as they are
  // from committed text.
  EXPECT_TRUE(Compose(field, "かん\xF0\x9F\x98\x80"));
  EXPECT_EQ(field.Composition(), Sjis("かん"));
  // The input method edits its own text meanwhile.
  EXPECT_TRUE(Send(field, Press(kVkBack)));
  EXPECT_TRUE(Send(field, Press(kVkHome)));
  // Both keys were taken, yet the committed text and caret 1 are untouched.
  EXPECT_EQ(field.Text(), "ab");
  EXPECT_EQ(field.Caret(), 1u);

  // Committing inserts at the caret held before the composition. 漢 is two bytes, so the caret goes
  // from 1 to 3 and the composition is gone.
  Send(field, Type("漢"));
  EXPECT_EQ(field.Text(), Sjis("a漢b"));
  EXPECT_EQ(field.Caret(), 3u);
  EXPECT_EQ(field.Composition(), "");

  // A cancelled composition leaves the text as it was.
  Compose(field, "じ");
  Compose(field, "");
  EXPECT_EQ(field.Composition(), "");
  // With the composition cancelled, Backspace edits the text again and removes the two bytes of 漢
  // before caret 3.
  Send(field, Press(kVkBack));
  EXPECT_EQ(field.Text(), "ab");
}

// ---- Drawing, with the real fonts.

struct QuietBox : platform::headless::HeadlessMessageBox {
  // Every instance is built with echo off; the font is given this box at construction.
  QuietBox() { SetEcho(false); }
};

// The face name is kept in code-page-932 bytes, the form the check after drawing compares against.
FontDescription Gothic(int size) {
  FontDescription font;
  font.height = size;
  font.weight = 400;
  font.charSet = 128;
  font.faceName = Sjis("ＭＳ ゴシック");
  return font;
}

// As a COLORREF the low byte is red, so 0xFF0000 is pure blue. The buffer holds it blue byte
// first, which is what OnlyInsideTheArea checks.
constexpr uint32_t kBlue = 0xFF0000;             // COLORREF
// Two pixels of padding at top and bottom leave the rows from top + 2 to bottom - 2 for text.
constexpr platform::Rect kArea{10, 6, 170, 34};  // 160 x 28: text 24 high

struct TextFieldDrawing : ::testing::Test {
  std::unique_ptr<platform::IGlyphSource> glyphs = platform::CreateSystemGlyphSource();
  QuietBox box;
  CAntiFont font{*glyphs, box};
  CBuffer screen;
  CTextField field;
  int cell = 0;  // the field's cell width

  void SetUp() override {
    ASSERT_EQ(font.Initialise(), 1);
    font.SetFont(Gothic(24));
    // The cell width is read at 24 pixels, the size these tests assume the field draws with. The
    // font is then switched to 18 so the tests can see it restored.
    cell = font.cellWidth();
    font.SetFont(Gothic(18));  // the caller's own font, given back after drawing
    // 200 by 40 pixels, enough to hold kArea with blue margins on every side.
    ASSERT_EQ(Create(screen, BufferStorage::kHeap, 200, 40, nullptr), kBufferOk);
    field.Place(kArea);
    field.Show(true);
  }
  void TearDown() override { Release(screen); }

  void Draw(bool caretOn) {
    // The whole screen is refilled blue first, so any pixel the field leaves alone stays blue.
    FillColour(screen, 0, 0, screen.Width(), screen.Height(), kBlue);
    field.Draw(screen, font, caretOn);
  }
  bool Black(int x, int y) const {
    // Four bytes per pixel; the fourth is not checked.
    const uint8_t* p = screen.Row(y) + x * 4;
    return p[0] == 0 && p[1] == 0 && p[2] == 0;
  }
  // Columns x of the screen that are black from row y0 to y1 (exclusive).
  std::vector<int> BlackColumns(int y0, int y1) const {
    std::vector<int> columns;
    for (int x = 0; x < screen.Width(); ++x) {
      bool all = true;
      // A column counts only if every row in the range is black, which in these tests only the
      // two-pixel caret spanning the text height does.
      for (int y = y0; y < y1 && all; ++y) all = Black(x, y);
      if (all) columns.push_back(x);
    }
    return columns;
  }
  bool OnlyInsideTheArea() const {
    for (int y = 0; y < screen.Height(); ++y)
      for (int x = 0; x < screen.Width(); ++x) {
        const bool inside =
            x >= kArea.left && x < kArea.right && y >= kArea.top && y < kArea.bottom;
        const uint8_t* p = screen.Row(y) + x * 4;
        // Outside kArea every pixel must keep the blue fill.
        if (!inside && !(p[0] == 0xFF && p[1] == 0 && p[2] == 0)) return false;
      }
    return true;
  }
};

TEST_F(TextFieldDrawing, TheCaretFollowsTheTextAndScrollsIntoView) {
  const int textTop = kArea.top + 2, textBottom = kArea.bottom - 2;
  Send(field, Type("ab"));
  // Text starts two pixels in, and each single-byte character advances half a cell plus one. With
  // a cell of 24 the caret would sit at 10 + 2 + 2 * 13 = 38.
  const int afterAb = kArea.left + 2 + 2 * (cell / 2 + 1);
  Draw(false);
  EXPECT_TRUE(BlackColumns(textTop, textBottom).empty());
  // Drawing clears the dirty flag; the new text below sets it again.
  EXPECT_FALSE(field.Dirty());
  Draw(true);
  EXPECT_EQ(BlackColumns(textTop, textBottom), (std::vector<int>{afterAb, afterAb + 1}));
  // The field draws with its own font but hands the caller's 18-pixel font back afterwards.
  EXPECT_EQ(font.size(), 18);
  EXPECT_EQ(font.font().faceName, Sjis("ＭＳ ゴシック"));

  // Far more than the field shows: the caret stays at its right edge,
  // nothing is drawn outside it, and Home scrolls back.
  Send(field, Type(Repeat("あ", 20)));
  EXPECT_TRUE(field.Dirty());
  Draw(true);
  // The two-pixel caret sits just inside the right padding, at 170 - 2 - 2 = 166 and 167, and the
  // text scrolls left behind it.
  const int rightmost = kArea.right - 2 - 2;
  EXPECT_EQ(BlackColumns(textTop, textBottom), (std::vector<int>{rightmost, rightmost + 1}));
  EXPECT_TRUE(OnlyInsideTheArea());
  Send(field, {kWmKeyDown, platform::kVkHome, {}});
  Draw(true);
  // Home scrolls back to the start, putting the caret at 12 and 13.
  EXPECT_EQ(BlackColumns(textTop, textBottom), (std::vector<int>{kArea.left + 2, kArea.left + 3}));
}

TEST_F(TextFieldDrawing, TheCompositionIsUnderlinedAndTheCaretFollowsIt) {
  Send(field, Type("a"));
  Compose(field, "かな");
  Draw(true);
  // The composition starts after 'a' and covers two full-width characters of one cell each. The
  // caret is drawn after it, not at the committed caret.
  const int from = kArea.left + 2 + cell / 2 + 1, to = from + 2 * cell;
  // The underline lies on the first row below the text rows, a row BlackColumns leaves out.
  const int underline = kArea.bottom - 2;
  for (int x = from; x < to; ++x) EXPECT_TRUE(Black(x, underline)) << x;
  EXPECT_FALSE(Black(from - 1, underline));
  // to and to + 1 hold the caret, so this check looks past it.
  EXPECT_FALSE(Black(to + 2, underline));
  EXPECT_EQ(BlackColumns(kArea.top + 2, kArea.bottom - 2), (std::vector<int>{to, to + 1}));

  Send(field, Type("かな"));
  Draw(false);
  // Once committed, the same text is drawn without the underline.
  for (int x = from; x < to; ++x) EXPECT_FALSE(Black(x, underline)) << x;
}

TEST_F(TextFieldDrawing, AnAtSignIsDrawnAsItselfNotAsTheStartOfASymbol) {
  // The renderer reads "@1" as one symbol; typed text means the two characters.
  Send(field, Type("@"));
  Draw(false);
  // A snapshot of the whole screen with only '@' drawn.
  const std::vector<uint8_t> at(screen.pixels, screen.pixels + screen.pitch * screen.Height());
  Send(field, Type("1"));
  Draw(false);
  // This is where '@' ends. Adding '1' must leave every row of the area unchanged up to here, so
  // '@' is still drawn alone.
  const int end = kArea.left + 2 + cell / 2 + 1;
  for (int y = kArea.top; y < kArea.bottom; ++y)
    EXPECT_EQ(std::memcmp(screen.Row(y), &at[static_cast<size_t>(y) * screen.pitch], end * 4), 0)
        << y;
}

}  // namespace
}  // namespace shiori::text_field_test
