// Sound in whole headless runs: a small game with generated music, effects
// and voices as loose files and archive members, its mix kept by the
// headless audio device and measured.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/script/script_service.h"
#include "app/sound/sound_service_impl.h"
#include "app/startup.h"
#include "audio/attenuation.h"
#include "audio/lip_sync.h"
#include "audio/speaker_tables.h"
#include "gfx/decode_graphic.h"
#include "platform/text_encoding.h"
#include "res/arc_writer.h"
#include "script/script_node.h"
#include "tests/gfx/image_bytes.h"
#include "tests/scene/scene_pictures.h"
#include "tests/support/engine_driver.h"
#include "tests/support/test_sounds.h"

namespace shiori::sound_game_test {
namespace {

using audio::PcmFormat;
using shiori::testkit::EncodeOggTone;
using shiori::testkit::MakeWav;
using shiori::testkit::Rms;
using shiori::testkit::Tone;

constexpr PcmFormat kMusic{44100, 2};
constexpr PcmFormat kEffect{22050, 2};
constexpr PcmFormat kVoice{44100, 1};
constexpr double kAmplitude = 0.5;
// The RMS of a full-volume tone at kAmplitude.
const double kFullRms = kAmplitude * 32767 / std::sqrt(2.0);

struct SoundGame {
  testkit::EngineDriver e;
  CVomBase* vom = nullptr;

