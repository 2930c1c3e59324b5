/*
 * Tests how a picture is found and decoded for the script. It checks which candidate LoadGraphic
 * picks from the game folder and the GRP.AOS archive, and that each failure shows a box and leaves
 * the record untouched. It also covers the 24-bit, indexed, pixel-run and component-run bodies
 * DecodeGraphic accepts, and the options that expand indices, build screen-sized masks or run the
 * colour filter. The fixture points one ResourceLookup at a scratch game folder, silences the
 * headless message box and keeps one GraphicRecord across loads. A test can then see what a later
 * load reuses or leaves alone.
 */
#include "gfx/load_graphic.h"

#include <gtest/gtest.h>

#include "gfx/image_messages.h"
#include "platform/headless/headless_services.h"
#include "platform/text_encoding.h"
#include "res/huffman.h"
#include "tests/gfx/image_bytes.h"
#include "tests/res/game_folder.h"

namespace shiori::load_graphic_test {
namespace {

using res_testing::GameFolder;
using testkit::Append;
using testkit::Bytes;
using testkit::Header;
using testkit::IndexedHeader;

// A 1 x 1 type-32 picture of one opaque blue level: which file was read.
Bytes Dot(int blue) {
  Bytes b = Header(32, 1, 1);
  // Type 32 is component runs: (255, 3) is a literal of three components, giving one pixel (blue,
  // 0, 0, 255).
  Append(b, {255, 3, blue, 0, 0});
  return b;
}

// A type-24 picture whose pixel (x, y) has B, G, R = (x, y, seed), stored
// bottom-up with padded rows.
Bytes Rgb24(int w, int h, int seed) {
  Bytes b = Header(24, w, h);
  // Rows are padded to a multiple of four bytes: width 3 gives 9 pixel bytes and a pitch of 12.
  const int pitch = (w * 3 + 3) & ~3;
  for (int fileRow = 0; fileRow < h; ++fileRow) {
    // The first row in the file is the bottom picture row.
    const int y = h - 1 - fileRow;
    for (int x = 0; x < w; ++x) Append(b, {x & 255, y & 255, seed});
    for (int p = w * 3; p < pitch; ++p) b.push_back(0xCC);
  }
  return b;
}

class LoadGraphicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    box.SetEcho(false);
    // Loose files are looked up under the scratch folder's root; Load returns 1 when a picture was
    // loaded and 0 when not.
    lookup.SetGameDir(game.root());
  }
  void OpenArchive(const std::vector<ArcMemberBytes>& members) {
    game.WriteArchive("GRP.AOS", members);
    lookup.OpenArchives("", false);
  }
  int Load(std::string_view name, GraphicLoadOptions options = {}) {
    return LoadGraphic(record, name, options, lookup, box, nullptr);
  }
  std::vector<std::string> Boxes() const { return box.Lines(); }

  GameFolder game;
  ResourceLookup lookup;
  platform::headless::HeadlessMessageBox box;
  GraphicRecord record;
};

