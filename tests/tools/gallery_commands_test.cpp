/*
 * Tests the tool's gallery subcommands through the Tool helper. Show prints each record of a
 * binary gallery list and a summary, and refuses a file whose record count does not fit its size.
 * Make builds the binary list from an author's text file, which is read back with the library's
 * parser. It refuses each bad line by number and writes nothing. Missing or wrong arguments give
 * the usage message.
 */
#include "tools/gallery_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/text_encoding.h"
#include "res/gallery_list.h"
#include "tests/res/game_folder.h"
#include "tests/tools/run_tool.h"
#include "tools/tool.h"

namespace shiori::tool::gallery_commands_test {
namespace {

using res_testing::GameFolder;
using tool_testing::Tool;
using tool_testing::ToolRun;

// A parse failure is recorded but the list is still returned, so a caller's equality check fails
// too.
GalleryList ReadList(const std::string& path) {
  GalleryList list;
  std::string why;
  const std::optional<std::vector<uint8_t>> bytes = ReadFileBytes(path);
  EXPECT_TRUE(bytes && ParseGalleryList(*bytes, list, &why)) << path << ": " << why;
  return list;
}

TEST(GalleryCommands, ShowPrintsRecordsCountsAndGroups) {
  GameFolder dir;
  GalleryList list;
  // The expected output shows the positions: the second field prints as flag, the third as group,
  // the fourth as extra and the fifth as scene. Extra and flag are printed only when nonzero.
  list.records = {
      {platform::Utf8ToSjis("光01"), 0, 0, 0, 3}, {"ev01b", 0, 0, 0, 3}, {"ev02", 1, 1, 7, 12}};
  // The group count is stored as given, not counted from the records. The summary says "record"
  // for one and "records" otherwise.
  list.groupCount = 2;
  dir.Write("cglist00.dat", BuildGalleryList(list));
  ToolRun run = Tool({"gallery", "show", dir.Path("cglist00.dat")});
  EXPECT_EQ(run.code, kExitOk) << run.err;
  EXPECT_EQ(run.out,
            "0\t光01\tgroup 0\tscene 3\n"
            "1\tev01b\tgroup 0\tscene 3\n"
            "2\tev02\tgroup 1\tscene 12\textra 7\tflag 1\n"
            "3 records, group count 2\n"
            "group 0: 2 records\n"
            "group 1: 1 record\n");
}

TEST(GalleryCommands, ShowRefusesADamagedFileWithItsReason) {
  GameFolder dir;
  GalleryList list;
  list.records = {{"ev01"}};
  std::vector<uint8_t> bytes = BuildGalleryList(list);
  bytes[bytes.size() - 4] = 2;  // two records in the space of one
  dir.Write("hmlist00.dat", bytes);
  // On refusal stdout stays empty and the reason goes to stderr after the path.
  ToolRun run = Tool({"gallery", "show", dir.Path("hmlist00.dat")});
  EXPECT_EQ(run.code, kExitBadData);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "shiori-tool: " + dir.Path("hmlist00.dat") + ": 2 records do not fit in 56 bytes\n");
  // A file that does not exist is also bad data.
  EXPECT_EQ(Tool({"gallery", "show", dir.Path("missing.dat")}).code, kExitBadData);
}

// The text list as an author writes it: comments, blank lines, Windows line
// ends, an editor's byte-order mark, Japanese names; the group count is the
// number of thumbnails.
TEST(GalleryCommands, MakeWritesTheListFromText) {
  GameFolder dir;
  // The list has a byte-order mark, a comment, a tab and extra spaces, a blank line, a negative
  // scene and a last line with no line end.
  dir.Write("list.txt",
            "\xEF\xBB\xBF# page 1\r\n"
            "ev01a 0 3\r\n"
            "  ev01b\t0  3\r\n"
            "\r\n"
            "光の丘 1 -1\r\n"
            "ev03 2 7");
  ToolRun run = Tool({"gallery", "make", dir.Path("cglist01.dat"), "--from", dir.Path("list.txt")});
  ASSERT_EQ(run.code, kExitOk) << run.err;
  GalleryList expected;
  expected.records = {{"ev01a", 0, 0, 0, 3},
                      {"ev01b", 0, 0, 0, 3},
                      {platform::Utf8ToSjis("光の丘"), 0, 1, 0, -1},
                      {"ev03", 0, 2, 0, 7}};
  // The group count is the highest group plus one, here 2 + 1. Make sets flag and extra to 0.
  expected.groupCount = 3;
  EXPECT_EQ(ReadList(dir.Path("cglist01.dat")), expected);
}

// A line the list cannot hold is named, and nothing is written.
TEST(GalleryCommands, MakeRefusesBadLinesNamingThem) {
  std::string ninetyOneGroups;
  for (int g = 0; g <= kGalleryMaxGroups; ++g) ninetyOneGroups += "e " + std::to_string(g) + " 0\n";
  const struct {
    std::string text;
    std::string error;  // after "LIST:"
  } cases[] = {
      {"ev01 0\n", "1: expected NAME GROUP SCENE"},
      {"ev01 0 3 4\n", "1: expected NAME GROUP SCENE"},
      {"# x\nev01 0 three\n", "2: expected NAME GROUP SCENE"},
      {"ev01 0 0\nev😀 0 0\n", "2: name \"ev😀\" has a character with no Shift-JIS form"},
      {"ev01 0 0\n光光光光光光光光光光光光光光光光 0 0\n",
       "2: name \"光光光光光光光光光光光光光光光光\" is 32 bytes in Shift-JIS; at most 31 fit"},
      {std::string(31, 'a') + " 0 0\n" + std::string(32, 'b') + " 0 0\n",
       "2: name \"" + std::string(32, 'b') + "\" is 32 bytes in Shift-JIS; at most 31 fit"},
      {"ev01 1 0\n",
       "1: group 1 after none: groups are numbered 0, 1, 2... in order, a group's records "
       "together"},
      {"a 0 0\nb 2 0\n",
       "2: group 2 after group 0: groups are numbered 0, 1, 2... in order, a group's records "
       "together"},
      {"a 0 0\nb 1 0\nc 0 0\n",
       "3: group 0 after group 1: groups are numbered 0, 1, 2... in order, a group's records "
       "together"},
      {ninetyOneGroups, "91: group 90: at most 90 groups"},
  };
  GameFolder dir;
  // The list is named LIST, so errors read "<path>:<line>: ...".
  const std::string list = dir.Path("LIST");
  const std::string out = dir.Path("cglist00.dat");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    dir.Write("LIST", c.text);
    ToolRun run = Tool({"gallery", "make", out, "--from", list});
    EXPECT_EQ(run.code, kExitBadData);
    EXPECT_EQ(run.err, "shiori-tool: " + list + ":" + c.error + "\n");
    // The output file must not exist after any case, because each case fails before writing.
    EXPECT_FALSE(std::filesystem::exists(out));
  }
}

TEST(GalleryCommands, UsageErrors) {
  // The cases are no subcommand, show without a file, an unknown subcommand, make without --from,
  // and make with the wrong flag.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"gallery"},
                                             {"gallery", "show"},
                                             {"gallery", "list", "a.dat"},
                                             {"gallery", "make", "out.dat", "in.txt"},
                                             {"gallery", "make", "out.dat", "--to", "in.txt"}}) {
    ToolRun run = Tool(args);
    // The argument count identifies which case failed.
    EXPECT_EQ(run.code, kExitUsage) << args.size();
    EXPECT_TRUE(run.err.starts_with("shiori-tool: usage: shiori-tool gallery")) << run.err;
  }
}

}  // namespace
}  // namespace shiori::tool::gallery_commands_test