  // The script's body follows a first line that start-up passes over.
  explicit SoundGame(std::string_view body,
                     const std::function<void(SoundGame&)>& before = nullptr) {
    e.backend.audio().KeepCapture(true);
    if (before) before(*this);
    e.game.Script("START", body);
    EXPECT_TRUE(e.Start());
    vom = e.app.vom;
  }
  void Write(const std::string& relative, const std::vector<uint8_t>& bytes) {
    e.game.File(relative, bytes);
  }
  // The main loop's work for `ms` milliseconds of the virtual clock: the
  // posted end-of-sound messages, then one frame body per millisecond.
  static constexpr testkit::Pace kSoundFrames{.dispatch = false, .clockMs = 1};
  void Run(int ms) { e.Play(ms, kSoundFrames); }
  bool RunUntil(const std::function<bool()>& done, int limitMs = 20000) {
    return e.PlayUntil(done, limitMs, kSoundFrames);
  }
  const std::vector<int16_t>& Mix() { return e.Sound(); }
  // RMS of the left channel of the mix over [from, to) seconds of the run.
  double Level(double from, double to) {
    const std::vector<int16_t>& mix = Mix();
    std::vector<int16_t> left;
    for (size_t f = static_cast<size_t>(from * 44100);
         f < static_cast<size_t>(to * 44100) && f * 2 < mix.size(); ++f)
      left.push_back(mix[f * 2]);
    return Rms(left.data(), left.size());
  }
  double Decibels(double from, double to) { return 20 * std::log10(Level(from, to) / kFullRms); }
  bool Has(const char* variable) { return e.Has(variable); }
  std::string Text(const char* variable) { return e.Text(variable); }
  // The service's inside: its requests and the player behind them.
  audio::SoundRequests& Requests() {
    return static_cast<SoundServiceImpl&>(*vom->sound).Requests();
  }
  audio::StreamPlayer& Player() { return Requests().player(); }
  std::vector<std::string> Boxes() { return e.Boxes(); }
};

TEST(SoundGame, MusicPlaysAtTheLevelOfItsAttenuation) {
  SoundGame g("bgmon(\"theme\",0)\r\n", [](SoundGame& game) {
    game.Write("bgm/theme.ogg", EncodeOggTone(kMusic, 3, 440, kAmplitude));
  });
  g.vom->persistence->Settings().musicAttenuation = 50;
  g.Run(2000);
  EXPECT_NEAR(g.Decibels(0.5, 1.9), -12.5, 0.3);
  EXPECT_TRUE(g.Boxes().empty());
}

TEST(SoundGame, MusicFromTheArchiveLoopsAndTheVariableNamesIt) {
  SoundGame g("bgmon(\"theme\",0)\r\n", [](SoundGame& game) {
    // The music is the last member: its reads end at the end of the file.
    game.Write("BGM.AOS", BuildArchive({{"other.ogg", EncodeOggTone(kMusic, 0.5, 200, kAmplitude)},
                                     {"theme.ogg", EncodeOggTone(kMusic, 1.2, 440, kAmplitude)}}));
  });
  g.vom->persistence->Settings().musicAttenuation = 0;
  g.Run(4000);
  for (double t = 0.1; t < 3.9; t += 0.1) EXPECT_NEAR(g.Decibels(t, t + 0.1), 0, 0.5) << t;
  EXPECT_EQ(g.Text("bgm"), "theme");
  EXPECT_EQ(g.Player().Name(audio::kMusicChannel), "theme.ogg");
}

// bgmoff(0, 0) with the fade option on fades over 1,200 ms with the script
// waiting; while skipping it stops at once.
TEST(SoundGame, MusicOffFadesOutOrStopsAtOnceWhileSkipping) {
  for (const bool skipping : {false, true}) {
    SoundGame g("bgmon(\"theme\",0)\r\nwait(1000)\r\nbgmoff(0,0)\r\nvar%after\r\n",
                [](SoundGame& game) {
                  game.Write("bgm/theme.wav", MakeWav(kMusic, Tone(kMusic, 5, 440, kAmplitude)));
                });
    g.vom->persistence->Settings().musicAttenuation = 0;
    if (skipping) {
      ASSERT_TRUE(g.RunUntil([&] { return g.Player().Busy(audio::kMusicChannel); }));
      g.vom->Flags().skipState = kSkipButton;
      ASSERT_TRUE(g.RunUntil([&] { return g.Has("after"); }, 100));
      const double off = static_cast<double>(g.e.backend.audio().FramesMixed()) / 44100;
      g.Run(500);
      EXPECT_LT(g.Level(off, off + 0.5), 1.0);
      EXPECT_FALSE(g.Player().Busy(audio::kMusicChannel));
      continue;
    }
    ASSERT_TRUE(g.RunUntil([&] { return g.vom->Flags().waitState == kWaitSoundFade; }));
    EXPECT_EQ(g.Text("bgm"), "");
    const double off = static_cast<double>(g.e.backend.audio().FramesMixed()) / 44100;
    ASSERT_TRUE(g.RunUntil([&] { return g.Has("after"); }, 3000));
    const double end = static_cast<double>(g.e.backend.audio().FramesMixed()) / 44100;
    EXPECT_NEAR(end - off, 1.2, 0.1);
    // Falling all the way, quieter in each quarter of the fade.
    double previous = g.Level(off - 0.2, off);
    for (int q = 0; q < 4; ++q) {
      const double level = g.Level(off + 0.3 * q, off + 0.3 * (q + 1));
      EXPECT_LT(level, previous) << "quarter " << q;
      previous = level;
    }
    g.Run(300);
    EXPECT_LT(g.Level(end + 0.05, end + 0.3), 1.0);
    EXPECT_FALSE(g.Player().Busy(audio::kMusicChannel));
  }
}

// With ducking on, music plays at 100 - (100 - m) / 2 while a voice speaks.
TEST(SoundGame, AVoiceDucksTheMusicWhileItPlays) {
  SoundGame g("bgmon(\"theme\",0)\r\nwait(500)\r\ncvon(\"aa0001\")\r\n", [](SoundGame& game) {
    game.Write("bgm/theme.wav", MakeWav(kMusic, Tone(kMusic, 5, 440, kAmplitude)));
    // A silent voice: the mix is the music alone.
    game.Write("cv/aa0001.wav", MakeWav(kVoice, std::vector<int16_t>(30870, 0)));  // 0.7 s
  });
  g.vom->persistence->Settings().musicAttenuation = 40;
  g.vom->persistence->Settings().duckingOption = 1;
  g.Run(2500);
  EXPECT_NEAR(g.Decibels(0.1, 0.45), audio::LevelOfAttenuation(40) / 100.0, 0.2);
  EXPECT_NEAR(g.Decibels(0.6, 1.1), audio::LevelOfAttenuation(70) / 100.0, 0.2);
  // The voice's end is known once the half after it has played.
  EXPECT_NEAR(g.Decibels(1.6, 2.4), audio::LevelOfAttenuation(40) / 100.0, 0.2);
}

TEST(SoundGame, ALoopingEffectLoopsOnlyInTheFirstSlot) {
  for (const int slot : {0, 3}) {
    SoundGame g("seon(\"beep\",2," + std::to_string(slot) + ")\r\n", [](SoundGame& game) {
      game.Write("se/beep.wav", MakeWav(kEffect, Tone(kEffect, 0.4, 600, kAmplitude)));
    });
    g.vom->persistence->Settings().effectsAttenuation = 0;
    g.Run(3000);
    EXPECT_GT(g.Level(0.05, 0.35), kFullRms * 0.9);
    if (slot == 0) {
      EXPECT_GT(g.Level(2.0, 2.9), kFullRms * 0.9);
      EXPECT_TRUE(g.Player().Busy(audio::kFirstEffectChannel));
    } else {
      EXPECT_LT(g.Level(0.45, 2.9), 1.0);
      // Its end was reported and handled: the slot is free again.
      EXPECT_FALSE(g.Player().Busy(audio::kFirstEffectChannel + 3));
    }
  }
}

TEST(SoundGame, AnEffectInModeOneHoldsTheScriptUntilItEnds) {
  SoundGame g("seon(\"bell\",0,2)\r\nseon(\"gong\",1,5)\r\nvar%after\r\n", [](SoundGame& game) {
    game.Write("se/bell.wav", MakeWav(kEffect, Tone(kEffect, 3, 600, kAmplitude)));
    game.Write("se/gong.wav", MakeWav(kEffect, Tone(kEffect, 1.5, 300, kAmplitude)));
  });
  ASSERT_TRUE(g.RunUntil([&] { return g.Requests().currentEffect == "gong.wav"; }));
  const double start = static_cast<double>(g.e.backend.audio().FramesMixed()) / 44100;
  // Every other effect stopped; the gong plays in slot 0.
  EXPECT_FALSE(g.Player().Busy(audio::kFirstEffectChannel + 2));
  EXPECT_TRUE(g.Player().Busy(audio::kFirstEffectChannel));
  ASSERT_TRUE(g.RunUntil([&] { return g.Has("after"); }, 5000));
  const double held = static_cast<double>(g.e.backend.audio().FramesMixed()) / 44100 - start;
  // Its end is known once the half after it has started playing.
  EXPECT_GT(held, 1.5);
  EXPECT_LT(held, 2.2);
}

TEST(SoundGame, MusicAlreadyPlayingIsNotStartedAgainEvenInAnotherMode) {
  SoundGame g("bgmon(\"theme\",1)\r\nwait(1000)\r\nbgmon(\"theme\",0)\r\n", [](SoundGame& game) {
    game.Write("bgm/theme.wav", MakeWav(kMusic, Tone(kMusic, 2, 440, kAmplitude)));
  });
  g.vom->persistence->Settings().musicAttenuation = 0;
  g.Run(4000);
  // Played once from the start: over at 2 s, not at 3.
  EXPECT_GT(g.Level(1.5, 1.95), kFullRms * 0.9);
  EXPECT_LT(g.Level(2.05, 4.0), 1.0);
}

TEST(SoundGame, VoicesOfSwitchedOffSpeakersAreSkippedSilently) {
  SoundGame g("cvon(\"aa0001\")\r\nwait(1500)\r\ncvon(\"ga0001\")\r\n", [](SoundGame& game) {
    game.Write("cv/aa0001.wav", MakeWav(kVoice, Tone(kVoice, 1, 300, kAmplitude)));
    game.Write("cv/ga0001.wav", MakeWav(kVoice, Tone(kVoice, 1, 300, kAmplitude)));
  });
  g.vom->persistence->Settings().speakerOn[0] = 0;  // aa: the first speaker of the second table
  g.vom->persistence->Settings().voiceAttenuation = 0;
  g.vom->persistence->Settings().speakerAttenuation.fill(0);
  g.Run(3000);
  EXPECT_LT(g.Level(0.0, 1.45), 1.0);
  EXPECT_GT(g.Level(1.6, 2.4), kFullRms * 0.9);
  EXPECT_EQ(g.Requests().speaker, audio::kFirstTableASpeaker);
  EXPECT_TRUE(g.Boxes().empty());
}

TEST(SoundGame, WithoutASoundDeviceTheGameRunsSilently) {
  SoundGame g("bgmon(\"theme\",0)\r\nseon(\"gong\",1,0)\r\nvar%after\r\n", [](SoundGame& game) {
    game.e.backend.audio().SetUnavailable(true);
    game.Write("bgm/theme.wav", MakeWav(kMusic, Tone(kMusic, 1, 440, kAmplitude)));
  });
  ASSERT_TRUE(g.RunUntil([&] { return g.Has("after"); }, 500));
  EXPECT_EQ(g.Boxes(), std::vector<std::string>{"[警告] DirectSoundが使用できません。"});
  EXPECT_TRUE(g.Mix().empty());
}
// A face whose group 2 is a mouth moved by voices (sequence mode 2).
void LoadFace(GraphicRecord& r, const char* name) {
  using scene_testing::Bgra;
  using scene_testing::BlockRuns;
  const auto body = testkit::GroupedFrame(0, 0, 4, 4, 0, BlockRuns(4, 4, Bgra{0, 0, 255, 255}));
  const auto eye = testkit::GroupedFrame(0, 0, 2, 2, 1, BlockRuns(2, 2, Bgra{255, 0, 0, 255}));
  const auto mouth = testkit::GroupedFrame(2, 2, 2, 2, 2, BlockRuns(2, 2, Bgra{0, 255, 0, 255}));
  ASSERT_TRUE(DecodeGraphic(
      r, testkit::Animation(2, 4, 4, 3, {body, eye, mouth}, {{0, {0}}, {1, {0, 1}}, {2, {0, 2}}}),
      {}));
  std::snprintf(r.name.data(), r.name.size(), "%s", name);
}

// A voice named mwd... moves the mouths of the T1 sprites for its timing,
// and they rest again once it has ended.
TEST(SoundGame, AnMwdVoiceMovesTheMouthsOfT1SpritesUntilItEnds) {
  SoundGame g("wait(10)\r\ncvon(\"mwd001\")\r\n", [](SoundGame& game) {
    game.Write("cv/mwd001.wav", MakeWav(kVoice, Tone(kVoice, 0.5, 300, kAmplitude)));
    std::vector<uint8_t> cog(20, 0);
    for (uint32_t v : {100u, 250u, 300u, 420u, 0xFFFFFFFFu, 0xFFFFFFFFu})
      for (int b = 0; b < 4; ++b) cog.push_back(static_cast<uint8_t>(v >> (8 * b)));
    game.Write("cv/mwd001.cog", cog);
  });
  g.vom->scene->Sprites().Create(3);
  LoadFace(g.vom->scene->Sprites()[1], "T1a");
  LoadFace(g.vom->scene->Sprites()[2], "T12");  // a digit after T1: not a mouth of these voices
  ASSERT_TRUE(g.RunUntil([&] { return g.Player().Busy(audio::kVoiceChannel); }, 500));
  EXPECT_EQ(g.vom->scene->Sprites()[1].groupRecords[2].lipSync, 1);
  EXPECT_EQ(g.vom->scene->Sprites()[2].groupRecords[2].lipSync, 0);
  const VoiceTiming* timing = g.vom->sound->CurrentVoiceTiming();
  ASSERT_NE(timing, nullptr);
  EXPECT_EQ(timing->start, g.e.app.lipSync->voiceStart);
  EXPECT_EQ(timing->pairs[0], (std::array<int32_t, 2>{100, 250}));
  EXPECT_EQ(timing->pairs[1], (std::array<int32_t, 2>{300, 420}));
  EXPECT_EQ(timing->pairs[2], (std::array<int32_t, 2>{-1, -1}));
  ASSERT_TRUE(g.RunUntil([&] { return !g.Player().Busy(audio::kVoiceChannel); }, 3000));
  EXPECT_EQ(g.vom->scene->Sprites()[1].groupRecords[2].lipSync, 0);
  EXPECT_EQ(g.vom->sound->CurrentVoiceTiming(), nullptr);
}

// --audio-out: the mix as a WAV file, sample-aligned with the virtual clock,
// the same bytes on every run.
TEST(SoundGame, TheRecordedMixIsTheSameOnEveryRun) {
  std::vector<std::vector<char>> files;
  for (int run = 0; run < 2; ++run) {
    const std::string out = ::testing::TempDir() + "/shiori-mix-" + std::to_string(run) + ".wav";
    {
      SoundGame g("bgmon(\"theme\",0)\r\nwait(300)\r\nseon(\"beep\",0,4)\r\ncvon(\"ga01\")\r\n",
                  [&](SoundGame& game) {
                    game.e.backend.audio().RecordTo(out);
                    game.Write("bgm/theme.ogg", EncodeOggTone(kMusic, 1.5, 440, kAmplitude));
                    game.Write("se/beep.wav", MakeWav(kEffect, Tone(kEffect, 0.2, 900, kAmplitude)));
                    game.Write("cv/ga01.ogg", EncodeOggTone(kVoice, 0.6, 250, kAmplitude));
                  });
      g.Run(2500);
      g.e.backend.audio().Close();
    }
    std::ifstream in(out, std::ios::binary);
    files.emplace_back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(out);
  }
  // 2.5 s of the run, and the frames mixed before its first frame (start-up sleeps).
  ASSERT_GE(files[0].size(), 44u + 2500u * 441 / 10 * 4);
  EXPECT_EQ(std::string(files[0].data(), 4), "RIFF");
  const auto* samples = reinterpret_cast<const int16_t*>(files[0].data() + 44);
  EXPECT_GT(Rms(samples, (files[0].size() - 44) / 2), 1000);
  EXPECT_TRUE(files[0] == files[1]);
}

}  // namespace
}  // namespace shiori::sound_game_test