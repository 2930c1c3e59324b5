// The saved-game file image: slot names, the byte layout of the header and
// the sections, a full round trip, and refusal of cut, damaged or foreign
// files without touching the record the caller holds.
#include "save/save_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

namespace shiori::save::save_image_test {
namespace {

SavedVariable Int(std::string name, int32_t v) {
  SavedVariable s;
  s.name = std::move(name);
  s.type = kSavedInt;
  s.intValue = v;
  return s;
}

SavedVariable Container(std::string name, std::vector<SavedVariable> elements) {
  SavedVariable s;
  s.name = std::move(name);
  s.type = kSavedContainer;
  s.elements = std::move(elements);
  return s;
}

// A state with something in every section.
SaveImage FullImage() {
  SaveImage i;
  i.memo = "memo";
  i.comment = "a comment";
  i.speaker = "\x88\xA2";  // a Shift-JIS name
  i.file = "START";
  i.section = "SCENE2";
  i.localLabel = "LOCAL";
  i.line = 42;
  i.cursorOffset = 17;
  i.pendingText = "pending";
  i.assembledText = "assembled text";
  i.musicLoop = 2;
  i.musicName = "bgm01";
  i.effectMode = 1;
  i.effectName = "se03";
  i.ambienceLoop = 2;
  i.ambienceName = "rain";
  i.colourFilter = 3;
  i.currentWindow = 1;
  i.textMode = 1;
  i.waitState = 16;
  i.textState1 = 5;
  i.textState2 = 6;
  i.stack = {{"top", "", "", "", 0},
             {"gsb", "OTHER", "SUB", "L1", 12},
             {"jsb", "", "CALL", "", 7},
             {"wh", "", "", "", 30}};
  SavedVariable f;
  f.name = "ratio";
  f.type = kSavedFloat;
  f.floatValue = 0.25f;
  SavedVariable t;
  t.name = "who";
  t.type = kSavedText;
  t.text = "hero";
  i.variables = {Int("a", -3),
                 f,
                 t,
                 Container("q", {Int("que", 1), Int("que", 2), Int("que", 3)}),
                 Container("empty", {}),
                 Int("after", 9)};
  i.constants = {Int("MAX", 100)};
  i.choices = {{100, 200, 300, 40, "left"}, {100, 260, 300, 40, "right"}};
  SavedWindow plain;
  plain.fixed[0] = 0x01020304;
  plain.fixed[1] = 40;
  SavedWindow rich;
  rich.fixed[17] = 30;
  rich.frame = SavedFrame{"frame01", 4, 5};
  rich.pageIcon = SavedIcon{"page", 1, 2, 7, -1};
  rich.clickIcon = SavedIcon{"click", 3, 4, 5, 0};
  rich.hasButtons = true;
  rich.buttons = {{"btn_save", "savemenu", 10, 20, "btn_save_on", 11, 21},
                  {"btn_auto", "automode", 30, 20, "", 0, 0}};
  i.windows = {plain, rich};
  i.sprites = {{"chara01", 100, 50, 2, 1, 1, 0, 2, 65535}, {}};
  i.screen = {1, 2, 3, 4, -1, 6, 7, 8};
  i.filterName = "filter01";
  i.filterParameters = {9, 10};
  i.sceneButtons = {{"map_a", 10, 20, "caption", 3, 4}, {}};
  i.gauges = {{0x11223300, 1, 2, 3, 4, 50, 1, 2, 100, 60}};
  return i;
}

const SaveTableSizes kSizes{4, 16, 8, 4, 8};

TEST(SaveImage, SlotAndThumbnailNames) {
  const struct {
    int slot;
    const char* file;
    const char* thumbnail;
  } cases[] = {{0, "file01.dat", "file01c.dat"},
               {98, "file99.dat", "file99c.dat"},
               {99, "file00.dat", "file00c.dat"},
               {kQuickSlot, "file101.dat", "file101c.dat"}};
  for (const auto& c : cases) {
    EXPECT_EQ(SlotFileName(c.slot), c.file);
    EXPECT_EQ(ThumbnailFileName(c.slot), c.thumbnail);
  }
}

TEST(SaveImage, EverySectionReadsBackAsWritten) {
  const SaveImage image = FullImage();
  const std::vector<uint8_t> bytes = BuildSaveImage(image);
  EXPECT_EQ(bytes.size() % 4, 0u);
  SaveImage back;
  std::string why;
  ASSERT_EQ(ParseSaveImage(bytes, kSizes, back, &why), ParseResult::kOk) << why;
  EXPECT_EQ(back, image);
  EXPECT_TRUE(back.variables[4].elements.empty()) << "an empty container stays empty";
  EXPECT_EQ(back.variables[5].name, "after") << "and the next variable stays a variable";
}

TEST(SaveImage, HeaderAndContainerLayout) {
  SaveImage image;
  image.comment = std::string(40, 'c');
  image.assembledText = "abcd";  // two units
  image.variables = {Container("q", {Int("que", 7), Int("que", 8), Int("que", 9)})};
  const std::vector<uint8_t> bytes = BuildSaveImage(image);
  auto unit = [&](size_t offset) {
    int32_t v;
    std::memcpy(&v, &bytes[offset], 4);
    return v;
  };
  EXPECT_EQ(unit(0), 1);
  // The comment keeps 31 bytes and its terminator.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[80])), std::string(31, 'c'));
  // An empty pending text takes one unit at 248; the assembled text follows
  // at 252 with two units, then the state block (music loop flag first).
  EXPECT_EQ(unit(248), 0);
  EXPECT_EQ(std::memcmp(&bytes[252], "abcd\0\0\0\0", 8), 0);
  const size_t state = 260;
  EXPECT_EQ(std::memcmp(&bytes[state + 34 * 4], "STK\0", 4), 0);
  // VAR: "q", 42, then each element as "que", 37, value.
  const size_t var = state + 35 * 4;
  EXPECT_EQ(std::memcmp(&bytes[var], "VAR\0", 4), 0);
  EXPECT_EQ(std::memcmp(&bytes[var + 4], "q\0\0\0", 4), 0);
  EXPECT_EQ(unit(var + 8), '*');
  for (int i = 0; i < 3; ++i) {
    const size_t e = var + 12 + i * 12;
    EXPECT_EQ(std::memcmp(&bytes[e], "que\0", 4), 0);
    EXPECT_EQ(unit(e + 4), '%');
    EXPECT_EQ(unit(e + 8), 7 + i);
  }
  EXPECT_EQ(std::memcmp(&bytes[var + 48], "DEF\0", 4), 0);
}

// The engine keeps some values in 8 or 16 bits; the file holds each one
// sign-extended to its unit (a sprite's sequence number excepted), so any
// reader of the file sees the same number the engine's field holds.
TEST(SaveImage, SmallFieldsAreStoredSignExtended) {
  struct Case {
    const char* name;
    std::function<void(SaveImage&)> set;
    std::function<int32_t(const SaveImage&)> stored;
    int32_t expected;
  };
  const Case cases[] = {
      {"window cell height (8-bit)", [](SaveImage& i) { i.windows[1].fixed[14] = 130; },
       [](const SaveImage& i) { return i.windows[1].fixed[14]; }, -126},
      {"window x (16-bit)", [](SaveImage& i) { i.windows[1].fixed[1] = 40000; },
       [](const SaveImage& i) { return i.windows[1].fixed[1]; }, -25536},
      {"packed window attributes stay whole",
       [](SaveImage& i) { i.windows[1].fixed[0] = static_cast<int32_t>(0xFF018001u); },
       [](const SaveImage& i) { return i.windows[1].fixed[0]; }, static_cast<int32_t>(0xFF018001u)},
      {"page icon's last frame", [](SaveImage& i) { i.windows[1].pageIcon->lastFrame = 200; },
       [](const SaveImage& i) { return i.windows[1].pageIcon->lastFrame; }, -56},
      {"choice y", [](SaveImage& i) { i.choices[0].y = 40000; },
       [](const SaveImage& i) { return i.choices[0].y; }, -25536},
      {"sprite cell", [](SaveImage& i) { i.sprites[0].cell = 200; },
       [](const SaveImage& i) { return i.sprites[0].cell; }, -56},
      {"sprite blend", [](SaveImage& i) { i.sprites[1].blend = 255; },
       [](const SaveImage& i) { return i.sprites[1].blend; }, -1},
      {"sprite sequence stays unsigned", [](SaveImage& i) { i.sprites[0].sequence = 65535; },
       [](const SaveImage& i) { return i.sprites[0].sequence; }, 65535},
      {"scene button caption y", [](SaveImage& i) { i.sceneButtons[0].captionY = 65535; },
       [](const SaveImage& i) { return i.sceneButtons[0].captionY; }, -1},
      {"gauge y", [](SaveImage& i) { i.gauges[0][2] = 40000; },
       [](const SaveImage& i) { return i.gauges[0][2]; }, -25536},
      {"gauge shown flag", [](SaveImage& i) { i.gauges[0][6] = 255; },
       [](const SaveImage& i) { return i.gauges[0][6]; }, -1},
      {"gauge direction", [](SaveImage& i) { i.gauges[0][7] = 65535; },
       [](const SaveImage& i) { return i.gauges[0][7]; }, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SaveImage image = FullImage();
    c.set(image);
    SaveImage back;
    ASSERT_EQ(ParseSaveImage(BuildSaveImage(image), kSizes, back), ParseResult::kOk);
    EXPECT_EQ(c.stored(back), c.expected);
  }
}

TEST(SaveImage, RefusesCutDamagedAndForeignFilesWithoutTouchingTheRecord) {
  const std::vector<uint8_t> good = BuildSaveImage(FullImage());
  const SaveImage untouched = [] {
    SaveImage i;
    i.memo = "still here";
    return i;
  }();
  auto parse = [&](const std::vector<uint8_t>& bytes, const SaveTableSizes& sizes) {
    SaveImage out = untouched;
    const ParseResult result = ParseSaveImage(bytes, sizes, out);
    if (result != ParseResult::kOk) {
      EXPECT_EQ(out, untouched);
    }
    return result;
  };

  // Cut at every unit: damaged up to the gauges, whose records run to the end.
  const size_t gauges = good.size() - 10 * 4;
  for (size_t cut = 4; cut < gauges; cut += 4) {
    SCOPED_TRACE(cut);
    const std::vector<uint8_t> part(good.begin(), good.begin() + static_cast<ptrdiff_t>(cut));
    ASSERT_EQ(parse(part, kSizes), ParseResult::kDamaged);
  }

  std::vector<uint8_t> notSaved = good;
  notSaved[0] = 0;
  EXPECT_EQ(parse(notSaved, kSizes), ParseResult::kNotSaved);

  // Tables the running game cannot hold.
  const struct {
    const char* name;
    SaveTableSizes sizes;
  } small[] = {{"windows", {1, 16, 8, 4, 8}},
               {"sprites", {4, 1, 8, 4, 8}},
               {"scene buttons", {4, 16, 1, 4, 8}},
               {"gauges", {4, 16, 8, 0, 8}},
               {"choices", {4, 16, 8, 4, 1}}};
  for (const auto& s : small) {
    SCOPED_TRACE(s.name);
    EXPECT_EQ(parse(good, s.sizes), ParseResult::kDamaged);
  }

  // A text field without its terminator, a string running past the end, a
  // choice count far beyond the file.
  std::vector<uint8_t> field = good;
  std::memset(&field[16], 'x', 64);
  EXPECT_EQ(parse(field, kSizes), ParseResult::kDamaged);
  SaveImage longText;
  longText.assembledText = std::string(100, 'a');
  std::vector<uint8_t> cutString = BuildSaveImage(longText);
  cutString.resize(300);
  EXPECT_EQ(parse(cutString, kSizes), ParseResult::kDamaged);
  SaveImage oneChoice;
  oneChoice.choices = {{1, 2, 3, 4, "x"}};
  std::vector<uint8_t> count = BuildSaveImage(oneChoice);
  const std::vector<uint8_t> sel = {'S', 'E', 'L', 0};
  const auto at = std::search(count.begin(), count.end(), sel.begin(), sel.end()) + 4;
  const int32_t huge = 0x7FFFFFFF;
  std::memcpy(&*at, &huge, 4);
  EXPECT_EQ(parse(count, {4, 16, 8, 4, 0x7FFFFFFF}), ParseResult::kDamaged);

  // A variable of a type there is not: its value's length is unknown.
  SaveImage oddType = FullImage();
  oddType.variables[0].type = 'x';
  EXPECT_EQ(parse(BuildSaveImage(oddType), kSizes), ParseResult::kDamaged);

  // Buttons on a window other than the last: the next window reads as a
  // button record and gives the file away.
  SaveImage early = FullImage();
  std::swap(early.windows[0], early.windows[1]);
  EXPECT_EQ(parse(BuildSaveImage(early), kSizes), ParseResult::kDamaged);
}

}  // namespace
}  // namespace shiori::save::save_image_test