// Saves and loads that cannot finish: another process holding the folder,
// a write cut off half-way. The files on disk must come out as they were.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "save/global_file.h"
#include "save/read_marks_file.h"
#include "save/system_file.h"
#include "tests/save/save_test_support.h"

namespace shiori::save::write_failures_test {
namespace {

using testkit::Bytes;
using testkit::SaveDir;

GlobalList BigGlobals() {
  return {GlobalVariable::String("long", std::string(6000, 'g'))};
}

ReadMarks BigReadMarks() {
  ReadMarks marks;
  for (int i = 0; i < 500; ++i) marks.RecordReadPosition({"FILE", std::to_string(i), "", i});
  return marks;
}

// Writes one earlier state of every file.
void WriteEarlierFiles(SaveDir& dir) {
  SystemSettings s;
  s.textSpeed = 1;
  ReadMarks marks;
  marks.RecordReadPosition({"OLD", "", "", 1});
  ASSERT_TRUE(SaveSystemSettings(dir.Folder(), s));
  ASSERT_TRUE(SaveGlobals(dir.Folder(), {GlobalVariable::Int("old", 1)}));
  ASSERT_TRUE(SaveReadMarks(dir.Folder(), marks, nullptr));
}

struct Operation {
  const char* what;
  std::function<bool(const SaveFolder&)> run;
  const char* message;
};

TEST(WriteFailures, LockHeldElsewhereFailsEveryOperationWithItsMessage) {
  SaveDir dir;
  WriteEarlierFiles(dir);
  const std::vector<std::string> files = dir.Files();
  std::vector<Bytes> before;
  for (const std::string& f : files) before.push_back(*dir.Read(f));

  SystemSettings settings;
  settings.textSpeed = 2;
  int textSize = 5;
  GlobalList globals{GlobalVariable::Int("mine", 1)};
  ReadMarks marks;
  marks.RecordReadPosition({"MINE", "", "", 1});
  const Operation operations[] = {
      {"load settings",
       [&](const SaveFolder& f) { return LoadSystemSettings(f, settings, textSize); },
       "[エラー] システム情報のロードに失敗しました。"},
      {"save settings", [&](const SaveFolder& f) { return SaveSystemSettings(f, settings); },
       "[確認] システム情報のセーブに失敗しました。"},
      {"load globals", [&](const SaveFolder& f) { return LoadGlobals(f, globals); },
       "[エラー] グローバル変数のロードに失敗しました。"},
      {"save globals", [&](const SaveFolder& f) { return SaveGlobals(f, globals); },
       "[確認] グローバル変数のセーブに失敗しました。"},
      {"load read marks", [&](const SaveFolder& f) { return LoadReadMarks(f, marks); },
       "[エラー] 既読情報のロードに失敗しました。"},
      {"save read marks", [&](const SaveFolder& f) { return SaveReadMarks(f, marks, nullptr); },
       "[確認] 既読情報のセーブに失敗しました。"},
  };
  {
    // A second open of the folder is another holder, as another process is.
    const std::unique_ptr<platform::IFileLock> other =
        dir.files().LockFolder(dir.path(), std::chrono::milliseconds(0));
    ASSERT_TRUE(other);
    for (const Operation& op : operations) {
      SCOPED_TRACE(op.what);
      size_t boxes = dir.Boxes().size();
      EXPECT_FALSE(op.run(dir.Folder()));
      ASSERT_EQ(dir.Boxes().size(), boxes + 1);
      EXPECT_EQ(dir.Boxes().back(), op.message);
    }
  }
  EXPECT_EQ(settings.textSpeed, 2);
  EXPECT_EQ(textSize, 5);
  EXPECT_EQ(globals, GlobalList{GlobalVariable::Int("mine", 1)});
  EXPECT_EQ(marks.Marks(), (std::vector<ReadMark>{{"MINE,,", 1}}));
  EXPECT_EQ(dir.Files(), files);
  for (size_t i = 0; i < files.size(); ++i) EXPECT_EQ(dir.Read(files[i]), before[i]) << files[i];

  // Once the other holder lets go every operation works again.
  for (const Operation& op : operations) EXPECT_TRUE(op.run(dir.Folder())) << op.what;
  EXPECT_EQ(settings.textSpeed, 1);  // the earlier file's value, read once the folder is free
}

// Runs `save` in a child process whose files may not grow past `limit`
// bytes, so that the kernel cuts the write off part-way (as a full disk
// does). The child's exit code says whether the save failed with exactly
// `message`.
bool SaveFailsPartWay(SaveDir& dir, const std::function<bool(const SaveFolder&)>& save,
                      const std::string& message) {
  pid_t child = fork();
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{700, 700};
    setrlimit(RLIMIT_FSIZE, &limit);
    bool failed = !save(dir.Folder());
    _exit(failed && dir.Boxes() == std::vector<std::string>{message} ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(WriteFailures, WriteCutOffHalfWayLeavesTheOldFileByteIdentical) {
  SaveDir dir;
  WriteEarlierFiles(dir);

  const Operation saves[] = {
      {"settings", [](const SaveFolder& f) { return SaveSystemSettings(f, SystemSettings{}); },
       "[確認] システム情報のセーブに失敗しました。"},
      {"globals", [](const SaveFolder& f) { return SaveGlobals(f, BigGlobals()); },
       "[確認] グローバル変数のセーブに失敗しました。"},
      {"read marks",
       [](const SaveFolder& f) {
         ReadMarks marks = BigReadMarks();
         return SaveReadMarks(f, marks, nullptr);
       },
       "[確認] 既読情報のセーブに失敗しました。"},
  };
  for (const Operation& op : saves) {
    SCOPED_TRACE(op.what);
    const std::vector<std::string> files = dir.Files();
    std::vector<Bytes> before;
    for (const std::string& f : files) before.push_back(*dir.Read(f));
    EXPECT_TRUE(SaveFailsPartWay(dir, op.run, op.message));
    // No cut file in place of the old one, and no temporary left behind.
    EXPECT_EQ(dir.Files(), files);
    for (size_t i = 0; i < files.size(); ++i) EXPECT_EQ(dir.Read(files[i]), before[i]) << files[i];
    // Without the limit the same save goes through.
    EXPECT_TRUE(op.run(dir.Folder()));
  }
}

}  // namespace
}  // namespace shiori::save::write_failures_test