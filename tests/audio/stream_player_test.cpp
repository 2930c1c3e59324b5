// The stream player on its own: sounds from generated WAV files, mixed by
// pulling the mix as the audio device would, with the workers settled
// before each pull (as the headless device does) so every run hears the same.
#include "audio/stream_player.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "audio/attenuation.h"
#include "tests/support/test_sounds.h"

namespace shiori::audio::stream_player_test {
namespace {

using shiori::testkit::MakeWav;
using shiori::testkit::Rms;
using shiori::testkit::Tone;

// Stands in for the player's host: it records reports, end notices and finished fades, keeps a
// clock the test moves by hand, and returns per-channel attenuation and a ducking switch the test
// sets before playing.
class FakeHost final : public IStreamHost {
 public:
  void Report(std::string_view text, std::string_view) override {
    // Reports and end notices may arrive from the player's workers while the test reads, so both
    // lists are filled under the mutex.
    std::lock_guard g(m);
    reports.emplace_back(text);
  }
  void PostEnded(int channel) override {
    std::lock_guard g(m);
    ended.push_back(channel);
  }
  uint32_t Now() override { return now; }
  // Sleeping moves the fake clock forward instead of blocking, so waits inside the player take no
  // real time and each run sees the same times.
  void Sleep(uint32_t ms) override { now += ms; }
  int AttenuationSetting(int channel) override { return attenuation[channel]; }
  bool FadeOption() override { return true; }
  bool DuckingOption() override { return ducking; }
  void FadeFinished(int channel) override { fadesFinished.push_back(channel); }

  std::mutex m;
  std::vector<std::string> reports;
  std::vector<int> ended;
  std::vector<int> fadesFinished;
  uint32_t now = 0;
  // Zero for every channel unless a test sets it, so sounds play at full volume by default.
  int attenuation[kChannelCount] = {};
  bool ducking = false;
};

struct PlayerBench {
  FakeHost host;
  // Declared after host, so host is built first and outlives the player that holds it.
  StreamPlayer player{host};
  std::filesystem::path dir;

