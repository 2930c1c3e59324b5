/*
 * Tests system.dat, a fixed 1292-byte file whose font name starts at offset 44 and takes
 * floor((length + 4) / 4) NUL-padded units, so every later field moves with the name's length. It
 * also checks a round trip of every setting. Font names that cannot be stored are refused; the old
 * file is kept and one message box is shown for each refusal.
 */
#include "save/system_file.h"

#include <gtest/gtest.h>

#include "tests/save/save_test_support.h"

namespace shiori::save::system_file_test {
namespace {

using testkit::Bytes;
using testkit::SaveDir;
using testkit::UnitAt;

TEST(SystemFile, FontNameLengthMovesEveryLaterField) {
  // The name takes floor((length + 4) / 4) units: names of 12 to 15 bytes
  // fit the default's four units, a 16-byte name needs a fifth.
  struct Case {
    size_t length;
    size_t fontSizeOffset;
  };
  // Worked offsets: names of 0 or 3 bytes take one unit, putting the font size at 48. Four bytes
  // take two units (52). Fifteen bytes take floor(19 / 4) = 4 units (60). Thirty-one bytes take 8
  // units (76).
  const Case cases[] = {{0, 48}, {3, 48}, {4, 52}, {12, 60}, {15, 60}, {16, 64}, {31, 76}};
  for (const Case& c : cases) {
    SCOPED_TRACE("name of " + std::to_string(c.length) + " bytes");
    SaveDir dir;
    SystemSettings s;
    s.fontName = std::string(c.length, 'F');
    s.fontSize = 33;
    s.contentVariant = 7;
    s.speakerAttenuation[0] = 91;
    s.speakerOn[127] = 5;
    ASSERT_TRUE(SaveSystemSettings(dir.Folder(), s));
    Bytes file = *dir.Read("system.dat");
    ASSERT_EQ(file.size(), 1292u);
    EXPECT_EQ(std::string(file.begin() + 44, file.begin() + 44 + c.length), s.fontName);
    // The bytes between the name and the font size must all be zero padding.
    for (size_t i = 44 + c.length; i < c.fontSizeOffset; ++i) EXPECT_EQ(file[i], 0) << i;
    EXPECT_EQ(UnitAt(file, c.fontSizeOffset), 33);
    EXPECT_EQ(UnitAt(file, c.fontSizeOffset + 48), 7);         // contentVariant
    EXPECT_EQ(UnitAt(file, c.fontSizeOffset + 52), 91);        // first speaker attenuation
    // Attenuations take 128 units from font size + 52, so the switches start at + 564, and the
    // 128th switch sits 127 × 4 = 508 bytes further on.
    EXPECT_EQ(UnitAt(file, c.fontSizeOffset + 564 + 508), 5);  // last speaker switch
    // Whatever the name's length, the file stays 1292 bytes, with the rest zero.
    for (size_t i = c.fontSizeOffset + 1076; i < 1292; ++i) EXPECT_EQ(file[i], 0) << i;

    SystemSettings back;
    int textSize = 0;
    ASSERT_TRUE(LoadSystemSettings(dir.Folder(), back, textSize));
    EXPECT_EQ(back, s);
    // LoadSystemSettings also hands the font size back through textSize.
    EXPECT_EQ(textSize, 33);
  }
}

TEST(SystemFile, EveryFieldRoundTrips) {
  SystemSettings s;
  s.displayMode = 2;
  s.musicOn = 0;
  s.voiceOn = 0;
  s.effectsOn = 0;
  s.noScreenEffects = 1;
  s.musicAttenuation = 100;
  s.voiceAttenuation = 17;
  s.effectsAttenuation = 0;
  s.textSpeed = 0;
  s.antiAliasedText = 0;
  s.skipReadOnly = 0;
  s.fontName = "\x82l\x82r \x96\xBE\x92\xA9";  // ＭＳ 明朝
  s.fontSize = 24;
  s.fadeOption = 0;
  s.duckingOption = 1;
  s.stopVoiceOnAdvance = 1;
  s.voiceFilter = 2;
  s.autoMode = 1;
  s.autoPerCharMs = 200;
  s.autoBaseSeconds = 4;
  s.autoMinSeconds = 2;
  s.autoNoWait = -1;
  s.windowOpacity = 100;
  s.pointerGlide = 1;
  s.contentVariant = 0;
  for (int i = 0; i < kSpeakerCount; ++i) {
    s.speakerAttenuation[i] = i * 3 - 100;
    // Each speaker gets its own value, with zero every third speaker, so a shifted or swapped
    // entry would fail the comparison.
    s.speakerOn[i] = i % 3 == 0 ? 0 : INT32_MIN + i;
  }
  SaveDir dir;
  ASSERT_TRUE(SaveSystemSettings(dir.Folder(), s));
  SystemSettings back;
  int textSize = 0;
  ASSERT_TRUE(LoadSystemSettings(dir.Folder(), back, textSize));
  EXPECT_EQ(back, s);
  EXPECT_EQ(textSize, 24);
  // Positions that no other field shares: a swapped pair would still round-trip.
  Bytes file = *dir.Read("system.dat");
  EXPECT_EQ(UnitAt(file, 24), 17);
  EXPECT_EQ(UnitAt(file, 76 + 12), 2);  // autoMinSeconds after a 9-byte name (3 units)
  EXPECT_EQ(UnitAt(file, 88 + 12), 1);  // pointerGlide
  EXPECT_TRUE(dir.Boxes().empty());
}

TEST(SystemFile, UnstorableFontNameIsRefusedAndTheFileKept) {
  SaveDir dir;
  ASSERT_TRUE(SaveSystemSettings(dir.Folder(), SystemSettings{}));
  const Bytes before = *dir.Read("system.dat");
  // A 32-byte name would need 9 units, one more than the longest accepted name (31 bytes) takes. A
  // NUL inside a name is refused as well.
  for (std::string name : {std::string(32, 'x'), std::string("a\0b", 3)}) {
    SystemSettings s;
    s.fontName = name;
    EXPECT_FALSE(SaveSystemSettings(dir.Folder(), s));
    EXPECT_EQ(dir.Read("system.dat"), before);
  }
  EXPECT_EQ(dir.Boxes(),
            std::vector<std::string>(2, "[確認] システム情報のセーブに失敗しました。"));
  // A refused save leaves no other file behind in the folder.
  EXPECT_EQ(dir.Files(), std::vector<std::string>{"system.dat"});
}

}  // namespace
}  // namespace shiori::save::system_file_test
