/*
 * Tests the global-variable file. It checks the exact bytes written for one int, reads a
 * hand-built image holding every type and rebuilds it byte for byte, round-trips lists through
 * SaveGlobals and LoadGlobals, and checks the writer's refusals. A refusal leaves the old file in
 * place and shows one message box. Name bytes are stored as the byte less 0x61 with wrap-around
 * and closed by 0x9F, which is NUL less 0x61. String values are stored unshifted and NUL-padded,
 * and the image ends with "RF" and two zero bytes.
 */
#include "save/global_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/save/save_test_support.h"

namespace shiori::save::global_file_test {
namespace {

using testkit::Bytes;
using testkit::ImageBuilder;
using testkit::SaveDir;

// Three name bytes plus the end mark fill one unit exactly, so a whole zero unit follows, as it
// does after the 7-byte name below; then come the type unit 37 ('%'), the value 5 and the end tag.
TEST(GlobalFile, AbcIsStoredShiftedWithItsEndMarkAndAPaddingUnit) {
  SaveDir dir;
  ASSERT_TRUE(SaveGlobals(dir.Folder(), {GlobalVariable::Int("abc", 5)}));
  EXPECT_EQ(dir.Read("global.dat"), ImageBuilder()
                                        .Raw({0x00, 0x01, 0x02, 0x9F, 0, 0, 0, 0})
                                        .Unit(37)
                                        .Unit(5)
                                        .Text("RF")
                                        .Raw({0, 0})
                                        .Take());
}

TEST(GlobalFile, HandBuiltFileOfEveryTypeIsRead) {
  // Names of 4 and 7 bytes (2 and 3 units), bytes below 0x61 that wrap
  // round, a float, strings of 0, 2 and 4 bytes.
  Bytes image = ImageBuilder()
                    .Raw({0x00, 0xE0, 0xBF, 0x5E, 0x9F, 0, 0, 0})  // "aA ｿ" : a, A, space, 0xBF
                    .Unit('!')
                    .Unit(0x3FC00000)                                                   // 1.5
                    .Raw({0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12, 0x9F, 0, 0, 0, 0})  // "mnopqrs"
                    .Unit('$')
                    .Raw({0, 0, 0, 0})
                    .Raw({0x01, 0x9F, 0, 0})  // "b"
                    .Unit('$')
                    .Text("hi")
                    .Raw({0, 0})
                    .Raw({0x02, 0x9F, 0, 0})  // "c"
                    .Unit('$')
                    .Text("four")
                    .Raw({0, 0, 0, 0})
                    .Raw({0x03, 0x9F, 0, 0})  // "d"
                    .Unit('%')
                    .Unit(-7)
                    .Text("RF")
                    .Raw({0, 0})
                    .Take();
  GlobalList list;
  // An empty message from the parser means it succeeded.
  ASSERT_EQ(ParseGlobalFile(image, list), "");
  const GlobalList expected = {
      GlobalVariable::Float("aA \xBF", 1.5f), GlobalVariable::String("mnopqrs", ""),
      GlobalVariable::String("b", "hi"),      GlobalVariable::String("c", "four"),
      GlobalVariable::Int("d", -7),
  };
  EXPECT_EQ(list, expected);
  // And the writer gives back the same bytes.
  EXPECT_EQ(BuildGlobalFile(list), image);
}

TEST(GlobalFile, ListsRoundTripThroughTheFile) {
  // The empty list checks a file holding only the end tag. The third list covers name bytes above
  // 0x80, INT32_MIN, negative zero, a NaN, infinity, an empty name, a repeated name kept twice in
  // order, and a long string.
  const GlobalList lists[] = {
      {},
      {GlobalVariable::Int("Mode01", 1)},
      {GlobalVariable::Int("\x83N\x83\x8A\x83"
                           "A",
                           INT32_MIN),  // クリア: bytes above 0x80
       GlobalVariable::Float("f", -0.0f), GlobalVariable::Float("nan", std::nanf("7")),
       GlobalVariable::Float("inf", std::numeric_limits<float>::infinity()),
       GlobalVariable::String("s", "\x93\xFA\x96{\x8C\xEA"),  // 日本語
       GlobalVariable::String("", "empty name"), GlobalVariable::Int("dup", 1),
       GlobalVariable::Int("dup", 2), GlobalVariable::String("x", std::string(1000, 'z'))},
  };
  for (const GlobalList& list : lists) {
    SaveDir dir;
    ASSERT_TRUE(SaveGlobals(dir.Folder(), list));
    // The list is pre-filled with a stale entry, so the check shows that loading replaces the list
    // rather than appending to it.
    GlobalList back{GlobalVariable::Int("stale", 9)};
    ASSERT_TRUE(LoadGlobals(dir.Folder(), back));
    EXPECT_EQ(back, list);
    // Loading again (the start-up reads the file twice) gives the same list.
    ASSERT_TRUE(LoadGlobals(dir.Folder(), back));
    EXPECT_EQ(back, list);
    EXPECT_TRUE(dir.Boxes().empty());
  }
}

TEST(GlobalFile, WriterRefusesWhatCouldNotBeReadBack) {
  // A string filling the file to exactly 64 KiB is accepted; one byte more
  // is not. Entry: name "s" (1 unit), type, value, then the end tag.
  auto sized = [](size_t length) {
    return GlobalList{GlobalVariable::String("s", std::string(length, 'v'))};
  };
  // Worked size: name "s" takes 4 bytes, the type 4, and the 65523-byte string with its NUL
  // padding floor(65527 / 4) = 16381 units, which is 65524 bytes; the end tag adds 4, giving 65536
  // in all. One byte more makes 16382 units and 65540 bytes, which is refused.
  ASSERT_EQ(BuildGlobalFile(sized(65523)).value_or(Bytes{}).size(), 65536u);
  {
    SaveDir full;
    ASSERT_TRUE(SaveGlobals(full.Folder(), sized(65523)));
    GlobalList back;
    ASSERT_TRUE(LoadGlobals(full.Folder(), back));
    EXPECT_EQ(back, sized(65523));
  }

  GlobalVariable badType = GlobalVariable::Int("t", 1);
  // 99 is none of the types the writer knows, so building must fail.
  badType.type = static_cast<GlobalType>(99);
  const std::pair<const char*, GlobalList> refused[] = {
      {"image above 64 KiB", sized(65524)},
      {"NUL in a name", {GlobalVariable::Int(std::string("a\0b", 3), 1)}},
      {"NUL in a string", {GlobalVariable::String("s", std::string("a\0b", 3))}},
      {"unknown type", {badType}},
      // ｳｧaa is stored as 52 46 00 00: the end tag.
      {"name stored as the end tag",
       {GlobalVariable::Int("\xB3\xA7"
                            "aa",
                            1)}},
  };
  SaveDir dir;
  // An earlier file is written first so that each refusal can be checked to leave it unchanged
  // byte for byte.
  ASSERT_TRUE(SaveGlobals(dir.Folder(), {GlobalVariable::Int("old", 1)}));
  const Bytes before = *dir.Read("global.dat");
  for (const auto& [what, list] : refused) {
    SCOPED_TRACE(what);
    EXPECT_FALSE(BuildGlobalFile(list));
    EXPECT_FALSE(SaveGlobals(dir.Folder(), list));
    EXPECT_EQ(dir.Read("global.dat"), before);
  }
  // Each refused save shows exactly one box, all with the same caption and text.
  EXPECT_EQ(dir.Boxes(), std::vector<std::string>(std::size(refused),
                                                  "[確認] グローバル変数のセーブに失敗しました。"));
  // A name merely starting like the tag is fine.
  GlobalList near = {GlobalVariable::Int("\xB3\xA7"
                                         "a",
                                         1),
                     GlobalVariable::Int("\xB3\xA7"
                                         "ab",
                                         2)};
  GlobalList back;
  // With one 'a' the shifted name ends in the 0x9F end mark instead of a zero byte. With "ab" a
  // further byte follows the two zeros. So neither name matches the tag's four bytes.
  ASSERT_EQ(ParseGlobalFile(BuildGlobalFile(near).value(), back), "");
  EXPECT_EQ(back, near);
}

}  // namespace
}  // namespace shiori::save::global_file_test
