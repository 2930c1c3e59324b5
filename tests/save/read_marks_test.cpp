#include "save/read_marks.h"

#include <gtest/gtest.h>

#include "save/read_marks_file.h"
#include "tests/save/save_test_support.h"

namespace shiori::save::read_marks_test {
namespace {

using testkit::Bytes;
using testkit::ImageBuilder;
using testkit::SaveDir;

TEST(ReadMarks, EachKeyKeepsTheHighestLineReached) {
  ReadMarks marks;
  // One key read twice at rising lines, another key in between, a return
  // to the first key (past the last-record shortcut) at a lower line, and
  // a key that differs only in its local label.
  const ReadPosition steps[] = {
      {"S01", "START", "", 10},      {"S01", "START", "", 14},  {"S01", "START", "^if20", 21},
      {"S01", "START", "", 12},      {"S01", "START", "", 30},  {"S01", "START", "^if20", 25},
      {"S01", "START", "^if20", 22}, {"TITLE", "START", "", 1},
  };
  for (const ReadPosition& p : steps) marks.RecordReadPosition(p);
  const std::vector<ReadMark> expected = {
      {"S01,START,", 30}, {"S01,START,^if20", 25}, {"TITLE,START,", 1}};
  EXPECT_EQ(marks.Marks(), expected);
  EXPECT_EQ(marks.LineRead("S01,START,"), 30);
  EXPECT_EQ(marks.LineRead("S01,START,^if"), std::nullopt);

  // A loaded list replaces the store and forgets the last record used: the
  // key recorded last is searched for again and the first record of that
  // key (not a later duplicate at the old position) is the one raised.
  marks.Replace({{"TITLE,START,", 40}, {"A,B,", 2}, {"TITLE,START,", 0}});
  marks.RecordReadPosition({"TITLE", "START", "", 3});
  marks.RecordReadPosition({"A", "B", "", 5});
  EXPECT_EQ(marks.Marks(),
            (std::vector<ReadMark>{{"TITLE,START,", 40}, {"A,B,", 5}, {"TITLE,START,", 0}}));
  EXPECT_EQ(marks.LineRead("TITLE,START,"), 40);
}

TEST(ReadMarksFile, RecordsAreKeyTypeLineThenAZeroUnit) {
  SaveDir dir;
  ReadMarks marks;
  marks.RecordReadPosition({"A", "B", "", 7});  // "A,B," fills one unit; the NUL takes another
  marks.RecordReadPosition({"TITLE", "START", "x", 2});  // 13 bytes: 4 units
  ReadPosition current{"A", "B", "", 9};
  ASSERT_TRUE(SaveReadMarks(dir.Folder(), marks, &current));
  const Bytes expected = ImageBuilder()
                             .Text("A,B,")
                             .Raw({0, 0, 0, 0})
                             .Unit(37)
                             .Unit(9)
                             .Text("TITLE,START,x")
                             .Raw({0, 0, 0})
                             .Unit(37)
                             .Unit(2)
                             .Unit(0)
                             .Take();
  EXPECT_EQ(dir.Read("readal.dat"), expected);

  ReadMarks back;
  ASSERT_TRUE(LoadReadMarks(dir.Folder(), back));
  EXPECT_EQ(back.Marks(), marks.Marks());
  EXPECT_EQ(back.LineRead("A,B,"), 9);
  EXPECT_TRUE(dir.Boxes().empty());
}

TEST(ReadMarksFile, StoresRoundTrip) {
  std::vector<ReadMark> big;
  for (int i = 0; i < 3000; ++i)
    big.push_back({"FILE" + std::to_string(i % 37) + ",SEC" + std::to_string(i) + ",^sw" +
                       std::string(static_cast<size_t>(i % 5), 'L'),
                   i * 7 - 5});
  const std::vector<ReadMark> stores[] = {
      {},
      {{",,", 0}},
      {{"\x8B\xA4\x92\xCA,\x83^\x83"
        "C\x83g\x83\x8B,",
        INT32_MAX}},  // 共通,タイトル,
      {{"dup,a,", 1}, {"dup,a,", 2}},
      big,
  };
  for (const auto& store : stores) {
    SaveDir dir;
    ReadMarks marks;
    marks.Replace(store);
    ASSERT_TRUE(SaveReadMarks(dir.Folder(), marks, nullptr));
    ReadMarks back;
    back.RecordReadPosition({"stale", "", "", 1});
    ASSERT_TRUE(LoadReadMarks(dir.Folder(), back));
    EXPECT_EQ(back.Marks(), store);
  }
}

TEST(ReadMarksFile, WriterRefusesWhatCouldNotBeReadBack) {
  // One record with a key of K bytes takes floor((K + 4) / 4) units, then
  // two units, then the zero unit: K = 262131 fills 256 KiB exactly.
  auto sized = [](size_t length) { return std::vector<ReadMark>{{std::string(length, 'k'), 1}}; };
  ASSERT_EQ(BuildReadMarksFile(sized(262131)).value_or(Bytes{}).size(), 262144u);
  std::vector<ReadMark> loaded;
  EXPECT_EQ(ParseReadMarksFile(BuildReadMarksFile(sized(262131)).value(), loaded), "");
  EXPECT_EQ(loaded, sized(262131));

  SaveDir dir;
  ReadMarks marks;
  ASSERT_TRUE(SaveReadMarks(dir.Folder(), marks, nullptr));
  const Bytes before = *dir.Read("readal.dat");
  for (const auto& refused : {sized(262132), std::vector<ReadMark>{{std::string("a\0b", 3), 1}},
                              std::vector<ReadMark>{{"", 1}}}) {
    EXPECT_FALSE(BuildReadMarksFile(refused));
    marks.Replace(refused);
    EXPECT_FALSE(SaveReadMarks(dir.Folder(), marks, nullptr));
    EXPECT_EQ(dir.Read("readal.dat"), before);
  }
  EXPECT_EQ(dir.Boxes(), std::vector<std::string>(3, "[確認] 既読情報のセーブに失敗しました。"));
}

}  // namespace
}  // namespace shiori::save::read_marks_test