// The demo's sound generator: repeatable output, seamless loops, lengths, and
// lip-sync timing that follows the voice.
#include <gtest/gtest.h>

#include <cstdio>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "audio/sound_source.h"
#include "tools/sound_gen/lip_sync.h"
#include "tools/sound_gen/ogg_writer.h"
#include "tools/sound_gen/pieces.h"
#include "tools/sound_gen/voice.h"

namespace shiori::soundgen::sound_gen_test {
namespace {

const Sound& CachedMusic() {
  static const Sound music = Music();
  return music;
}

const Sound& CachedAmbience() {
  static const Sound ambience = Ambience();
  return ambience;
}

// One channel's sample at `frame`.
float At(const Sound& s, size_t frame, int channel) {
  return s.samples[frame * size_t(s.channels) + size_t(channel)];
}

// RMS of all channels over frames [from, to).
double Rms(const Sound& s, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from * size_t(s.channels); i < to * size_t(s.channels); ++i)
    sum += double(s.samples[i]) * s.samples[i];
  return std::sqrt(sum / double((to - from) * size_t(s.channels)));
}

// The engine's reading of a .cog file: intervals from byte 20, at most 16,
// ended by (-1, -1); the mouth rests strictly inside an interval and after
// the end of the last.
bool MouthRestsAt(const std::vector<uint8_t>& cog, int64_t ms) {
  int64_t lastEnd = -1;
  for (size_t i = 0; i < 16 && 20 + i * 8 + 8 <= cog.size(); ++i) {
    int32_t v[2];
    for (int k = 0; k < 2; ++k) {
      uint32_t u = 0;
      for (int b = 0; b < 4; ++b) u |= uint32_t{cog[20 + i * 8 + size_t(k) * 4 + size_t(b)]} << (8 * b);
      v[k] = static_cast<int32_t>(u);
    }
    if (v[0] == -1 && v[1] == -1) break;
    if (v[0] < ms && ms < v[1]) return true;
    lastEnd = v[1];
  }
  return ms > lastEnd;
}

std::vector<uint8_t> VoiceCog(const Sound& voice) {
  return CogFile(MouthRests(voice), static_cast<uint32_t>(voice.Frames() * 1000 / kRate));
}

TEST(SoundGenTest, SameArgumentsGiveSameBytes) {
  const std::vector<std::function<std::vector<uint8_t>()>> makers{
      [] { return EncodeOgg(Ambience(), 7); },
      [] { return EncodeOgg(*Effect("door"), 7); },
      [] { return EncodeOgg(Voice(1, 42), 7); },
      [] { return VoiceCog(Voice(2, 9)); },
  };
  for (size_t i = 0; i < makers.size(); ++i) {
    const std::vector<uint8_t> first = makers[i]();
    EXPECT_FALSE(first.empty()) << i;
    EXPECT_EQ(first, makers[i]()) << i;
  }
  EXPECT_NE(Voice(1, 42).samples, Voice(1, 43).samples);
}

// Across the loop point the wave moves no more than it does from one sample
// to the next around it (a cut-off note or a filter restarting would).
TEST(SoundGenTest, LoopsJoinWithoutAStep) {
  const std::vector<std::pair<const char*, const Sound*>> loops{
      {"music", &CachedMusic()}, {"ambience", &CachedAmbience()}};
  for (const auto& [name, sound] : loops) {
    const size_t last = sound->Frames() - 1;
    for (int c = 0; c < sound->channels; ++c) {
      float around = 0;
      for (size_t k = 1; k <= 16; ++k) {
        around = std::max(around, std::fabs(At(*sound, last - k + 1, c) - At(*sound, last - k, c)));
        around = std::max(around, std::fabs(At(*sound, k, c) - At(*sound, k - 1, c)));
      }
      EXPECT_LE(std::fabs(At(*sound, 0, c) - At(*sound, last, c)), 1.5f * around)
          << name << " channel " << c;
    }
  }
}

// Lengths and formats as the generator promises them, and the encoded file
// decodes through the engine's own reader to the same frames.
TEST(SoundGenTest, LengthsAndEncodedFormat) {
  struct Case {
    std::string name;
    Sound sound;
    double minSeconds, maxSeconds;
  };
  std::vector<Case> cases{{"music", CachedMusic(), 20, 40}, {"ambience", CachedAmbience(), 10, 20}};
  for (std::string_view effect : EffectNames())
    cases.push_back({std::string(effect), *Effect(effect), 0.1, 2});
  for (int speaker = 0; speaker < kSpeakers; ++speaker)
    for (uint64_t seed : {0, 1, 77})
      cases.push_back({"voice " + std::to_string(speaker), Voice(speaker, seed), 1, 3});
  EXPECT_FALSE(Effect("thunder"));

  const std::string path = ::testing::TempDir() + "/shiori-sound-gen-test.ogg";
  for (const Case& c : cases) {
    EXPECT_GE(c.sound.Seconds(), c.minSeconds) << c.name;
    EXPECT_LE(c.sound.Seconds(), c.maxSeconds) << c.name;
    if (c.name == "music" || c.name == "ambience") continue;  // long to decode; same writer
    const std::vector<uint8_t> bytes = EncodeOgg(c.sound, 1);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    auto source = audio::OpenOggFile(path, [](std::string_view, std::string_view) {});
    ASSERT_TRUE(source) << c.name;
    EXPECT_EQ(source->Format(), (audio::PcmFormat{kRate, c.sound.channels})) << c.name;
    std::vector<uint8_t> pcm(1 << 16);
    size_t bytesRead = 0;
    while (size_t n = source->Read(pcm.data(), pcm.size())) bytesRead += n;
    EXPECT_EQ(bytesRead / size_t(source->Format().BlockBytes()), c.sound.Frames()) << c.name;
  }
  std::remove(path.c_str());
}

// Loud stretches move the mouth, silence keeps it shut, and after the voice
// it stays shut.
TEST(SoundGenTest, LipSyncFollowsLoudness) {
  for (int speaker = 0; speaker < kSpeakers; ++speaker) {
    for (uint64_t seed : {1, 2, 3, 4, 5}) {
      const Sound voice = Voice(speaker, seed);
      const std::vector<uint8_t> cog = VoiceCog(voice);
      const size_t step = kRate / 100;
      double loudest = 0;
      for (size_t at = step; at + step <= voice.Frames(); at += step)
        loudest = std::max(loudest, Rms(voice, at - step, at + step));
      int loud = 0, quiet = 0;
      for (size_t at = step; at + step <= voice.Frames(); at += step) {
        const double rms = Rms(voice, at - step, at + step);
        const int64_t ms = int64_t(at * 1000 / kRate);
        if (rms > 0.3 * loudest) {
          ++loud;
          EXPECT_FALSE(MouthRestsAt(cog, ms)) << speaker << "/" << seed << " at " << ms << " ms";
        } else if (rms < 0.01 * loudest) {
          ++quiet;
          EXPECT_TRUE(MouthRestsAt(cog, ms)) << speaker << "/" << seed << " at " << ms << " ms";
        }
      }
      EXPECT_GT(loud, 20) << speaker << "/" << seed;
      EXPECT_GT(quiet, 5) << speaker << "/" << seed;
      EXPECT_TRUE(MouthRestsAt(cog, int64_t(voice.Seconds() * 1000) + 50));
    }
  }
}

// The fundamental of the loudest 60 ms, from the autocorrelation peak
// between 60 and 500 Hz.
double PitchHz(const Sound& voice) {
  const size_t window = kRate * 6 / 100;
  size_t best = 0;
  double bestRms = 0;
  for (size_t at = 0; at + window <= voice.Frames(); at += window / 4) {
    const double rms = Rms(voice, at, at + window);
    if (rms > bestRms) bestRms = rms, best = at;
  }
  size_t bestLag = 0;
  double bestCorr = -1;
  for (size_t lag = kRate / 500; lag <= kRate / 60; ++lag) {
    double corr = 0, energy = 0;
    for (size_t i = best; i + lag < best + window; ++i) {
      corr += double(voice.samples[i]) * voice.samples[i + lag];
      energy += double(voice.samples[i + lag]) * voice.samples[i + lag];
    }
    corr /= std::sqrt(energy) + 1e-9;
    if (corr > bestCorr) bestCorr = corr, bestLag = lag;
  }
  return double(kRate) / double(bestLag);
}

TEST(SoundGenTest, SpeakersDifferInPitch) {
  for (uint64_t seed : {3, 8}) {
    const double high = PitchHz(Voice(0, seed)), middle = PitchHz(Voice(1, seed)),
                 low = PitchHz(Voice(2, seed));
    EXPECT_GT(high, middle * 1.2) << seed;
    EXPECT_GT(middle, low * 1.2) << seed;
  }
}

}  // namespace
}  // namespace shiori::soundgen::sound_gen_test