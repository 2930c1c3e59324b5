#include "gfx/anti_font.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gfx/blit.h"
#include "gfx/simd/row_kernels.h"
#include "platform/headless/headless_services.h"
#include "platform/text_encoding.h"
#include "tests/support/golden_frame.h"

namespace shiori::anti_font_test {
namespace {

struct QuietBox : platform::headless::HeadlessMessageBox {
  QuietBox() { SetEcho(false); }
};

// A 1280 x 720 screen (or another size) on black.
struct Screen {
  CBuffer buffer;
  Screen(int w = 1280, int h = 720, const int32_t* mmxSwitch = nullptr) {
    Create(buffer, BufferStorage::kHeap, w, h, mmxSwitch);
    FillColour(buffer, 0, 0, w, h, 0);
  }
  ~Screen() { Release(buffer); }
  bool Same(const Screen& other) const {
    return std::memcmp(buffer.pixels, other.buffer.pixels,
                       static_cast<size_t>(buffer.pitch) * buffer.Height()) == 0;
  }
  bool Blank(int x0, int y0, int x1, int y1) const {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (std::memcmp(buffer.Row(y) + x * 4, "\0\0\0", 3) != 0) return false;
    return true;
  }
  testkit::PixelView Picture(int w, int h) const { return {buffer.pixels, w, h, buffer.pitch}; }
};

std::string Sjis(std::string_view utf8) {
  return platform::Utf8ToSjis(utf8);
}

FontDescription Font(std::string_view faceUtf8, int size) {
  FontDescription font;
  font.height = size;
  font.weight = 400;
  font.charSet = 128;
  font.faceName = Sjis(faceUtf8);
  return font;
}

struct Renderer {
  std::unique_ptr<platform::IGlyphSource> glyphs = platform::CreateSystemGlyphSource();
  QuietBox box;
  CAntiFont font{*glyphs, box};
  explicit Renderer(int size = 24, std::string_view face = "ＭＳ ゴシック") {
    EXPECT_EQ(font.Initialise(), 1);
    font.SetFont(Font(face, size));
  }
};

TEST(AntiFontReduce, FullBlocksAverageSixteenAndTheRightEdgeAveragesWhatLiesBeforeTheCell) {
  // Canvas red = its column; cellWidth 10 gives glyphs 16 wide.
  CBuffer canvas;
  ASSERT_EQ(Create(canvas, BufferStorage::kHeap, kGlyphCanvasSize, kGlyphCanvasSize, nullptr),
            kBufferOk);
  for (int y = 0; y < kGlyphCanvasSize; ++y)
    for (int x = 0; x < kGlyphCanvasSize; ++x) canvas.Row(y)[x * 4 + 2] = static_cast<uint8_t>(x);
  std::vector<uint8_t> out(16 * 2, 0xEE);
  ReduceGlyphCanvas(canvas, 10, 2, out.data());
  Release(canvas);
  // Columns 1..7: the block from 4(i-1): (16(i-1) + 6) * 4 >> 4. Column 8
  // reads canvas columns 28..30, 9 reads 32..33, 10 reads 36; then nothing.
  const std::vector<uint8_t> row = {1, 5, 9, 13, 17, 21, 25, 29, 32, 36, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 16), row);
  EXPECT_EQ(std::vector<uint8_t>(out.begin() + 16, out.end()), row);
}

TEST(AntiFont, SetFontKeepsAnEqualFontAndLimitsTheSize) {
  Renderer r(24);
  const int made = r.font.fontsMade();
  r.font.GetGlyph(0x82A0);
  // Face names compare ignoring the case of their Latin letters.
  FontDescription same = Font("ｍｓ ゴシック", 24);
  same.faceName = Sjis("ＭＳ ゴシック");
  r.font.SetFont(same);
  EXPECT_EQ(r.font.fontsMade(), made);
  EXPECT_EQ(r.font.cachedGlyphs(), 1u);
  r.font.SetFont(Font("ms gothic", 24));
  r.font.SetFont(Font("MS GOTHIC", 24));
  EXPECT_EQ(r.font.fontsMade(), made + 1);

  EXPECT_TRUE(r.box.Lines().empty());
  r.font.SetFont(Font("ＭＳ ゴシック", 64));
  EXPECT_EQ(r.font.size(), 64);
  EXPECT_TRUE(r.box.Lines().empty());
  r.font.SetFont(Font("ＭＳ ゴシック", -65));
  EXPECT_EQ(r.font.size(), 64);
  ASSERT_EQ(r.box.Lines().size(), 1u);
  EXPECT_EQ(r.box.Lines()[0],
            "[CAntiFontクラス] 設定するフォントのポイント数が文字描画バッファのサイズ以上のポイン"
            "ト数です。\\nポイント数を小さくしてください。");
  EXPECT_EQ(r.font.font().height, -256);
}

TEST(AntiFont, AdvancesAreAFullCellOrHalfACellPlusOne) {
  Renderer r(24);
  const int cell = r.font.cellWidth();
  ASSERT_GE(cell, 24);
  struct Case {
    const char* what;
    std::string text;  // drawn at x = 10
    std::string last;  // the last character alone...
    int lastX;         // ...drawn here gives the same picture
  };
  const Case cases[] = {
      {"one-byte", Sjis("Aあ"), Sjis("あ"), 10 + cell / 2 + 1},
      {"two-byte", Sjis("漢あ"), Sjis("あ"), 10 + cell},
      {"heart", "@1" + Sjis("あ"), Sjis("あ"), 10 + cell},
  };
  for (const Case& c : cases) {
    Screen whole, parts;
    r.font.DrawString(c.text, 2, 10, 20, 0xFFFFFF, whole.buffer);
    r.font.DrawString(c.text, 1, 10, 20, 0xFFFFFF, parts.buffer);
    r.font.DrawString(c.last, 1, c.lastX, 20, 0xFFFFFF, parts.buffer);
    EXPECT_TRUE(whole.Same(parts)) << c.what;
    EXPECT_FALSE(whole.Blank(0, 0, 1280, 720)) << c.what;
  }
}

TEST(AntiFont, HeartCodesDrawTheirSymbolAtTheFontSize) {
  Renderer r(24);
  Screen two, one, other;
  r.font.DrawString("@1", 1, 0, 0, 0xFFFFFF, two.buffer);
  r.font.DrawString("@0", 1, 0, 0, 0xFFFFFF, one.buffer);
  r.font.DrawString("@x", 1, 0, 0, 0xFFFFFF, other.buffer);
  EXPECT_FALSE(two.Same(one));
  EXPECT_TRUE(one.Same(other));
  EXPECT_FALSE(one.Blank(0, 0, 24, 24));
  EXPECT_TRUE(one.Blank(0, 24, 1280, 720)) << "drawn taller than the size";
}

TEST(AntiFont, GlyphsThatDoNotFitAreSkippedWhole) {
  Renderer r(24);
  const int width = GlyphWidth(r.font.cellWidth());
  Screen screen;
  // At x = 1270 the glyph would cross the right edge: nothing of it is drawn.
  r.font.DrawString(Sjis("ああ"), 2, 1270 - r.font.cellWidth(), 100, 0xFFFFFF, screen.buffer);
  EXPECT_FALSE(screen.Blank(1270 - r.font.cellWidth(), 100, 1270, 124));
  EXPECT_TRUE(screen.Blank(1270, 0, 1280, 720));
  // The bottom row: y + size must stay below 720.
  Screen bottom;
  r.font.DrawString(Sjis("あ"), 1, 0, 720 - 24, 0xFFFFFF, bottom.buffer);
  EXPECT_TRUE(bottom.Blank(0, 0, width, 720));
  r.font.DrawString(Sjis("あ"), 1, 0, 720 - 25, 0xFFFFFF, bottom.buffer);
  EXPECT_FALSE(bottom.Blank(0, 0, width, 720));
}

TEST(AntiFont, TheCacheKeepsOtherSizesAndEmptiesItselfAtOneMebibyte) {
  Renderer r(24);
  const CAntiFont::Glyph* a24 = r.font.GetGlyph(0x82A0);
  r.font.SetFont(Font("ＭＳ ゴシック", 32));
  const CAntiFont::Glyph* a32 = r.font.GetGlyph(0x82A0);
  EXPECT_NE(a24, a32);
  r.font.SetFont(Font("ＭＳ ゴシック", 24));
  EXPECT_EQ(r.font.GetGlyph(0x82A0), a24);
  EXPECT_EQ(r.font.cachedGlyphs(), 2u);

  // At size 64 a glyph is GlyphWidth(cellWidth) x 64 bytes: fill past 1 MiB.
  r.font.SetFont(Font("ＭＳ ゴシック", 64));
  const size_t glyphBytes = static_cast<size_t>(GlyphWidth(r.font.cellWidth())) * 64;
  uint32_t code = 0x889F;  // the first kanji, then on through the table
  while (r.font.cachedBytes() < kGlyphCacheFlushBytes) r.font.GetGlyph(code++);
  const size_t full = r.font.cachedGlyphs();
  EXPECT_GT(full * glyphBytes, kGlyphCacheFlushBytes - glyphBytes);
  r.font.GetGlyph(code++);
  EXPECT_EQ(r.font.cachedGlyphs(), 1u);
  EXPECT_EQ(r.font.cachedBytes(), glyphBytes);
  // The other sizes went with it and are made again on request.
  r.font.SetFont(Font("ＭＳ ゴシック", 24));
  r.font.GetGlyph(0x82A0);
  EXPECT_EQ(r.font.cachedGlyphs(), 2u);
}

TEST(AntiFont, EveryVectorFormBlendsAsTheScalarReference) {
  Renderer r(32);
  const std::string text = Sjis("漢字とかなAbg") + "@1";
  Screen reference;
  r.font.DrawString(text, 9, 3, 5, 0x3080F0, reference.buffer);
  const int32_t on = 1;
  for (VectorLevel level : {VectorLevel::kSse2, VectorLevel::kAvx2}) {
    if (!VectorLevelAvailable(level)) continue;
    SetActiveVectorLevel(level);
    Screen vector(1280, 720, &on);
    r.font.DrawString(text, 9, 3, 5, 0x3080F0, vector.buffer);
    EXPECT_TRUE(vector.Same(reference)) << static_cast<int>(level);
  }
  SetActiveVectorLevel(BestVectorLevel());
}

TEST(AntiFont, PlainTextIsAliasedInTheColourOnly) {
  Renderer r(24);
  Screen screen;
  r.font.DrawPlainString(Sjis("漢字 Ag"), 5, 10, 10, 0x00FF00, screen.buffer);
  int green = 0, other = 0;
  for (int y = 0; y < 720; ++y)
    for (int x = 0; x < 1280; ++x) {
      const uint8_t* p = screen.buffer.Row(y) + x * 4;
      if (p[0] == 0 && p[1] == 255 && p[2] == 0)
        ++green;
      else if (p[0] || p[1] || p[2])
        ++other;
    }
  EXPECT_GT(green, 100);
  EXPECT_EQ(other, 0);
}

TEST(AntiFont, TheFontListHoldsJapaneseFacesOnly) {
  Renderer r;
  r.font.EnumerateFonts();
  ASSERT_GT(r.font.FontCount(), 0) << "no Japanese font installed";
  std::string name;
  for (int i = 0; i < r.font.FontCount(); ++i) {
    ASSERT_EQ(r.font.FontName(i, name), 1);
    EXPECT_NE(name[0], '@');
    EXPECT_EQ(r.font.FindFont(name), i);
  }
  EXPECT_EQ(r.font.FontName(r.font.FontCount(), name), 0);
  EXPECT_EQ(r.font.FindFont(Sjis("No Such Face")), -1);
  // The fixed-pitch gothic of the machine is offered.
  EXPECT_GE(r.font.FindFont(Sjis("IPAゴシック")), 0);
}

// Reference pictures: a kanji, a kana, a one-byte letter and both hearts in
// the default face, then "ｇ" and "g" under "メイリオ" (raised by its rule),
// white on black at two sizes.
TEST(AntiFontGolden, CharactersMatchTheirReferences) {
  for (int size : {24, 48}) {
    Renderer r(size);
    Screen screen;
    r.font.DrawString(Sjis("漢あA") + "@1@0", 5, 0, 0, 0xFFFFFF, screen.buffer);
    const int width = 4 * r.font.cellWidth() + r.font.cellWidth() / 2 + 1;
    r.font.SetFont(Font("メイリオ", size));
    r.font.DrawString(Sjis("ｇgあ"), 3, 0, size, 0xFFFFFF, screen.buffer);
    EXPECT_TRUE(testkit::MatchesGolden(screen.Picture(width, 2 * size),
                                       "gfx/golden/text_" + std::to_string(size) + ".png"));
  }
}

TEST(AntiFont, MeiryoRaisesItsGlyphsByHalfTheDescentAndSomeLettersMore) {
  // The same installed face under its own name and as "メイリオ": only the
  // raise differs. At 32 the canvas font's descent is even multiples of 4
  // apart, so the raised glyph is the plain one moved up by whole rows.
  Renderer meiryo(32, "メイリオ");
  Renderer plain(32, "IPAPGothic");
  const platform::FaceId face = plain.glyphs->FindFace("IPAPGothic");
  ASSERT_EQ(plain.glyphs->FaceFile(face),
            meiryo.glyphs->FaceFile(meiryo.glyphs->FindFace("メイリオ")));
  const int half = plain.glyphs->Metrics(face, 128).descent / 2;
  ASSERT_EQ(meiryo.font.cellWidth(), plain.font.cellWidth());
  const int w = GlyphWidth(plain.font.cellWidth());
  struct Case {
    uint32_t code;
    int extra;  // canvas pixels on top of half the descent
  };
  int compared = 0;
  for (const Case c : {Case{0x8281, 0}, Case{0x8287, 8}, Case{0x8290, 4}}) {  // ａ ｇ ｑ
    const int raise = half + c.extra;
    if (raise % 4 != 0) continue;
    ++compared;
    const int rows = raise / 4;
    const CAntiFont::Glyph* m = meiryo.font.GetGlyph(c.code);
    const CAntiFont::Glyph* p = plain.font.GetGlyph(c.code);
    int inked = 0;
    for (int y = 0; y + rows < 32; ++y)
      for (int x = 0; x < w; ++x) {
        const uint8_t raised = m->coverage[static_cast<size_t>(y) * w + x];
        inked += raised != 0;
        ASSERT_EQ(raised, p->coverage[static_cast<size_t>(y + rows) * w + x])
            << std::hex << c.code << std::dec << " at " << x << "," << y;
      }
    EXPECT_GT(inked, 20) << std::hex << c.code;
  }
  EXPECT_GT(compared, 0) << "half the descent is " << half;
}

}  // namespace
}  // namespace shiori::anti_font_test