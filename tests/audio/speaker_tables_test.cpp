// A voice's speaker by the prefix of its file name, and the configuration
// controls and default volume that speaker has.
#include "audio/speaker_tables.h"

#include <gtest/gtest.h>

#include "common/speaker_controls.h"

namespace shiori::speaker_tables_test {
namespace {

TEST(SpeakerTables, AVoicesSpeakerControlsAndDefaultVolume) {
  struct Case {
    const char* voice;
    int speaker;
    bool tableA;
    int slider;
    int attenuation;
  };
  const Case cases[] = {
      {"GA0001.ogg", 32, true, 36, 12},  // table A first, any case
      {"hz0102", 63, true, 38, 12},     {"ia0003", 64, true, 40, 21},
      {"dy0001", 85, true, 54, 18},  // table A's last row, before table B's d*
      {"aa0001", 0, false, 42, 24},     {"vaa001", 3, false, 46, 15},
      {"dx0001", 27, false, 54, 18},    {"dz0001", 28, false, 52, 15},
      {"ma0001", 31, false, 50, 15},    {"zz0001", audio::kNoSpeaker, false, kNoSpeakerControl, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.voice);
    const audio::SpeakerMatch match = audio::FindSpeaker(c.voice);
    EXPECT_EQ(match.speaker, c.speaker);
    EXPECT_EQ(match.inTableA, c.tableA);
    EXPECT_EQ(SpeakerSliderItem(match.speaker), c.slider);
    EXPECT_EQ(SpeakerSwitchItem(match.speaker), c.slider ? c.slider + 1 : kNoSpeakerControl);
    EXPECT_EQ(DefaultAttenuationOfSpeaker(match.speaker), c.attenuation);
  }
}

// Every one of the ten slider and switch pairs has speakers.
TEST(SpeakerTables, EverySpeakerControlHasItsSpeakers) {
  for (int item = kFirstSpeakerSlider; item <= kLastSpeakerSlider; item += 2) {
    int speakers = 0;
    for (int s = 0; s < 86; ++s) speakers += SpeakerSliderItem(s) == item;
    EXPECT_GT(speakers, 0) << item;
  }
}

}  // namespace
}  // namespace shiori::speaker_tables_test