TEST_F(LoadGraphicTest, LooseCandidatesComeBeforeArchiveOnesInAbmBmpCmpOrder) {
  struct Case {
    std::vector<std::string> loose;
    std::vector<std::string> members;
    const char* asked;
    const char* found;
  };
  const Case cases[] = {
      {{"a.abm", "a.bmp"}, {}, "a", "a.abm"},   {{"a.bmp", "a.cmp"}, {"a.abm"}, "a", "a.bmp"},
      {{"a.cmp"}, {"a.abm"}, "a", "a.cmp"},  // any loose file beats the archive
      {{}, {"a.cmp", "a.bmp"}, "a", "a.bmp"},   {{}, {"a.cmp"}, "a", "a.cmp"},
      {{"a.bmp"}, {"a.png"}, "a.png", "a.png"},  // an extension: only that name
  };
  int serial = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked + std::string(" -> ") + c.found);
    // A fresh folder, archive and lookup for each case, so one case's files are never seen by the
    // next.
    GameFolder folder;
    std::vector<ArcMemberBytes> members;
    for (const std::string& m : c.loose) {
      // The candidate expected to win has blue 200 and every other one blue 1, so the decoded
      // pixel proves which file was read; .cmp candidates are stored Huffman-encoded.
      Bytes dot = Dot(m == c.found ? 200 : 1);
      folder.Write("GRP/" + m, m.ends_with(".cmp") ? HuffmanEncode(dot) : dot);
    }
    for (const std::string& m : c.members) {
      Bytes dot = Dot(m == c.found ? 200 : 1);
      members.push_back({m, m.ends_with(".cmp") ? HuffmanEncode(dot) : dot});
    }
    folder.WriteArchive("GRP.AOS", members);
    ResourceLookup own(folder.root());
    own.OpenArchives("", false);
    GraphicRecord r;
    ASSERT_EQ(LoadGraphic(r, c.asked, {}, own, box, nullptr), 1) << serial++;
    EXPECT_EQ(r.Name(), c.found);
    EXPECT_EQ(r.pixels, (Bytes{200, 0, 0, 255}));
  }
  // Finding and loading a candidate raises no message box.
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(LoadGraphicTest, FailuresShowTheirBoxAndLeaveTheRecordAsItWas) {
  Bytes single(1000, 0x41);  // a one-leaf .cmp: no picture can be 0x41 bytes all through
  game.Write("grp/toolarge.bmp", Dot(1));
  game.Write("grp/short.bmp", Bytes(53, 0));
  OpenArchive({{"leaf.cmp", HuffmanEncode(single)},
               {"broken.cmp", Bytes{10, 0, 0, 0, 0xFF}},
               {"kind.bmp", Header(16, 1, 1)}});
  // This failure makes the first box, so the boxes for the six names below start at index 1.
  ASSERT_EQ(Load("bg"), 0);  // nothing at all
  game.Write("grp/keep.bmp", Dot(77));
  ASSERT_EQ(Load("keep"), 1);
  box.SetEcho(false);
  // A copy of the loaded record, to show that no failure below changes its name or its pixels.
  const GraphicRecord before = record;

  // bg and missing.bmp exist nowhere, leaf and broken are archive members that give no picture,
  // kind has body type 16 and short.bmp is shorter than the 54-byte header.
  const char* names[] = {"bg", "missing.bmp", "leaf", "broken", "kind", "short.bmp"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Load(name), 0);
    EXPECT_EQ(record.Name(), "keep.bmp");
    EXPECT_EQ(record.pixels, before.pixels);
  }
  const std::string open = "[" + platform::SjisToUtf8(gfx::kCaptionFileOpenError) + "] " +
                           platform::SjisToUtf8(gfx::kMsgBadGraphic);
  ASSERT_EQ(Boxes().size(), std::size(names) + 1);
  for (size_t i = 0; i < std::size(names); ++i)
    EXPECT_EQ(Boxes()[i + 1], open + names[i]);  // the name as the script gave it

  // A loose file that exists but cannot be read names its path.
  lookup.maxResourceBytes = 10;
  EXPECT_EQ(Load("toolarge"), 0);
  EXPECT_EQ(Boxes().back(), "[" + platform::SjisToUtf8(gfx::kCaptionFileReadError) + "] " +
                                platform::SjisToUtf8(gfx::kMsgBadGraphic) +
                                game.Path("grp/toolarge.bmp"));
}

TEST_F(LoadGraphicTest, BitmapBodiesInBothRowOrdersAndCutShort) {
  Bytes bottomUp = Rgb24(3, 2, 9);
  // A negative height marks rows stored top first.
  Bytes topDown = Header(24, 3, -2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) Append(topDown, {x, y, 9});
    Append(topDown, {0xCC, 0xCC, 0xCC});
  }
  Bytes cut = bottomUp;
  cut.resize(54 + 12 + 9);  // the bottom row and the top row without its padding
  Bytes cutMore = bottomUp;
  cutMore.resize(54 + 12 + 5);  // only the bottom row
  const Bytes whole = {0, 0, 9, 255, 1, 0, 9, 255, 2, 0, 9, 255,
                       0, 1, 9, 255, 1, 1, 9, 255, 2, 1, 9, 255};
  Bytes topMissing = whole;
  // The missing top row decodes as opaque black: the five bytes present for it do not make a whole
  // 9-byte row and are not used.
  std::fill(topMissing.begin(), topMissing.begin() + 12, 0);
  for (int i = 3; i < 12; i += 4) topMissing[i] = 255;
  struct Case {
    const char* what;
    Bytes file;
    Bytes pixels;
  };
  const Case cases[] = {{"bottom-up", bottomUp, whole},
                        {"top-down", topDown, whole},
                        {"last row without padding", cut, whole},
                        {"top row missing", cutMore, topMissing}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Whatever the storage order, height comes out positive and pixels run from the top row down,
    // four bytes each with alpha 255.
    ASSERT_TRUE(DecodeGraphic(record, c.file, {}));
    EXPECT_EQ(record.bodyType, 24);
    EXPECT_EQ(record.width, 3);
    EXPECT_EQ(record.height, 2);
    EXPECT_EQ(record.pixels, c.pixels);
  }
}

