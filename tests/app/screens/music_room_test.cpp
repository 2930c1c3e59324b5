// The music room in whole headless runs: continuous play going from the
// last track to the first, the play-mode switches, a track turned looping
// by the repeat switch, music switched off in the settings, the arrows, and
// the game's music back, looping, when the room closes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/persistence/persistence_service.h"
#include "app/screens/screens_service_impl.h"
#include "app/sound/sound_service_impl.h"
#include "app/vom_base.h"
#include "audio/attenuation.h"
#include "input/key_manager.h"
#include "tests/app/screens/screen_input.h"
#include "tests/support/engine_driver.h"
#include "tests/support/golden_frame.h"
#include "tests/support/test_sounds.h"

namespace shiori::music_room_test {
namespace {

using scene_testing::Bgra;
using screen_input::AfterFadeIn;

// Every track and the theme are encoded in this 44.1 kHz stereo format.
constexpr audio::PcmFormat kMusic{44100, 2};

std::string Centre(int item) {
  const ButtonRect& r = CBGMMode::kItems[static_cast<size_t>(item)];
  return std::to_string(r.x + r.width / 2) + " " + std::to_string(r.y + r.height / 2);
}
std::string Click(int frame, int item) {
  return "at " + std::to_string(frame) + " move " + Centre(item) + "\nat " +
         std::to_string(frame + 2) + " click " + Centre(item) + "\n";
}

// Sixteen 0.3-second tones, bgm01 to bgm16, at 200 + 20 * t Hz (220 to 520), and a 20-second theme
// that the script starts before its wait.
struct MusicGame {
  testkit::EngineDriver e;
  MusicGame() {
    // Keeps the mixed output so Sound() can be measured after the room closes.
    e.backend.audio().KeepCapture(true);
    e.game.Picture("grp/bgmm_bk.bmp", 1280, 720, [](int x, int y) {
      return Bgra{static_cast<uint8_t>(x / 6), 90, static_cast<uint8_t>(y / 3), 255};
    });
    e.game.Picture("grp/bgmm_cp.abm", 816, 296, [](int x, int y) {
      return Bgra{static_cast<uint8_t>(60 + x / 5), static_cast<uint8_t>(y / 2), 200, 255};
    });
    e.game.Picture("grp/bgmm000.abm", 1256, 959, [](int x, int y) {
      return Bgra{200, static_cast<uint8_t>(y / 4), static_cast<uint8_t>(x / 5), 255};
    });
    for (int t = 1; t <= 16; ++t) {
      char name[32];
      std::snprintf(name, sizeof name, "bgm/bgm%02d.ogg", t);
      e.game.File(name, testkit::EncodeOggTone(kMusic, 0.3, 200 + 20 * t, 0.4));
    }
    e.game.File("bgm/theme.ogg", testkit::EncodeOggTone(kMusic, 20, 440, 0.4));
    e.game.Script("START", "bgmon(\"theme\",0)\r\nwait(100000)\r\n");
    EXPECT_TRUE(e.Start());
    e.app.options.frameLimit = 60000;
    // 100 frames let the theme start before a test checks Playing().
    e.Play(100);
    // With gliding off in both the settings and the key manager, the pointer jumps straight to an
    // arrow key's target, and the arrows test records each place once.
    e.vom().persistence->Settings().pointerGlide = 0;
    e.app.keyManager->glideEnabled = 0;
  }
  ScreensServiceImpl& screens() { return static_cast<ScreensServiceImpl&>(*e.vom().screens); }
  CBGMMode& room() { return screens().MusicRoom(); }
  audio::SoundRequests& requests() {
    return static_cast<SoundServiceImpl&>(*e.vom().sound).Requests();
  }
  // The file name the player has on the music channel.
  std::string Playing() { return requests().player().Name(audio::kMusicChannel); }
  // Advances the player each frame and calls `look` only while the room runs.
  void Watch(const std::function<void()>& look) {
    e.backend.window().SetFrameHook([this, look] {
      e.backend.player().NextFrame();
      if (room().m_bRunning) look();
    });
  }
  void Open(std::string_view input) {
    e.InputFromNow(AfterFadeIn(input));
    e.vom().screens->Launch(5, 0);
  }
};

TEST(MusicRoom, ContinuousPlayGoesFromTheLastTrackToTheFirst) {
  MusicGame g;
  std::vector<int> tracks;
  g.Watch([&] {
    const int t = g.room().CurrentTrack();
    if (tracks.empty() || tracks.back() != t) tracks.push_back(t);
  });
  // Continuous on, then bgm16 played; the room stays open long enough for the 0.3-second track to
  // end and the next to start.
  g.Open(Click(20, CBGMMode::kContinuous) + Click(60, CBGMMode::kFirstTrack + 15) +
         "at 2500 rclick 10 10\n");
  ASSERT_GE(tracks.size(), 3u);
  // tracks[0] is the room before any track; index 15 is bgm16.
  EXPECT_EQ(tracks[1], 15);
  EXPECT_EQ(tracks[2], 0) << "after bgm16, bgm01";
  EXPECT_TRUE(g.e.Boxes().empty()) << ::testing::PrintToString(g.e.Boxes());
}

TEST(MusicRoom, TheSwitchesAndARepeatedTrackLooping) {
  MusicGame g;
  std::vector<int> modes;
  int loopAfterRepeat = -1;
  int frame = 0;
  std::vector<uint8_t> playing;
  const CBuffer& d = *g.e.vom().Display().Display();
  g.Watch([&] {
    ++frame;
    // Track 1 playing (pressed), repeat lit, the pointer on repeat.
    if (frame == 200 + 300)
      playing.assign(d.pixels, d.pixels + static_cast<size_t>(d.pitch) * d.Height());
    const int m = g.room().PlayModeNow();
    if (modes.empty() || modes.back() != m) modes.push_back(m);
    // Frame 480 is past the repeat click at 250, as shifted by 200 for the fade-in.
    if (frame == 200 + 280) loopAfterRepeat = g.requests().musicLoop;
  });
  // Repeat twice (back to normal), repeat, continuous (continuous only);
  // then a track started in normal mode turned looping by repeat.
  g.Open(Click(20, CBGMMode::kRepeat) + Click(60, CBGMMode::kRepeat) +
         Click(100, CBGMMode::kRepeat) + Click(140, CBGMMode::kContinuous) +
         Click(180, CBGMMode::kContinuous) + Click(220, CBGMMode::kFirstTrack) +
         Click(250, CBGMMode::kRepeat) + "at 400 rclick 10 10\n");
  // Mode 0 is normal, 1 continuous and 2 repeat: repeat gives 2, again 0, again 2; continuous
  // gives 1, again 0; a track leaves it at 0; repeat gives 2.
  EXPECT_EQ(modes, (std::vector<int>{0, 2, 0, 2, 1, 0, 2}));
  EXPECT_EQ(loopAfterRepeat, 2) << "the track playing once now loops";
  ASSERT_FALSE(playing.empty());
  EXPECT_TRUE(testkit::MatchesGolden({playing.data(), 1280, 720, d.pitch},
                                     "app/golden/music_room_playing.png"));
}

TEST(MusicRoom, MusicSwitchedOffStopsTheRoomsTrack) {
  MusicGame g;
  int trackAfter = 0, modeAfter = -1;
  int frame = 0;
  g.Watch([&] {
    ++frame;
    // Music is switched off after track 3 has started in repeat mode, and the room is checked ten
    // frames later.
    if (frame == 200 + 120) g.e.vom().persistence->Settings().musicOn = 0;
    if (frame == 200 + 130) {
      trackAfter = g.room().CurrentTrack();
      modeAfter = g.room().PlayModeNow();
    }
  });
  g.Open(Click(20, CBGMMode::kRepeat) + Click(60, CBGMMode::kFirstTrack + 2) +
         "at 300 rclick 10 10\n");
  EXPECT_EQ(trackAfter, kNoItem);
  EXPECT_EQ(modeAfter, CBGMMode::kNormalPlay);
}

TEST(MusicRoom, TheArrowsAndTheGamesMusicBackWhenItCloses) {
  MusicGame g;
  ASSERT_EQ(g.Playing(), "theme.ogg");
  std::vector<platform::Point> pointer;
  CKeyManager& keys = *g.e.app.keyManager;
  g.Watch([&] {
    const platform::Point p = keys.CursorToVirtual();
    if (pointer.empty() || !(pointer.back() == p)) pointer.push_back(p);
  });
  g.Open("at 20 move " + Centre(CBGMMode::kFirstTrack + 2) +
         "\nat 40 key Right\nat 80 key Left\nat 120 key Up\nat 200 rclick 10 10\n");
  EXPECT_EQ(g.room().RememberedMusic(), "theme");
  auto at = [](int item) { return CBGMMode::kItems[static_cast<size_t>(item)].Centre(); };
  // From the third track's row, Right reaches item 14, Left returns to 6 and Up reaches 5.
  const std::vector<platform::Point> want = {at(6), at(14), at(6), at(5)};
  // (The right click that closes the room moves the pointer last.)
  ASSERT_GE(pointer.size(), want.size() + 1);
  // The four moves before the last place, which the closing right click makes.
  EXPECT_EQ(std::vector<platform::Point>(pointer.end() - 5, pointer.end() - 1), want);
  EXPECT_EQ(g.Playing(), "theme.ogg") << "the game's music again";
  // Heard again in the mix, at the level of its setting.
  const size_t from = g.e.Sound().size() / 2;
  g.e.Play(600);
  const std::vector<int16_t>& mix = g.e.Sound();
  std::vector<int16_t> left;
  // Skips 0.2 s (8820 frames) after that point and keeps only left samples.
  for (size_t f = from + 44100 / 5; f * 2 < mix.size(); ++f) left.push_back(mix[f * 2]);
  ASSERT_GT(left.size(), 4410u);
  // The gain the music setting gives, as a fraction of unity.
  const double gain = static_cast<double>(audio::GainOfLevel(audio::LevelOfAttenuation(
                          g.e.vom().persistence->Settings().musicAttenuation))) /
                      audio::kUnityGain;
  // A sine of amplitude 0.4 of full scale has an RMS of 0.4 * 32767 / √2, so the ratio to it
  // should be the setting's gain, within 0.05.
  EXPECT_NEAR(testkit::Rms(left.data(), left.size()) / (0.4 * 32767 / std::sqrt(2.0)), gain, 0.05);
  // The same loop value the repeat test expects, so the theme loops again.
  EXPECT_EQ(g.requests().musicLoop, 2);
  EXPECT_EQ(g.requests().player().Volume(audio::kMusicChannel),
            audio::LevelOfAttenuation(g.e.vom().persistence->Settings().musicAttenuation));
}

}  // namespace
}  // namespace shiori::music_room_test
