/*
 * Drives the shiori-tool command line through Tool, which captures the exit code, stdout and
 * stderr, and checks its archive and packing subcommands. The aos tests pack real files and then
 * list, extract and cat them. They check that names the archive format cannot hold are refused and
 * that hand-built archives with climbing names cannot write outside the output folder. The huff
 * tests round-trip a script and reject a truncated file. A final table checks that usage and data
 * errors print exactly one prefixed line with the right exit code.
 */
#include "tools/tool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>

#include "res/arc_format.h"
#include "res/huffman.h"
#include "tests/res/game_folder.h"
#include "tools/tool_io.h"

#include "tests/tools/run_tool.h"

namespace shiori::tool::shiori_tool_test {
namespace {

using tool_testing::Tool;
using tool_testing::ToolRun;
using tool_testing::FileText;

using shiori::res_testing::GameFolder;

TEST(ShioriTool, PackedFileSetsListAndExtractByteIdentical) {
  // The fixed seed makes every round reproducible, so a failure can be replayed.
  std::mt19937 random(7);
  const std::vector<std::string> names = {"bg01.bmp",   "BGM01.ogg",         "empty.dat",
                                          "音声01.ogg", "ｶﾀｶﾅ.txt",          "表示.scr",
                                          "x",          std::string(31, 'n')};
  for (int round = 0; round < 3; ++round) {
    GameFolder work;
    std::map<std::string, std::string> files;
    for (const std::string& name : names) {
      // About one name in four is skipped per round, which varies the member set; empty.dat is
      // always kept so a zero-length member is always packed.
      if (random() % 4 == 0 && name != "empty.dat") continue;
      std::string bytes(name == "empty.dat" ? 0 : random() % 70000, '\0');
      for (char& c : bytes) c = static_cast<char>(random());
      files[name] = bytes;
      work.Write("in/" + name, bytes);
    }
    std::string archive = work.Path("OUT.AOS");
    ToolRun pack = Tool({"aos", "pack", archive, work.Path("in")});
    ASSERT_EQ(pack.code, kExitOk) << pack.err;
    // A clean pack prints nothing to stderr.
    EXPECT_TRUE(pack.err.empty());

    // Listing: directory order is the folder's name order, sizes as packed.
    ToolRun list = Tool({"aos", "list", archive});
    ASSERT_EQ(list.code, kExitOk) << list.err;
    std::istringstream lines(list.out);
    std::string line;
    // std::map iterates in byte order of the name, which is the order the listing must follow.
    auto expected = files.begin();
    // Each listed offset starts at 0 and grows by the previous member's size, so the data is
    // expected back to back in listing order.
    uint64_t offset = 0;
    while (std::getline(lines, line)) {
      ASSERT_NE(expected, files.end());
      EXPECT_EQ(line, expected->first + "\t" + std::to_string(expected->second.size()) + "\t" +
                          std::to_string(offset));
      offset += expected->second.size();
      ++expected;
    }
    // The listing must contain no fewer lines than there are packed files.
    EXPECT_EQ(expected, files.end());

    ToolRun extract = Tool({"aos", "extract", archive, work.Path("out")});
    ASSERT_EQ(extract.code, kExitOk) << extract.err;
    for (const auto& [name, bytes] : files) EXPECT_EQ(FileText(work.Path("out/" + name)), bytes);
    // The output folder must hold exactly the packed members and nothing else.
    EXPECT_EQ(
        static_cast<size_t>(std::distance(std::filesystem::directory_iterator(work.Path("out")),
                                          std::filesystem::directory_iterator())),
        files.size());

    // The same inputs pack to the same bytes.
    ASSERT_EQ(Tool({"aos", "pack", work.Path("again.AOS"), work.Path("in")}).code, kExitOk);
    EXPECT_EQ(FileText(work.Path("again.AOS")), FileText(archive));
  }
}

TEST(ShioriTool, CatAndExtractFindMembersInAnyCase) {
  GameFolder work;
  work.Write("a/Voice.ogg", "voice bytes");
  work.Write("b.txt", "text");
  std::string archive = work.Path("CV.AOS");
  // The folder a contributes its file Voice.ogg, and b.txt is packed as a single file.
  ASSERT_EQ(Tool({"aos", "pack", archive, work.Path("a"), work.Path("b.txt")}).code, kExitOk);
  ToolRun cat = Tool({"aos", "cat", archive, "VOICE.OGG"});
  EXPECT_EQ(cat.code, kExitOk);
  EXPECT_EQ(cat.out, "voice bytes");
  // One requested member is absent, so the run fails with kExitBadData after still extracting the
  // member it found.
  ToolRun one = Tool({"aos", "extract", archive, work.Path("x"), "B.TXT", "missing.ogg"});
  EXPECT_EQ(one.code, kExitBadData);
  EXPECT_EQ(one.err, "shiori-tool: no member missing.ogg in " + archive + "\n");
  // The file is written under its stored name b.txt, not under the requested spelling B.TXT.
  EXPECT_EQ(FileText(work.Path("x/b.txt")), "text");  // the member that exists is still written
  // Only the named members are extracted.
  EXPECT_FALSE(std::filesystem::exists(work.Path("x/Voice.ogg")));
}

TEST(ShioriTool, PackRefusesNamesTheArchiveCannotHold) {
  struct Case {
    const char* what;
    std::vector<std::string> files;
    std::string error;
  };
  const Case cases[] = {
      {"32 bytes", {std::string(32, 'l')}, "name longer than 31 bytes in Shift-JIS: "},
      {"16 kanji",
       {"漢字漢字漢字漢字漢字漢字漢字漢字"},
       "name longer than 31 bytes in Shift-JIS: "},
      {"no Shift-JIS form", {"😀.ogg"}, "name has no Shift-JIS form: 😀.ogg"},
      {"same name in another case", {"one/Se01.ogg", "two/SE01.OGG"}, "member name repeated: "},
  };
  for (const Case& c : cases) {
    GameFolder work;
    std::vector<std::string> args = {"aos", "pack", work.Path("OUT.AOS")};
    for (const std::string& f : c.files) {
      work.Write("in/" + f, "data");
      args.push_back(work.Path("in/" + f));
    }
    ToolRun r = Tool(args);
    // Each case must fail with one error line, leaving neither the archive nor its .tmp file
    // behind.
    EXPECT_EQ(r.code, kExitBadData) << c.what;
    EXPECT_EQ(r.err.rfind("shiori-tool: " + c.error, 0), 0u) << c.what << ": " << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.what;
    EXPECT_FALSE(std::filesystem::exists(work.Path("OUT.AOS"))) << c.what;
    EXPECT_FALSE(std::filesystem::exists(work.Path("OUT.AOS.tmp"))) << c.what;
  }
}

TEST(ShioriTool, ExtractNeverWritesOutsideItsFolder) {
  GameFolder work;
  // An archive whose member names try to climb out, written by hand.
  std::vector<uint8_t> file(kArcHeaderSize + 3 * kArcEntrySize + 3, 0);
  // The value at byte 4 is the end of the directory and the value at byte 8 is the directory's
  // length in bytes.
  WriteLe32(file.data() + 4, static_cast<uint32_t>(kArcHeaderSize + 3 * kArcEntrySize));
  WriteLe32(file.data() + 8, 3 * kArcEntrySize);
  const char* names[] = {"../evil", "..", "ok"};
  for (int i = 0; i < 3; ++i) {
    uint8_t* e = file.data() + kArcHeaderSize + i * kArcEntrySize;
    std::memcpy(e, names[i], std::strlen(names[i]));
    // The value at byte 32 of an entry is i and the value at byte 36 is 1, so each member is one
    // byte at data offset i.
    WriteLe32(e + 32, static_cast<uint32_t>(i));
    WriteLe32(e + 36, 1);
  }
  work.Write("BAD.AOS", file);
  ToolRun r = Tool({"aos", "extract", work.Path("BAD.AOS"), work.Path("out")});
  EXPECT_EQ(r.code, kExitBadData);
  // Each refused name gets its own line, and extraction goes on to the next member.
  EXPECT_EQ(r.err,
            "shiori-tool: refused member name: ../evil\nshiori-tool: refused member name: ..\n");
  EXPECT_FALSE(std::filesystem::exists(work.Path("evil")));
  EXPECT_TRUE(std::filesystem::exists(work.Path("out/ok")));
}

TEST(ShioriTool, HuffEncodeAndDecodeFiles) {
  GameFolder work;
  std::string script = "::START\r\n\x82\xA0\x82\xA2\r\n::END\r\n";
  work.Write("START.txt", script);
  ASSERT_EQ(Tool({"huff", "encode", work.Path("START.txt"), work.Path("START.scr")}).code, kExitOk);
  ASSERT_EQ(Tool({"huff", "decode", work.Path("START.scr"), work.Path("back.txt")}).code, kExitOk);
  EXPECT_EQ(FileText(work.Path("back.txt")), script);

  std::string packed = FileText(work.Path("START.scr"));
  // Dropping the last two bytes must make decoding fail and leave no output file behind.
  work.Write("cut.scr", packed.substr(0, packed.size() - 2));
  ToolRun r = Tool({"huff", "decode", work.Path("cut.scr"), work.Path("cut.txt")});
  EXPECT_EQ(r.code, kExitBadData);
  EXPECT_NE(r.err.find("not a valid packed file: its codes end early"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(work.Path("cut.txt")));
}

TEST(ShioriTool, UsageAndDataErrorsAreOneLineWithTheirExitCode) {
  GameFolder work;
  work.Write("junk.AOS", "not an archive");
  struct Case {
    std::vector<std::string> args;
    int code;
  };
  const Case cases[] = {
      {{}, kExitUsage},
      {{"frobnicate"}, kExitUsage},
      {{"aos"}, kExitUsage},
      {{"aos", "list"}, kExitUsage},
      {{"aos", "cat", "x"}, kExitUsage},
      {{"aos", "pack", "out"}, kExitUsage},
      {{"huff", "encode", "in"}, kExitUsage},
      {{"huff", "squeeze", "a", "b"}, kExitUsage},
      {{"aos", "list", work.Path("junk.AOS")}, kExitBadData},
      {{"aos", "list", work.Path("missing.AOS")}, kExitBadData},
      {{"aos", "pack", work.Path("o.AOS"), work.Path("missing")}, kExitBadData},
      {{"huff", "decode", work.Path("missing"), work.Path("o")}, kExitBadData},
  };
  for (const Case& c : cases) {
    ToolRun r = Tool(c.args);
    // The label shows the first argument and the argument count, so a failing case can be told
    // apart in the output.
    std::string shown = c.args.empty() ? "(none)" : c.args[0] + " " + std::to_string(c.args.size());
    EXPECT_EQ(r.code, c.code) << shown;
    // Every error starts with the tool prefix, takes one line and leaves stdout empty.
    EXPECT_EQ(r.err.rfind("shiori-tool: ", 0), 0u) << shown;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << shown;
    EXPECT_TRUE(r.out.empty()) << shown;
  }
  ToolRun help = Tool({"help"});
  EXPECT_EQ(help.code, kExitOk);
  // The help text must mention each subcommand.
  for (const char* command :
       {"aos list", "aos extract", "aos cat", "aos pack", "huff encode", "huff decode"}) {
    EXPECT_NE(help.out.find(command), std::string::npos) << command;
  }
}

}  // namespace
}  // namespace shiori::tool::shiori_tool_test
