/*
 * Tests CArc's name lookup and its search cursor, closing and reopening, member reads, and its
 * refusal of malformed headers, directories and members. Archives come from BuildArchive or from
 * RawArchive, which writes header fields and entries by hand so broken ones can be made.
 * ServeFromMemory makes CArc open such bytes whatever path it is given and logs each read size.
 * One test places members past 4 GiB in a SparseFile, and the last goes through the real file
 * system.
 */
#include "res/arc.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "res/arc_format.h"
#include "tests/res/arc_test_support.h"

namespace shiori::arc_test {
namespace {

using res_testing::Bytes;
using res_testing::ReadLog;
using res_testing::ServeFromMemory;

// A directory entry written by hand, so that broken archives can be made.
struct RawEntry {
  std::string name;  // copied as is, up to 32 bytes (no NUL added when 32)
  // Relative to the data base in the header: with base 0xF0000000, offset 0x1FFFFFFC puts a member
  // at 0x10FFFFFFC.
  uint32_t offset;
  uint32_t size;
};

// Writes only the data base at byte 4 and the directory size at byte 8, independent of the entries
// given, so the header can disagree with the directory. The buffer is zero-filled and at least
// header plus entries long, so names under 32 bytes end in NUL; with totalSize 0 the tests append
// member data after the directory.
std::vector<uint8_t> RawArchive(uint32_t dataBase, uint32_t directorySize,
                                const std::vector<RawEntry>& entries, size_t totalSize) {
  std::vector<uint8_t> out(std::max(totalSize, kArcHeaderSize + entries.size() * kArcEntrySize), 0);
  WriteLe32(out.data() + 4, dataBase);
  WriteLe32(out.data() + 8, directorySize);
  for (size_t i = 0; i < entries.size(); ++i) {
    uint8_t* e = out.data() + kArcHeaderSize + i * kArcEntrySize;
    std::memcpy(e, entries[i].name.data(), std::min<size_t>(entries[i].name.size(), 32));
    WriteLe32(e + 32, entries[i].offset);
    WriteLe32(e + 36, entries[i].size);
  }
  return out;
}

// image keeps the served bytes so a test can later serve an altered copy; ServeFromMemory captures
// its own copy.
class ArcTest : public ::testing::Test {
 protected:
  void OpenMembers(const std::vector<ArcMemberBytes>& members) {
    std::string error;
    image = BuildArchive(members, &error);
    ASSERT_TRUE(error.empty()) << error;
    ServeFromMemory(arc, image, &log);
    ASSERT_EQ(arc.Open("GRP.AOS"), 1);
  }
  // A failed SizeOf and a short read give different markers, so a failed expectation shows which
  // step broke.
  std::string ReadWhole(std::string_view name) {
    int64_t size = arc.SizeOf(name);
    if (size < 0) return "<missing>";
    std::string out(static_cast<size_t>(size), '\0');
    if (arc.ReadItem(name, out.data(), out.size()) != size) return "<unreadable>";
    return out;
  }

