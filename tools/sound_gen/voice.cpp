#include "tools/sound_gen/voice.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace shiori::soundgen {
namespace {

struct SpeakerStyle {
  double pitchHz;
  double formantScale;  // shorter or longer vocal tract
  double openQuotient;  // larger: a softer, darker pulse
  double breath;        // aspiration noise beside the pulses
  double brightnessHz;  // low pass after the formants
};

constexpr std::array<SpeakerStyle, kSpeakers> kStyles{{
    {245, 1.17, 0.50, 0.025, 6500},
    {175, 1.00, 0.60, 0.040, 4500},
    {112, 0.87, 0.70, 0.060, 3000},
}};

struct Vowel {
  std::array<double, 3> formants;
};

constexpr std::array<Vowel, 5> kVowels{{
    {{730, 1090, 2440}},  // a
    {{300, 2200, 2950}},  // i
    {{330, 900, 2250}},   // u
    {{500, 1800, 2500}},  // e
    {{560, 850, 2400}},   // o
}};
constexpr std::array<double, 3> kBandwidths{90, 110, 160};
constexpr std::array<double, 3> kFormantGains{1.0, 0.55, 0.28};

// What happens at one moment: loudness, pitch and vowel, read per sample.
struct Syllable {
  size_t start, length;
  double pitch;  // relative to the speaker
  int vowel;
  bool hiss;     // starts with a breathy consonant
  bool wordStart, wordEnd;
};

// The differentiated glottal pulse at phase `p` (0 .. 1): an opening rise,
// a quicker closing fall and a closed rest.
double GlottalFlow(double p, double open) {
  const double rise = 0.66 * open;
  if (p < rise) return 0.5 - 0.5 * std::cos(kPi * p / rise);
  if (p < open) return std::cos(0.5 * kPi * (p - rise) / (open - rise));
  return 0;
}

}  // namespace

Sound Voice(int speaker, uint64_t seed) {
  const SpeakerStyle& style = kStyles[size_t(speaker)];
  Rng rng(seed * 0x9E37 + uint64_t(speaker) * 0x51ED + 0xC0FFEE);
  const double seconds = rng.Between(1.2, 2.7);
  const size_t frames = static_cast<size_t>(seconds * kRate);

  // The words: syllables of 120-200 ms, silences between words.
  std::vector<Syllable> syllables;
  const size_t lead = static_cast<size_t>(rng.Between(0.04, 0.09) * kRate);
  const size_t tail = static_cast<size_t>(0.12 * kRate);
  const size_t longest = static_cast<size_t>(0.2 * kRate);
  for (size_t at = lead; at + tail + longest < frames;) {
    const int wanted = 1 + rng.Below(4);
    const size_t wordFirst = syllables.size();
    for (int s = 0; s < wanted && at + tail + longest < frames; ++s) {
      const size_t length = static_cast<size_t>(rng.Between(0.12, 0.2) * kRate);
      syllables.push_back({at, length, rng.Between(0.94, 1.1), rng.Below(int(kVowels.size())),
                           rng.Uniform() < 0.35, s == 0, false});
      at += length;
    }
    syllables.back().wordEnd = true;
    syllables[wordFirst].wordStart = true;
    at += static_cast<size_t>(rng.Between(0.09, 0.22) * kRate);
  }

  std::vector<float> out(frames, 0.0f);
  std::array<Resonator, 3> tract;
  std::array<double, 3> formants = kVowels[0].formants;
  Resonator hissBand;
  hissBand.Set(4200 * style.formantScale, 2500);
  OnePole bright, breathLow;
  bright.Set(style.brightnessHz);
  breathLow.Set(5000);
  double pitch = style.pitchHz, phase = 0, lastFlow = 0;
  const double glide = 1 - std::exp(-1.0 / (0.03 * kRate));  // 30 ms
  for (const Syllable& syl : syllables) {
    for (size_t i = 0; i < syl.length && syl.start + i < frames; ++i) {
      const size_t n = syl.start + i;
      const double t = double(i) / kRate, len = double(syl.length) / kRate;
      // Loudness: each syllable swells; inside a word the dip between two is
      // shallow (a consonant), at a word's edges it goes to silence.
      const double edgeIn = syl.wordStart ? 0.035 : 0.0, edgeOut = syl.wordEnd ? 0.05 : 0.0;
      double amp = 0.3 + 0.7 * SwellEnvelope(t, len, 0.04);
      if (t < edgeIn) amp *= t / edgeIn;
      if (len - t < edgeOut) amp *= (len - t) / edgeOut;
      // Pitch falls over the utterance and follows the syllable's accent.
      const double declination = 1.08 - 0.18 * double(n) / double(frames);
      pitch += (style.pitchHz * syl.pitch * declination - pitch) * glide * 0.3;
      const double vibrato = 1 + 0.012 * std::sin(2 * kPi * 5.3 * double(n) / kRate);
      phase += pitch * vibrato / kRate;
      if (phase >= 1) phase -= 1;
      const double flow = GlottalFlow(phase, style.openQuotient);
      const double pulse = (flow - lastFlow) * 12;
      lastFlow = flow;
      const double source = pulse + style.breath * breathLow.Low(rng.Noise());
      double v = 0;
      for (size_t k = 0; k < 3; ++k) {
        formants[k] += (kVowels[size_t(syl.vowel)].formants[k] * style.formantScale - formants[k]) *
                       glide;
        tract[k].Set(formants[k], kBandwidths[k] * style.formantScale);
        v += kFormantGains[k] * tract[k].Step(source);
      }
      v = bright.Low(v) * amp;
      if (syl.hiss && t < 0.06) v += 0.08 * SwellEnvelope(t, 0.06, 0.02) * hissBand.Step(rng.Noise());
      out[n] = static_cast<float>(v);
    }
  }
  Sound sound{1, std::move(out)};
  Normalise(sound, 0.7);
  return sound;
}

}  // namespace shiori::soundgen
