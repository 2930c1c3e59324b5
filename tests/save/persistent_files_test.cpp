// The three persistent files together: what a first start leaves behind.
#include <gtest/gtest.h>

#include "common/speaker_controls.h"
#include "save/global_file.h"
#include "save/read_marks_file.h"
#include "save/system_file.h"
#include "tests/save/save_test_support.h"

namespace shiori::save::persistent_files_test {
namespace {

using testkit::Bytes;
using testkit::SaveDir;

// ＭＳ ゴシック
const std::string kMsGothic =
    "\x82l\x82r \x83S\x83V\x83"
    "b\x83N";

// system.dat of a first start, written out from the file's table: the head,
// the font name from offset 44, the rest after its n units.
Bytes DefaultSystemImage() {
  Bytes image(1292, 0);
  auto put = [&image](size_t offset, int32_t v) {
    for (int i = 0; i < 4; ++i) image[offset + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  const int32_t head[] = {0, 1, 1, 1, 0, 63, 0, 45, 3, 1, 1};
  for (size_t i = 0; i < std::size(head); ++i) put(4 * i, head[i]);
  std::copy(kMsGothic.begin(), kMsGothic.end(), image.begin() + 44);
  const size_t n = 4;  // 13 bytes and the NUL
  const int32_t middle[] = {20, 1, 0, 0, 3, 0, 50, 1, 0, 0, 70, 0, 1};
  for (size_t i = 0; i < std::size(middle); ++i) put(44 + 4 * n + 4 * i, middle[i]);
  // The speakers' own volumes: 15, some groups quieter or louder.
  for (size_t i = 0; i < 128; ++i)
    put(96 + 4 * n + 4 * i, DefaultAttenuationOfSpeaker(static_cast<int>(i)));
  for (size_t i = 0; i < 128; ++i) put(608 + 4 * n + 4 * i, 1);
  return image;
}

TEST(PersistentFiles, FirstStartWritesTheThreeFilesWithTheirDefaults) {
  SaveDir dir;
  SaveFolder folder = dir.Folder();
  SystemSettings settings;
  settings.displayMode = 2;  // whatever was there is replaced by the defaults
  int textSize = 0;
  GlobalList globals{GlobalVariable::Int("kept", 1)};
  ReadMarks marks;
  marks.RecordReadPosition({"A", "B", "", 3});

  EXPECT_TRUE(LoadSystemSettings(folder, settings, textSize));
  EXPECT_TRUE(LoadGlobals(folder, globals));
  EXPECT_TRUE(LoadReadMarks(folder, marks));

  EXPECT_EQ(dir.Read("system.dat"), DefaultSystemImage());
  EXPECT_EQ(dir.Read("global.dat"), (Bytes{'R', 'F', 0, 0}));
  EXPECT_EQ(dir.Read("readal.dat"), Bytes{});
  EXPECT_EQ(dir.Files(), (std::vector<std::string>{"global.dat", "readal.dat", "system.dat"}));
  EXPECT_TRUE(dir.Boxes().empty());

  EXPECT_EQ(settings, SystemSettings{});
  EXPECT_EQ(settings.fontName, kMsGothic);
  EXPECT_EQ(textSize, 20);
  // Creating a file leaves what is in memory alone.
  EXPECT_EQ(globals.size(), 1u);
  EXPECT_EQ(marks.Marks().size(), 1u);

  // The next start reads exactly the created files back.
  SystemSettings again;
  again.textSpeed = 0;
  GlobalList noGlobals{GlobalVariable::Int("gone", 1)};
  EXPECT_TRUE(LoadSystemSettings(folder, again, textSize));
  EXPECT_TRUE(LoadGlobals(folder, noGlobals));
  EXPECT_TRUE(LoadReadMarks(folder, marks));
  EXPECT_EQ(again, SystemSettings{});
  EXPECT_TRUE(noGlobals.empty());
  EXPECT_TRUE(marks.Marks().empty());
}

}  // namespace
}  // namespace shiori::save::persistent_files_test