  CArc arc;
  ReadLog log;
  std::vector<uint8_t> image;
};

TEST_F(ArcTest, FindsMembersIgnoringOnlyTheCaseOfAsciiLetters) {
  // "ア" is 83 41 and "ャ" is 83 62... a trail byte in the letter range must not fold.
  OpenMembers({{"BG01.BMP", Bytes("one")},
               {"se_a.ogg", Bytes("two")},
               {"\x83\x41.bmp", Bytes("kana")},
               {"x", Bytes("short")}});
  struct Case {
    std::string_view name;
    int index;
  };
  // The literal is split after \x7F because the hex escape would otherwise swallow the following
  // 'a'. 0x7F differs from '_' only in the bit that case folding flips, so it checks that
  // non-letters compare exactly.
  for (const Case c : {Case{"BG01.BMP", 0}, Case{"bg01.bmp", 0}, Case{"Bg01.bMp", 0},
                       Case{"SE_A.OGG", 1}, Case{"\x83\x41.BMP", 2}, Case{"X", 3},
                       Case{"\x83\x61.bmp", -1},  // other katakana, same letters folded
                       Case{"bg01.bm", -1}, Case{"bg01.bmpx", -1},
                       Case{"se\x7F"
                            "a.ogg",
                            -1},
                       Case{"bg01@bmp", -1}, Case{"", -1}, Case{std::string_view("x\0", 2), -1}}) {
    EXPECT_EQ(arc.Find(c.name), c.index) << c.name;
  }
  EXPECT_EQ(ReadWhole("bg01.BMP"), "one");
  EXPECT_EQ(ReadWhole("\x83\x41.bmp"), "kana");
}

TEST_F(ArcTest, SearchStartsAtTheLastHitAndAMissResetsIt) {
  // Names repeat only in hand-made archives.
  image = RawArchive(273 + 4 * 40, 4 * 40,
                     {{"dup", 0, 5}, {"a", 5, 1}, {"DUP", 6, 6}, {"b", 12, 0}}, 0);
  // These 12 bytes follow the 273-byte header and four 40-byte entries: "first" at 0, "A" at 5,
  // "second" at 6 and an empty "b" at 12.
  image.insert(image.end(), {'f', 'i', 'r', 's', 't', 'A', 's', 'e', 'c', 'o', 'n', 'd'});
  ServeFromMemory(arc, image, &log);
  ASSERT_EQ(arc.Open("x"), 1);
  EXPECT_EQ(arc.cursor, 0);
  EXPECT_EQ(arc.Find("dup"), 0);
  EXPECT_EQ(arc.Find("a"), 1);
  EXPECT_EQ(arc.cursor, 1);
  EXPECT_EQ(arc.Find("dup"), 2);  // the first match from the cursor on
  // ReadWhole looks the name up from the cursor at 2 as Find does, so it reads the second "dup",
  // not "first".
  EXPECT_EQ(ReadWhole("dup"), "second");
  EXPECT_EQ(arc.Find("b"), 3);
  // From the cursor at 3 the search runs past the last entry and finds entry 0.
  EXPECT_EQ(arc.Find("dup"), 0);  // wraps around to the start
  EXPECT_EQ(arc.Find("none"), -1);
  EXPECT_EQ(arc.cursor, -1);
  EXPECT_EQ(arc.Find("dup"), 0);  // after a miss the search starts at entry 0
}

TEST_F(ArcTest, TheQuickFirstTestNeverHidesAMatch) {
  // An empty name followed by leftover bytes: only its first byte is the
  // name, so the second is no evidence against a request for "".
  image = RawArchive(273 + 2 * 40, 2 * 40, {{"a", 0, 0}, {std::string("\0Z", 2), 0, 0}}, 0);
  ServeFromMemory(arc, image, &log);
  ASSERT_EQ(arc.Open("x"), 1);
  EXPECT_EQ(arc.Find(""), 1);
  EXPECT_EQ(arc.Find("Z"), -1);
}

TEST_F(ArcTest, ClosedArchiveAnswersNothingUntilReopenedWithTheSameDirectory) {
  OpenMembers({{"a.ogg", Bytes("voice")}, {"b.cog", Bytes("sync")}});
  ASSERT_EQ(arc.Find("b.cog"), 1);
  EXPECT_EQ(arc.Close(), 1);
  // Close keeps the directory: Count still reports both entries while every lookup fails.
  EXPECT_EQ(arc.Count(), 2);
  EXPECT_EQ(arc.Find("a.ogg"), -1);
  EXPECT_EQ(arc.cursor, -1);  // a failed search, like any other
  EXPECT_EQ(arc.SizeOf("a.ogg"), -1);
  char buffer[16];
  EXPECT_EQ(arc.ReadItem("a.ogg", buffer, sizeof buffer), -1);
  EXPECT_EQ(arc.Seek("a.ogg"), nullptr);

  // Reopen must keep the directory read at Open: the file it gets back now
  // has a header that would give a different one.
  std::vector<uint8_t> altered = image;
  // Byte 8 is the directory size; if read again, it would give an empty directory.
  WriteLe32(altered.data() + 8, 0);
  ServeFromMemory(arc, altered, &log);
  log.requests.clear();
  EXPECT_EQ(arc.Reopen(), 1);
  // Reopen issues no reads, so the directory already in memory is reused.
  EXPECT_TRUE(log.requests.empty());
  EXPECT_EQ(ReadWhole("B.COG"), "sync");
  // Seek returns the file positioned at the member's first byte, so reading from the handle gives
  // its bytes.
  IArcFile* handle = arc.Seek("a.ogg");
  ASSERT_NE(handle, nullptr);
  char voice[5];
  ASSERT_EQ(handle->Read(voice, 5), 5);
  EXPECT_EQ(std::string(voice, 5), "voice");
}

TEST_F(ArcTest, ReadItemRefusesABufferSmallerThanTheMember) {
  OpenMembers({{"m", Bytes("12345")}});
  char buffer[8] = {};
  // One byte short is refused with -1; exactly the member's size succeeds.
  EXPECT_EQ(arc.ReadItem("m", buffer, 4), -1);
  EXPECT_EQ(arc.ReadItem("m", buffer, 5), 5);
}

TEST_F(ArcTest, EmptyDirectoryAndUnopenedArchivesFindNothing) {
  OpenMembers({});
  EXPECT_EQ(arc.Count(), 0);
  EXPECT_EQ(arc.Find(""), -1);
  EXPECT_EQ(arc.SizeOf("a"), -1);

  CArc never;
  EXPECT_EQ(never.Find("a"), -1);
  EXPECT_EQ(never.Reopen(), 0);
  EXPECT_EQ(never.Open("/nonexistent/dir/GRP.AOS"), 0);
  EXPECT_EQ(never.Count(), 0);
  EXPECT_EQ(never.Reopen(), 0);
}

TEST(ArcMalformed, OpenRefusesHeadersAndDirectoriesTheFileDoesNotHold) {
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
  };
  // The control case: header, one 40-byte entry and its one data byte, which opens.
  std::vector<uint8_t> good = RawArchive(273 + 40, 40, {{"a", 0, 1}}, 273 + 41);
  std::vector<uint8_t> shortHeader(good.begin(), good.begin() + 272);
  std::vector<uint8_t> cutDirectory(good.begin(), good.begin() + 273 + 39);
  // Each case holds less than its header claims: 272 header bytes, 39 of the entry's 40 bytes, a
  // 4000-byte directory in 300 bytes, or a 0xFFFFFFFF-byte directory.
  for (const Case& c : {Case{"empty file", {}}, Case{"272-byte header", shortHeader},
                        Case{"directory cut short", cutDirectory},
                        Case{"directory larger than the file", RawArchive(0, 4000, {}, 300)},
                        Case{"4 GiB directory", RawArchive(0, 0xFFFFFFFF, {}, 300)}}) {
    CArc arc;
    ReadLog log;
    ServeFromMemory(arc, c.file, &log);
    EXPECT_EQ(arc.Open("x"), 0) << c.what;
    EXPECT_FALSE(arc.IsOpen()) << c.what;
    EXPECT_EQ(arc.Count(), 0) << c.what;
    EXPECT_EQ(arc.Find("a"), -1) << c.what;
  }
  CArc arc;
  ReadLog log;
  ServeFromMemory(arc, good, &log);
  EXPECT_EQ(arc.Open("x"), 1);
}

TEST(ArcMalformed, MembersOutsideTheFileAndNamesWithoutNulAreNeverRead) {
  // Base 473 is the header plus five 40-byte entries. "fits" ends exactly at the file's last byte
  // and "past" one beyond it; "far" would wrap to 217 in 32 bits; "huge" claims 0xFFFFFFFF bytes.
  std::string noNul(32, 'n');
  // Directory of five entries, then 87 bytes of member data.
  std::vector<uint8_t> file =
      RawArchive(473, 5 * 40,
                 {{"fits", 0, 87},
                  {"past", 80, 8},
                  {"far", 0xFFFFFF00u, 0x200},  // base + offset wraps in 32 bits
                  {noNul, 0, 1},
                  {"huge", 0, 0xFFFFFFFFu}},
                 473 + 87);
  CArc arc;
  ReadLog log;
  ServeFromMemory(arc, file, &log);
  ASSERT_EQ(arc.Open("x"), 1);
  EXPECT_EQ(arc.SizeOf("fits"), 87);
  std::vector<uint8_t> buffer(1 << 16);
  for (const char* name : {"past", "far", "huge"}) {
    // Find still locates them; only size, read and seek check the member against the file.
    EXPECT_GE(arc.Find(name), 0) << name;     // in the directory ...
    EXPECT_EQ(arc.SizeOf(name), -1) << name;  // ... but not in the file
    EXPECT_EQ(arc.ReadItem(name, buffer.data(), buffer.size()), -1) << name;
    EXPECT_EQ(arc.Seek(name), nullptr) << name;
  }
  EXPECT_EQ(arc.Find(noNul), -1);
  // A 32-byte name with no NUL matches no request, neither all 32 bytes nor the first 31.
  EXPECT_EQ(arc.Find(noNul.substr(0, 31)), -1);
  EXPECT_FALSE(arc.Entry(3).nameTerminated);
  EXPECT_EQ(arc.Entry(3).name.size(), 32u);
}

TEST(ArcPositions, MembersBeyond2And4GiBAreReachedExactly) {
  // An archive of 4.5 GiB that exists only in memory.
  const uint32_t base = 0xF0000000u;
  // low starts at 0xF0000000, mid at 0xF0000000 + 0x1FFFFFFC = 0x10FFFFFFC, end at 0x120000000
  // ending on the file's last byte, and over one byte later.
  std::vector<uint8_t> head = RawArchive(base, 4 * 40,
                                         {{"low", 0, 3},              // at 3.75 GiB
                                          {"mid", 0x1FFFFFFCu, 4},    // just below 4.25 GiB
                                          {"end", 0x30000000u, 4},    // the last 4 bytes
                                          {"over", 0x30000001u, 4}},  // one byte past the end
                                         0);
  auto file = std::make_unique<res_testing::SparseFile>(0x120000004ull);
  file->Put(0, head);
  file->Put(0xF0000000ull, Bytes("LOW"));
  file->Put(0x10FFFFFFCull, Bytes("MIDL"));
  file->Put(0x120000000ull, Bytes("LAST"));
  // The opener moves the file into CArc, so the raw pointer is kept to compare with what Seek
  // returns and to read its position.
  auto* raw = file.get();
  CArc arc;
  arc.SetFileOpener([&file](const std::string&) { return std::move(file); });
  ASSERT_EQ(arc.Open("big"), 1);
  char out[4];
  // The member holds 3 bytes, so the 4-byte buffer gets 3.
  EXPECT_EQ(arc.ReadItem("low", out, 4), 3);
  EXPECT_EQ(std::string(out, 3), "LOW");
  ASSERT_EQ(arc.Seek("mid"), raw);
  EXPECT_EQ(raw->Position(), 0x10FFFFFFCull);
  EXPECT_EQ(arc.ReadItem("mid", out, 4), 4);
  EXPECT_EQ(std::string(out, 4), "MIDL");
  EXPECT_EQ(arc.ReadItem("end", out, 4), 4);
  EXPECT_EQ(std::string(out, 4), "LAST");
  EXPECT_EQ(arc.SizeOf("over"), -1);
}

TEST(ArcReads, RequestsAreSplitIntoChunks) {
  std::vector<uint8_t> big(100000);
  // A pattern rather than zeros makes misplaced chunks show up in the comparison.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i * 7);
  std::vector<uint8_t> file = BuildArchive({{"big", big}});
  struct Case {
    int readChunk;
    size_t largest;
    size_t count;
  };
  // With readChunk 0, pieces are at most 32768 bytes: three make 98304 and the last 1696 makes
  // four. With 2048, 48 full pieces leave 1696 for a 49th.
  for (const Case c : {Case{0, 32768, 4}, Case{2048, 2048, 49}, Case{100000, 100000, 1}}) {
    CArc arc;
    ReadLog log;
    ServeFromMemory(arc, file, &log);
    ASSERT_EQ(arc.Open("x"), 1);
    arc.readChunk = c.readChunk;
    // Clearing after Open counts only the member's reads.
    log.requests.clear();
    std::vector<uint8_t> out(big.size());
    ASSERT_EQ(arc.ReadItem("big", out.data(), out.size()), 100000);
    EXPECT_EQ(out, big);
    EXPECT_EQ(*std::max_element(log.requests.begin(), log.requests.end()), c.largest);
    EXPECT_EQ(log.requests.size(), c.count) << c.readChunk;
  }
}

TEST(ArcDisk, OpensFromTheFileSystemAndTakesTheBlockSizeForDiscReads) {
  // The process id in the folder name keeps concurrent runs apart.
  auto dir = std::filesystem::temp_directory_path() / ("shiori-arc-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::string path = (dir / "CV.AOS").string();
  std::vector<uint8_t> file = BuildArchive({{"v.ogg", Bytes("OggS")}});
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  CArc arc;
  // The second argument makes Open take readChunk from the drive holding the path, the same value
  // SetChunkFromDrive returns.
  ASSERT_EQ(arc.Open(path, 1), 1);
  EXPECT_GT(arc.readChunk, 0);
  EXPECT_EQ(arc.readChunk, arc.SetChunkFromDrive(path));
  EXPECT_EQ(arc.SizeOf("V.OGG"), 4);
  arc.Close();
  EXPECT_EQ(arc.Reopen(), 1);
  EXPECT_EQ(arc.SizeOf("v.ogg"), 4);
  // A file that vanished cannot be reopened; the archive answers nothing.
  std::filesystem::remove(path);
  EXPECT_EQ(arc.Reopen(), 0);
  EXPECT_EQ(arc.SizeOf("v.ogg"), -1);
  // A folder is not an archive.
  EXPECT_EQ(arc.Open(dir.string()), 0);
  // A path that does not exist yields chunk 0.
  EXPECT_EQ(CArc().SetChunkFromDrive((dir / "missing" / "x").string()), 0);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace shiori::arc_test
