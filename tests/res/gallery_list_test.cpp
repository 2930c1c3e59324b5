#include "res/gallery_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace shiori::gallery_list_test {
namespace {

void PutInt(std::vector<uint8_t>& out, int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// One 48-byte record laid out by hand: the name's bytes padded with NULs to
// 32 (a name of 32 bytes has no NUL), then flag, group, extra and scene.
void PutRecord(std::vector<uint8_t>& out, std::string_view name, int32_t flag, int32_t group,
               int32_t extra, int32_t scene) {
  out.insert(out.end(), name.begin(), name.end());
  out.resize(out.size() + kGalleryNameBytes - name.size(), 0);
  for (int32_t v : {flag, group, extra, scene}) PutInt(out, v);
}

std::vector<uint8_t> WithCounts(std::vector<uint8_t> records, int32_t groups, int32_t count) {
  PutInt(records, groups);
  PutInt(records, count);
  return records;
}

std::vector<uint8_t> OneRecord(int32_t groups, int32_t count) {
  std::vector<uint8_t> bytes;
  PutRecord(bytes, "ev01", 0, 0, 0, 0);
  return WithCounts(std::move(bytes), groups, count);
}

// The bytes are those of a file laid out field by field, and they read back
// to the same list: a name in Shift-JIS, every number in its own place.
TEST(GalleryList, WrittenAndReadBackFieldByField) {
  const std::string hikari = "\x8C\xF5";  // 光
  GalleryList list;
  list.records = {{"ev01a", 0, 0, 0, 3}, {"ev01b", 0, 0, 0, 3}, {hikari + "02", 1, 1, -7, 12}};
  list.groupCount = 2;

  std::vector<uint8_t> expected;
  PutRecord(expected, "ev01a", 0, 0, 0, 3);
  PutRecord(expected, "ev01b", 0, 0, 0, 3);
  PutRecord(expected, hikari + "02", 1, 1, -7, 12);
  expected = WithCounts(std::move(expected), 2, 3);
  EXPECT_EQ(BuildGalleryList(list), expected);

  GalleryList back;
  std::string why;
  ASSERT_TRUE(ParseGalleryList(expected, back, &why)) << why;
  EXPECT_EQ(back, list);
}

// The name field keeps 31 bytes and its NUL: a longer name is cut at a whole
// character, never between the two bytes of one.
TEST(GalleryList, LongNamesCutAtAWholeCharacter) {
  const std::string ascii31(31, 'a');
  const std::string kanjiAcross = std::string(30, 'b') + "\x8C\xF5";  // 32 bytes
  GalleryList list;
  list.records = {{ascii31 + "z"}, {kanjiAcross}, {ascii31}};
  list.groupCount = 1;
  GalleryList back;
  ASSERT_TRUE(ParseGalleryList(BuildGalleryList(list), back));
  ASSERT_EQ(back.records.size(), 3u);
  EXPECT_EQ(back.records[0].name, ascii31);
  EXPECT_EQ(back.records[1].name, std::string(30, 'b'));
  EXPECT_EQ(back.records[2].name, ascii31);
}

struct DamagedCase {
  const char* what;
  std::vector<uint8_t> bytes;
  std::string why;
};

// A damaged file is refused with its reason, and the list given is kept.
TEST(GalleryList, DamagedFilesRefusedWithTheirReason) {
  std::vector<uint8_t> nameWithoutEnd;
  PutRecord(nameWithoutEnd, "ev01", 0, 0, 0, 0);
  PutRecord(nameWithoutEnd, std::string(32, 'x'), 0, 0, 0, 0);
  const DamagedCase cases[] = {
      {"empty", {}, "shorter than its two counts"},
      {"seven bytes", {1, 0, 0, 0, 1, 0, 0}, "shorter than its two counts"},
      {"negative record count", OneRecord(1, -1), "record count -1 out of range"},
      {"record count above the limit", OneRecord(1, kGalleryMaxRecords + 1),
       "record count 4097 out of range"},
      {"more records than the file holds", OneRecord(1, 2), "2 records do not fit in 56 bytes"},
      {"only the counts, one record", WithCounts({}, 0, 1), "1 records do not fit in 8 bytes"},
      {"name with no NUL in its field", WithCounts(nameWithoutEnd, 1, 2),
       "record 1: its name has no end"},
      {"negative group count", OneRecord(-1, 1), "group count -1 out of range"},
      {"group count above the limit", OneRecord(kGalleryMaxGroups + 1, 1),
       "group count 91 out of range"},
  };
  for (const DamagedCase& c : cases) {
    SCOPED_TRACE(c.what);
    GalleryList list;
    list.records = {{"kept", 1, 2, 3, 4}};
    list.groupCount = 5;
    const GalleryList before = list;
    std::string why;
    EXPECT_FALSE(ParseGalleryList(c.bytes, list, &why));
    EXPECT_EQ(why, c.why);
    EXPECT_EQ(list, before);
  }
}

// What the reader takes at its edges: the counts are the last eight bytes
// whatever comes before them, so bytes between the records and the counts
// are passed over; no records at all; both limits reached.
TEST(GalleryList, AcceptedAtItsEdges) {
  std::vector<uint8_t> padded;
  PutRecord(padded, "ev01", 0, 0, 0, 9);
  padded.insert(padded.end(), {'p', 'a', 'd', 0, 0});
  std::vector<uint8_t> longest;
  for (int32_t i = 0; i < kGalleryMaxRecords; ++i) PutRecord(longest, "e", 0, i % 90, 0, i);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    size_t records;
    int32_t groups;
  };
  const Case cases[] = {
      {"bytes before the counts", WithCounts(padded, 1, 1), 1, 1},
      {"no records", WithCounts({}, 0, 0), 0, 0},
      {"counts only after stray bytes", WithCounts({1, 2, 3}, 0, 0), 0, 0},
      {"most groups", OneRecord(kGalleryMaxGroups, 1), 1, kGalleryMaxGroups},
      {"most records", WithCounts(longest, kGalleryMaxGroups, kGalleryMaxRecords),
       static_cast<size_t>(kGalleryMaxRecords), kGalleryMaxGroups},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GalleryList list;
    std::string why;
    ASSERT_TRUE(ParseGalleryList(c.bytes, list, &why)) << why;
    EXPECT_EQ(list.records.size(), c.records);
    EXPECT_EQ(list.groupCount, c.groups);
  }
  // The records are read from the start, not back from the counts.
  GalleryList list;
  ASSERT_TRUE(ParseGalleryList(WithCounts(padded, 1, 1), list));
  EXPECT_EQ(list.records[0], (GalleryRecord{"ev01", 0, 0, 0, 9}));
  ASSERT_TRUE(ParseGalleryList(WithCounts(longest, 1, kGalleryMaxRecords), list));
  EXPECT_EQ(list.records.back(), (GalleryRecord{"e", 0, 4095 % 90, 0, 4095}));
}

}  // namespace
}  // namespace shiori::gallery_list_test