  PlayerBench() {
    // The bench's own address makes the folder name differ from any other live bench's.
    dir = std::filesystem::path(::testing::TempDir()) /
          ("shiori-player-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
    std::filesystem::create_directories(dir);
    player.Start();
  }
  ~PlayerBench() {
    // The player is shut down before the folder goes, so no worker is left reading a deleted file.
    player.Shutdown();
    std::filesystem::remove_all(dir);
  }
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = (dir / name).string();
    // The temporary stream is closed at the end of this statement, so the file is complete on disk
    // before Play opens it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  int Play(int channel, const std::string& name, const std::vector<uint8_t>& wav,
           LoopRule loop = {}) {
    PlayRequest r;
    r.channel = channel;
    r.name = name;
    r.fsPath = Write(name, wav);
    r.loop = loop;
    // The tests read 1 as started, and 0 as refused or already playing.
    return player.Play(r);
  }
  // `seconds` of the mix, pulled in device-sized pieces.
  std::vector<int16_t> Pull(double seconds) {
    // Frames are counted at the device's 44,100 Hz and each frame holds a left and a right sample,
    // so 4.0 s is 176,400 frames and 352,800 samples.
    const size_t frames = static_cast<size_t>(seconds * 44100);
    std::vector<int16_t> out(frames * 2);
    for (size_t done = 0; done < frames;) {
      // Pieces are at most 1,024 frames; 4.0 s is 172 full pieces and a last one of 272.
      const size_t n = std::min<size_t>(1024, frames - done);
      player.Settle();
      player.Mix(out.data() + done * 2, n);
      done += n;
    }
    // A last settle delivers end notices from the final piece before the test inspects the host.
    player.Settle();
    return out;
  }
};

// RMS of the left channel over [from, to) seconds.
double LeftRms(const std::vector<int16_t>& mix, double from, double to) {
  std::vector<int16_t> left;
  for (size_t f = static_cast<size_t>(from * 44100); f < static_cast<size_t>(to * 44100); ++f)
    left.push_back(mix[f * 2]);
  return Rms(left.data(), left.size());
}

// Zero crossings per second of the left channel over [from, to).
double Crossings(const std::vector<int16_t>& mix, double from, double to) {
  int n = 0;
  const size_t a = static_cast<size_t>(from * 44100), b = static_cast<size_t>(to * 44100);
  for (size_t f = a + 1; f < b; ++f)
    if ((mix[(f - 1) * 2] < 0) != (mix[f * 2] < 0)) ++n;
  return n / (to - from);
}

TEST(StreamPlayer, OneShotShorterThanAHalfPlaysOnceAndReportsItsEndOnce) {
  PlayerBench b;
  const PcmFormat fx = ChannelFormat(kFirstEffectChannel);
  ASSERT_EQ(b.Play(kFirstEffectChannel + 3, "click.wav", MakeWav(fx, Tone(fx, 0.3, 440, 0.5))), 1);
  const std::vector<int16_t> mix = b.Pull(4.0);
  // The windows keep clear of the 0.3 s end, so the edge of the sound cannot sway either bound.
  EXPECT_GT(LeftRms(mix, 0.0, 0.28), 5000);
  EXPECT_LT(LeftRms(mix, 0.32, 4.0), 1.0);
  EXPECT_EQ(b.host.ended, std::vector<int>{kFirstEffectChannel + 3});
  EXPECT_TRUE(b.player.EndNotified(kFirstEffectChannel + 3));
  // An ended one-shot still holds its channel; only StopChannel frees it.
  EXPECT_TRUE(b.player.Busy(kFirstEffectChannel + 3));  // ended, silent until stopped
  b.player.StopChannel(kFirstEffectChannel + 3);
  EXPECT_FALSE(b.player.Busy(kFirstEffectChannel + 3));
}

TEST(StreamPlayer, LongSoundsPlayWholeAcrossManyRefillsThenEnd) {
  PlayerBench b;
  const PcmFormat fx = ChannelFormat(kAmbienceChannel);
  ASSERT_EQ(b.Play(kAmbienceChannel, "rain.wav", MakeWav(fx, Tone(fx, 3.5, 300, 0.5))), 1);
  const std::vector<int16_t> mix = b.Pull(6.0);
  // Every 0.1 s slice up to 3.4 s must be loud, so a refill that came late or was skipped would
  // show as a quiet slice.
  for (double t = 0; t < 3.4; t += 0.1)
    EXPECT_GT(LeftRms(mix, t, t + 0.1), 5000) << "at " << t << " s";
  EXPECT_LT(LeftRms(mix, 3.55, 6.0), 1.0);
  // 22,050 Hz played at the device's 44,100 keeps its pitch.
  EXPECT_NEAR(Crossings(mix, 0.5, 3.0), 600, 6);
  EXPECT_EQ(b.host.ended.size(), 1u);
}

TEST(StreamPlayer, LoopingMusicNeverPlaysPastItsLoopEndAndResumesAtItsStart) {
  PlayerBench b;
  // Music at full volume reaches the mix unchanged: each sample says which
  // frame of the file it came from.
  const PcmFormat music = ChannelFormat(kMusicChannel);
  std::vector<int16_t> ramp;
  for (int f = 0; f < 44100 * 3; ++f) {
    // Values wrap at 30,000 to stay inside int16 range, and the loop end is 30,000, so each mixed
    // sample equals the file frame it came from.
    ramp.push_back(static_cast<int16_t>(f % 30000));
    ramp.push_back(static_cast<int16_t>(f % 30000));
  }
  ASSERT_EQ(b.Play(kMusicChannel, "bgm01.wav", MakeWav(music, ramp), {true, 1000, 30000}), 1);
  const std::vector<int16_t> mix = b.Pull(5.0);
  int expected = 0;
  for (size_t f = 0; f < mix.size() / 2; ++f) {
    ASSERT_EQ(mix[f * 2], expected) << "frame " << f;
    // After frame 29,999 the next expected frame is the loop start, 1,000: the loop end itself is
    // never played.
    expected = expected + 1 == 30000 ? 1000 : expected + 1;
  }
  EXPECT_TRUE(b.host.ended.empty());
}

TEST(StreamPlayer, LoopingWithoutLoopPointsStartsOverWithoutAGap) {
  PlayerBench b;
  const PcmFormat fx = ChannelFormat(kFirstEffectChannel);
  ASSERT_EQ(b.Play(kFirstEffectChannel, "engine.wav", MakeWav(fx, Tone(fx, 0.25, 500, 0.5)),
                   {true, -1, -1}),
            1);
  const std::vector<int16_t> mix = b.Pull(5.0);
  for (double t = 0; t < 4.9; t += 0.05)
    ASSERT_GT(LeftRms(mix, t, t + 0.05), 5000) << "at " << t << " s";
  EXPECT_TRUE(b.host.ended.empty());
}

TEST(StreamPlayer, AttenuationFollowsTheDecibelScale) {
  struct Case {
    int a;
    double db;
  };
  for (const Case c : {Case{0, 0.0}, Case{30, -4.5}, Case{50, -12.5}, Case{99, -49.0}}) {
    PlayerBench b;
    b.host.attenuation[kMusicChannel] = c.a;
    const PcmFormat music = ChannelFormat(kMusicChannel);
    ASSERT_EQ(b.Play(kMusicChannel, "tone.wav", MakeWav(music, Tone(music, 2, 1000, 0.5))), 1);
    const std::vector<int16_t> mix = b.Pull(1.5);
    // The RMS of a sine of amplitude 0.5 at full scale; the measured level against it, in
    // decibels, must match the case, for example -4.5 dB at attenuation 30.
    const double full = 0.5 * 32767 / std::sqrt(2.0);
    EXPECT_NEAR(20 * std::log10(LeftRms(mix, 0.1, 1.4) / full), c.db, 0.1) << "a = " << c.a;
  }
  EXPECT_EQ(LevelOfAttenuation(100), kSilentLevel);
  EXPECT_EQ(GainOfLevel(LevelOfAttenuation(100)), 0);
}

TEST(StreamPlayer, TheSameSoundAskedForAgainGoesOnAndAnotherReplacesIt) {
  PlayerBench b;
  const PcmFormat music = ChannelFormat(kMusicChannel);
  const auto wav = MakeWav(music, Tone(music, 3, 1000, 0.5));
  ASSERT_EQ(b.Play(kMusicChannel, "theme.wav", wav), 1);
  b.Pull(1.2);
  EXPECT_EQ(b.Play(kMusicChannel, "theme.wav", wav), 0);
  const std::vector<int16_t> mix = b.Pull(2.5);
  // The second pull covers 1.2 to 3.7 s, so 1.85 to 2.5 s in it is 3.05 to 3.7 s overall; a
  // restart at 1.2 s would still be sounding until 4.2 s.
  EXPECT_LT(LeftRms(mix, 1.85, 2.5), 1.0);  // ended at 3 s, not restarted at 1.2 s
  ASSERT_EQ(b.Play(kMusicChannel, "other.wav", MakeWav(music, Tone(music, 1, 200, 0.5))), 1);
  EXPECT_EQ(b.player.Name(kMusicChannel), "other.wav");
  EXPECT_GT(LeftRms(b.Pull(0.5), 0.05, 0.45), 5000);
}

TEST(StreamPlayer, StoppingSilencesAtOnceAndFreesTheChannel) {
  PlayerBench b;
  const PcmFormat fx = ChannelFormat(kFirstEffectChannel);
  ASSERT_EQ(b.Play(kFirstEffectChannel + 1, "a.wav", MakeWav(fx, Tone(fx, 5, 440, 0.5))), 1);
  b.Pull(0.5);
  // A stopped sound does not count as ended, so the host gets no end notice for it.
  EXPECT_EQ(b.player.StopChannel(kFirstEffectChannel + 1), 1);
  EXPECT_FALSE(b.player.Busy(kFirstEffectChannel + 1));
  EXPECT_LT(LeftRms(b.Pull(1.0), 0, 1.0), 1.0);
  EXPECT_TRUE(b.host.ended.empty());
}

TEST(StreamPlayer, TheSumIsClippedNotWrapped) {
  PlayerBench b;
  const PcmFormat fx = ChannelFormat(kFirstEffectChannel);
  // One second of stereo at 30,000; three of them sum to 90,000, which must clip to 32,767 rather
  // than wrap negative.
  std::vector<int16_t> loud(static_cast<size_t>(fx.rate) * 2, 30000);
  for (int slot = 0; slot < 3; ++slot)
    ASSERT_EQ(b.Play(kFirstEffectChannel + slot, "loud" + std::to_string(slot) + ".wav",
                     MakeWav(fx, loud)),
              1);
  const std::vector<int16_t> mix = b.Pull(0.5);
  // Samples 100 to 199 cover both channels of the first 50 frames.
  for (size_t i = 100; i < 200; ++i) EXPECT_EQ(mix[i], 32767);
}

TEST(StreamPlayer, ASourceInAnotherFormatIsConvertedToItsChannel) {
  PlayerBench b;
  // A 44,100 Hz mono file on a 22,050 Hz stereo effect channel.
  const PcmFormat mono{44100, 1};
  ASSERT_EQ(b.Play(kFirstEffectChannel, "mono.wav", MakeWav(mono, Tone(mono, 1.0, 700, 0.5))), 1);
  const std::vector<int16_t> mix = b.Pull(2.0);
  // A 700 Hz tone must still give about 1,400 crossings a second after conversion, so its pitch is
  // kept.
  EXPECT_NEAR(Crossings(mix, 0.1, 0.9), 1400, 14);
  EXPECT_GT(LeftRms(mix, 0.1, 0.95), 5000);
  EXPECT_LT(LeftRms(mix, 1.05, 2.0), 1.0);
}

TEST(StreamPlayer, NamesThatCannotBePlayedAreReported) {
  PlayerBench b;
  struct Case {
    const char* name;
    bool reported;
  };
  for (const Case c : {Case{"noextension", true}, Case{"picture.bmp", true},
                       Case{"missing.wav", false}, Case{"missing.ogg", false}}) {
    // One bench is reused for every case, so the reports are cleared before each.
    b.host.reports.clear();
    PlayRequest r;
    r.channel = kMusicChannel;
    r.name = c.name;
    r.fsPath = (b.dir / c.name).string();
    EXPECT_EQ(b.player.Play(r), 0) << c.name;
    // Names with no extension or an unplayable extension are reported; a missing WAV or OGG file
    // is refused without a report.
    EXPECT_EQ(b.host.reports.size(), c.reported ? 1u : 0u) << c.name;
    EXPECT_FALSE(b.player.Busy(kMusicChannel));
  }
}

TEST(StreamPlayer, FadesAddTheirAmountOverTheirTimeThenHandTheEndOver) {
  PlayerBench b;
  b.host.attenuation[kMusicChannel] = 20;
  const PcmFormat music = ChannelFormat(kMusicChannel);
  ASSERT_EQ(b.Play(kMusicChannel, "t.wav", MakeWav(music, Tone(music, 5, 1000, 0.5))), 1);
  b.player.StartFade(kMusicChannel, 1000, 80);
  // The clock is moved directly and Tick reads it through Now, so the fade is checked at exactly
  // half and then all of its 1,000 ms.
  b.host.now += 500;
  b.player.Tick();
  // Halfway, half of the 80 is added to the setting of 20: 20 + 40 = 60.
  EXPECT_EQ(b.player.Volume(kMusicChannel), LevelOfAttenuation(60));
  EXPECT_TRUE(b.host.fadesFinished.empty());
  b.host.now += 500;
  b.player.Tick();
  EXPECT_EQ(b.host.fadesFinished, std::vector<int>{kMusicChannel});
  EXPECT_FALSE(b.player.Fading(kMusicChannel));
}

TEST(StreamPlayer, AVoiceDucksMusicAndAmbienceAndTheyComeBackAfter) {
  PlayerBench b;
  b.host.ducking = true;
  b.host.attenuation[kMusicChannel] = 40;
  b.host.attenuation[kAmbienceChannel] = 10;
  const PcmFormat voice = ChannelFormat(kVoiceChannel);
  ASSERT_EQ(b.Play(kVoiceChannel, "aa0001.wav", MakeWav(voice, Tone(voice, 1, 300, 0.3))), 1);
  b.player.Tick();
  // While the voice plays, music goes from 40 to 70 and ambience from 10 to 55, even though
  // neither channel is playing anything.
  EXPECT_EQ(b.player.Volume(kMusicChannel), LevelOfAttenuation(70));
  EXPECT_EQ(b.player.Volume(kAmbienceChannel), LevelOfAttenuation(55));
  b.player.StopChannel(kVoiceChannel);
  b.player.Tick();
  // Once the voice is stopped, the next Tick puts both channels back to their own settings.
  EXPECT_EQ(b.player.Volume(kMusicChannel), LevelOfAttenuation(40));
  EXPECT_EQ(b.player.Volume(kAmbienceChannel), LevelOfAttenuation(10));
}

}  // namespace
}  // namespace shiori::audio::stream_player_test
