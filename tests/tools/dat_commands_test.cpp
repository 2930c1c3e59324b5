/*
 * Runs the tool's dat subcommands in process through RunTool, with captured output streams,
 * against save files written by the engine's own save code. It checks that show prints globals,
 * read marks and system settings as text, and that check accepts a renamed good file and rejects
 * each damaged sample. Bad arguments must give the usage exit code, and settings must write a
 * system file that the engine's parser reads back as the defaults with the named changes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "platform/posix_file_service.h"
#include "save/global_file.h"
#include "save/read_marks_file.h"
#include "save/system_file.h"
#include "tests/save/damaged_files.h"
#include "tests/save/save_test_support.h"
#include "tools/tool.h"

namespace shiori::tool::dat_commands_test {
namespace {

using save::testkit::SaveDir;

struct DatRun {
  int code;
  std::string out;
  std::string err;
};

// "dat" is prepended, so callers pass only the words after the subcommand name.
DatRun Dat(std::vector<std::string> args) {
  args.insert(args.begin(), "dat");
  std::ostringstream out, err;
  int code = RunTool(args, out, err);
  return {code, out.str(), err.str()};
}

TEST(DatCommands, ShowPrintsEachKindReadably) {
  SaveDir dir;
  // The name literal is split because a hex escape swallows every hex digit after it: written as
  // one literal, \x83A would be a single escape. Show prints the Shift-JIS names as UTF-8.
  ASSERT_TRUE(save::SaveGlobals(
      dir.Folder(), {save::GlobalVariable::Int("\x83N\x83\x8A\x83"
                                               "A",
                                               1),  // クリア
                     save::GlobalVariable::Float("rate", 0.1f),
                     save::GlobalVariable::String("who", "\x8D\xB2\x93\xA1")}));  // 佐藤
  save::ReadMarks marks;
  // Two marks in the same file and section, one with a label, print as one line each with a tab
  // before the number.
  marks.RecordReadPosition({"S01", "START", "", 12});
  marks.RecordReadPosition({"S01", "START", "^if30", 41});
  ASSERT_TRUE(save::SaveReadMarks(dir.Folder(), marks, nullptr));
  SystemSettings settings;
  // Index 17 is the second value in the 16-31 row, so the expected line shows 21 there among the
  // defaults.
  settings.speakerAttenuation[17] = 21;
  ASSERT_TRUE(save::SaveSystemSettings(dir.Folder(), settings));

  DatRun globals = Dat({"show", dir.Path("global.dat")});
  EXPECT_EQ(globals.code, kExitOk) << globals.err;
  // The float is printed with nine significant digits, enough for 0.1f to read back exactly.
  EXPECT_EQ(globals.out, "%クリア = 1\n!rate = 0.100000001\n$who = \"佐藤\"\n");

  DatRun read = Dat({"show", dir.Path("readal.dat")});
  EXPECT_EQ(read.code, kExitOk) << read.err;
  EXPECT_EQ(read.out, "S01,START,\t12\nS01,START,^if30\t41\n");

  DatRun system = Dat({"show", dir.Path("system.dat")});
  EXPECT_EQ(system.code, kExitOk) << system.err;
  // Each expected line starts with \n, so it only matches at the start of a line. Array settings
  // print in rows of 16.
  for (const char* line : {"\nmusicAttenuation    63\n", "\nfontName            ＭＳ ゴシック\n",
                           "\ncontentVariant      1\n",
                           "\nspeakerAttenuation[16-31] 18 21 18 18 18 18 18 18 18 18 18 18 15 15 "
                           "15 15\n",
                           "\nspeakerOn[112-127] 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n"})
    EXPECT_NE(system.out.find(line), std::string::npos) << line;
  EXPECT_TRUE(system.out.starts_with("displayMode         0\n"));
}

TEST(DatCommands, CheckAcceptsGoodFilesAndExplainsDamagedOnes) {
  SaveDir dir;
  ASSERT_TRUE(save::SaveGlobals(dir.Folder(), {save::GlobalVariable::Int("a", 1)}));
  // The kind comes from the name, in any case and with a .bad suffix.
  std::rename(dir.Path("global.dat").c_str(), dir.Path("GLOBAL.DAT.bad").c_str());
  DatRun good = Dat({"check", dir.Path("GLOBAL.DAT.bad")});
  EXPECT_EQ(good.code, kExitOk) << good.err;
  EXPECT_EQ(good.out, dir.Path("GLOBAL.DAT.bad") + ": ok, 1 globals\n");

  // For every damaged sample, both commands must exit with bad data, print nothing to stdout, and
  // prefix the error with the tool and the path.
  for (const save::testkit::DamagedFile& c : save::testkit::DamagedFiles()) {
    SCOPED_TRACE(c.what);
    dir.Write(c.file, c.bytes);
    for (const char* command : {"check", "show"}) {
      DatRun run = Dat({command, dir.Path(c.file)});
      EXPECT_EQ(run.code, kExitBadData);
      EXPECT_TRUE(run.out.empty());
      EXPECT_TRUE(run.err.starts_with("shiori-tool: " + dir.Path(c.file) + ": ")) << run.err;
    }
  }
}

TEST(DatCommands, UsageErrors) {
  SaveDir dir;
  // This name gives no kind, so check is a usage error whatever the bytes are.
  dir.Write("notes.txt", {'R', 'F', 0, 0});
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"show"}, {"list", dir.Path("global.dat")}, {"check", dir.Path("notes.txt")}}) {
    DatRun run = Dat(args);
    EXPECT_EQ(run.code, kExitUsage);
    EXPECT_FALSE(run.err.empty());
  }
  // A missing file of a known kind is bad data, not a usage error.
  EXPECT_EQ(Dat({"check", dir.Path("readal.dat")}).code, kExitBadData);  // missing
}

// A game's own starting settings: the defaults with the named numbers
// changed, read back by the engine's own reader; a wrong name or value
// writes nothing.
TEST(DatCommands, SettingsWritesTheDefaultsWithTheNamedChanges) {
  SaveDir dir;
  const std::string path = dir.Path("system.dat");
  DatRun run = Dat({"settings", path, "textSpeed=1", "windowOpacity=85"});
  ASSERT_EQ(run.code, kExitOk) << run.err;
  std::vector<uint8_t> bytes;
  // The read is capped at kSystemFileSize, the size of a system file.
  ASSERT_EQ(platform::PosixFileService().ReadSmallFile(path, save::kSystemFileSize, bytes),
            platform::FileReadStatus::kOk);
  SystemSettings read;
  ASSERT_EQ(save::ParseSystemFile(bytes, read), "");
  SystemSettings expected;
  expected.textSpeed = 1;
  expected.windowOpacity = 85;
  // Comparing the built bytes checks every setting at once, not just the two changed ones.
  EXPECT_EQ(save::BuildSystemFile(read), save::BuildSystemFile(expected));

  const std::string other = dir.Path("system.dat.2");
  // The cases are an unknown name, an empty value, a non-number and a missing '='. A separate path
  // is used so the earlier good file cannot hide a write.
  for (const char* bad : {"speed=1", "textSpeed=", "textSpeed=fast", "textSpeed"}) {
    run = Dat({"settings", other, bad});
    EXPECT_EQ(run.code, kExitUsage) << bad;
    EXPECT_NE(run.err.find(bad), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(other)) << bad;
  }
}

}  // namespace
}  // namespace shiori::tool::dat_commands_test