TEST_F(LoadGraphicTest, SameTypeAndSizeReusesThePixelBlock) {
  game.Write("grp/bg01.bmp", Rgb24(1280, 720, 1));
  game.Write("grp/bg02.bmp", Rgb24(1280, 720, 2));
  game.Write("grp/small.bmp", Rgb24(640, 720, 3));
  ASSERT_EQ(Load("bg01"), 1);
  // Two 1280 x 720 type-24 loads in a row share one pixel block; a load of a different size gives
  // a block of the new size.
  const uint8_t* block = record.pixels.data();
  ASSERT_EQ(Load("bg02"), 1);
  EXPECT_EQ(record.pixels.data(), block);
  EXPECT_EQ(record.pixels[2], 2);  // the second picture's pixels
  // Byte 1 of the last pixel is its green, the row number 719 & 255 = 207, so the reused block
  // holds rows top-down.
  EXPECT_EQ(record.pixels[(719 * 1280 + 1279) * 4 + 1], 719 & 255);
  ASSERT_EQ(Load("small"), 1);
  EXPECT_EQ(record.pixels.size(), 640u * 720 * 4);
}

TEST_F(LoadGraphicTest, IndexedPicturesStayIndexedUnlessExpanded) {
  Bytes eight = IndexedHeader(8, 2, 2);
  Append(eight, {3, 4, 0, 0, 1, 2, 0, 0});  // bottom row 3 4, top row 1 2
  Bytes alpha = IndexedHeader(248, 3, 1);
  Append(alpha, {0, 1, 100, 7, 255, 1, 9});
  GraphicLoadOptions expand;
  expand.expandIndexed = true;

  // Without expandIndexed an 8-bit body keeps one index per pixel with the row padding dropped,
  // and the file's palette is kept as 1024 bytes.
  ASSERT_TRUE(DecodeGraphic(record, eight, {}));
  EXPECT_EQ(record.bodyType, 8);
  EXPECT_EQ(record.pixels, (Bytes{1, 2, 3, 4}));
  ASSERT_EQ(record.palette.size(), 1024u);
  // Entry 5's green is 255 - 5 = 250.
  EXPECT_EQ(record.palette[5 * 4 + 1], 250);
  const uint8_t* palette = record.palette.data();

  ASSERT_TRUE(DecodeGraphic(record, eight, expand));
  EXPECT_EQ(record.bodyType, 24);
  // Expanded through the palette: index 1 gives (1, 254, 1 / 2 = 0, 255) and index 4 gives (4,
  // 251, 2, 255).
  EXPECT_EQ(record.pixels, (Bytes{1, 254, 0, 255, 2, 253, 1, 255, 3, 252, 1, 255, 4, 251, 2, 255}));

  ASSERT_TRUE(DecodeGraphic(record, alpha, expand));  // 248 is never expanded
  // Body type 248 is reported as -8.
  EXPECT_EQ(record.bodyType, -8);
  // Pixel runs (0, 1), (100, 7) and (255, 1, 9) give indices 0, 7, 9, with alphas 0, 100, 255 kept
  // in their own plane.
  EXPECT_EQ(record.pixels, (Bytes{0, 7, 9}));
  EXPECT_EQ(record.alphaPlane, (Bytes{0, 100, 255}));
  EXPECT_EQ(record.palette.data(), palette);  // allocated once and kept
}

