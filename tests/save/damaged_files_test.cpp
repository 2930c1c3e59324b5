// Files the engine must not trust: refused with the load message, the state
// in memory left alone, and the file kept aside instead of being overwritten.
#include <gtest/gtest.h>

#include <functional>

#include "save/global_file.h"
#include "save/read_marks_file.h"
#include "save/system_file.h"
#include "tests/save/damaged_files.h"
#include "tests/save/save_test_support.h"

namespace shiori::save::damaged_files_test {
namespace {

using testkit::Bytes;
using testkit::Join;
using testkit::SaveDir;

// One file kind: a load that must leave its sentinel state alone, and a save.
struct Kind {
  const char* file;
  const char* loadMessage;
  std::function<bool(const SaveFolder&)> loadKeepsState;
  std::function<bool(const SaveFolder&)> save;
};

Kind SystemKind() {
  return {"system.dat", "[エラー] システム情報のロードに失敗しました。",
          [](const SaveFolder& f) {
            SystemSettings s;
            s.textSpeed = 0;
            s.fontName = "kept";
            SystemSettings before = s;
            int textSize = 77;
            return !LoadSystemSettings(f, s, textSize) && s == before && textSize == 77;
          },
          [](const SaveFolder& f) { return SaveSystemSettings(f, SystemSettings{}); }};
}

Kind GlobalKind() {
  return {"global.dat", "[エラー] グローバル変数のロードに失敗しました。",
          [](const SaveFolder& f) {
            GlobalList list{GlobalVariable::Int("kept", 3)};
            const GlobalList before = list;
            return !LoadGlobals(f, list) && list == before;
          },
          [](const SaveFolder& f) { return SaveGlobals(f, {GlobalVariable::Int("new", 1)}); }};
}

Kind ReadMarksKind() {
  return {"readal.dat", "[エラー] 既読情報のロードに失敗しました。",
          [](const SaveFolder& f) {
            ReadMarks marks;
            marks.RecordReadPosition({"kept", "", "", 4});
            const std::vector<ReadMark> before = marks.Marks();
            return !LoadReadMarks(f, marks) && marks.Marks() == before;
          },
          [](const SaveFolder& f) {
            ReadMarks marks;
            return SaveReadMarks(f, marks, nullptr);
          }};
}

Kind KindOf(const std::string& file) {
  return file == "system.dat"   ? SystemKind()
         : file == "global.dat" ? GlobalKind()
                                : ReadMarksKind();
}

TEST(DamagedFiles, AreRefusedAndKeptAsideNotOverwritten) {
  for (const testkit::DamagedFile& c : testkit::DamagedFiles()) {
    SCOPED_TRACE(c.what);
    const Kind kind = KindOf(c.file);
    SaveDir dir;
    dir.Write(c.file, c.bytes);
    const std::string bad = std::string(c.file) + ".bad";
    const std::string bad2 = std::string(c.file) + ".2.bad";

    EXPECT_TRUE(kind.loadKeepsState(dir.Folder()));
    EXPECT_EQ(dir.Boxes(), std::vector<std::string>{kind.loadMessage});
    EXPECT_EQ(dir.Read(bad), c.bytes);
    EXPECT_EQ(dir.Read(kind.file), std::nullopt);

    // The next save writes a new file beside the kept one.
    ASSERT_TRUE(kind.save(dir.Folder()));
    EXPECT_EQ(dir.Read(bad), c.bytes);
    // A second bad file does not push out the first.
    dir.Write(kind.file, Join(c.bytes, {1, 2}));
    EXPECT_TRUE(kind.loadKeepsState(dir.Folder()));
    EXPECT_EQ(dir.Read(bad), c.bytes);
    EXPECT_EQ(dir.Read(bad2), Join(c.bytes, {1, 2}));
    EXPECT_EQ(dir.Files(), (std::vector<std::string>{bad2, bad}));
  }
}

}  // namespace
}  // namespace shiori::save::damaged_files_test