TEST_F(LoadGraphicTest, MasksBecomeScreenSizedPlanes) {
  GraphicLoadOptions mask;
  mask.kind = kMaskKind;
  mask.expandIndexed = true;  // a mask stays a plane whatever the caller asks
  // 640 x 360, bottom-up, level = (x + y) & 255 at picture row y.
  Bytes half = IndexedHeader(8, 640, 360);
  for (int fileRow = 0; fileRow < 360; ++fileRow)
    for (int x = 0; x < 640; ++x) half.push_back(static_cast<uint8_t>(x + 359 - fileRow));
  ASSERT_TRUE(DecodeGraphic(record, half, mask));
  EXPECT_EQ(record.bodyType, 8);
  // The mask is doubled to 1280 x 720, one byte per pixel.
  EXPECT_EQ(record.width, 1280);
  EXPECT_EQ(record.height, 720);
  ASSERT_EQ(record.pixels.size(), 1280u * 720);
  // Nearest neighbour rounds half up: destination i samples (i + 1) / 2.
  auto source = [](int i, int n) { return std::min((i + 1) / 2, n - 1); };
  for (int y : {0, 1, 2, 359, 718, 719})
    for (int x : {0, 1, 2, 3, 641, 1279})
      EXPECT_EQ(record.pixels[y * 1280 + x], static_cast<uint8_t>(source(x, 640) + source(y, 360)))
          << x << "," << y;

  // A top-down mask leaves the plane zero, even over an earlier mask.
  Bytes topDown = IndexedHeader(8, 1280, -720);
  // The 0x80 bytes never reach the plane: it is all zero after this decode, though the previous
  // mask left nonzero values.
  topDown.resize(topDown.size() + 1280 * 720, 0x80);
  ASSERT_TRUE(DecodeGraphic(record, topDown, mask));
  EXPECT_EQ(std::count(record.pixels.begin(), record.pixels.end(), 0), 1280 * 720);

  // Only indexed files are masks.
  Bytes notIndexed = Rgb24(4, 4, 1);
  // A 24-bit file is refused as a mask and the record keeps the previous mask's width of 1280.
  EXPECT_FALSE(DecodeGraphic(record, notIndexed, mask));
  EXPECT_EQ(record.width, 1280);
}

TEST_F(LoadGraphicTest, TheColourFilterRecoloursPixelsOrPalette) {
  GraphicLoadOptions negative;
  negative.applyFilter = true;
  negative.filterKind = 5;
  Bytes dot = Header(32, 1, 1);
  Append(dot, {255, 3, 10, 20, 30});
  ASSERT_TRUE(DecodeGraphic(record, dot, negative));
  // Kind 5 inverts blue, green and red, so 255 - 10 = 245 and so on, while alpha stays 255.
  EXPECT_EQ(record.pixels, (Bytes{245, 235, 225, 255}));
  Bytes eight = IndexedHeader(8, 1, 1);
  Append(eight, {2, 0, 0, 0});
  ASSERT_TRUE(DecodeGraphic(record, eight, negative));
  // An indexed picture has its palette recoloured; entry 2 starts at byte 2 * 4 = 8.
  EXPECT_EQ(record.palette[8], 253);  // entry 2's blue was 2
  negative.filterKind = 0;            // no filter set
  ASSERT_TRUE(DecodeGraphic(record, dot, negative));
  // With kind 0 the pixels come through unchanged even though applyFilter is set.
  EXPECT_EQ(record.pixels, (Bytes{10, 20, 30, 255}));
}

TEST(RecordName, KeepsWholeCharactersWithinThirtyOneBytes) {
  GraphicRecord r;
  StoreRecordName(r, std::string(40, 'a'));
  // Names are cut to 31 bytes.
  EXPECT_EQ(r.Name(), std::string(31, 'a'));
  // 30 ASCII bytes then a double-byte character: it does not fit and goes.
  StoreRecordName(r, std::string(30, 'b') + "\x82\xA0");
  EXPECT_EQ(r.Name(), std::string(30, 'b'));
  // A name that fits keeps its two-byte character intact.
  StoreRecordName(r, "\x82\xA0.bmp");
  EXPECT_EQ(r.Name(), "\x82\xA0.bmp");
}

}  // namespace
}  // namespace shiori::load_graphic_test
