/*
 * Synthesises the demo's music, ambience and four effects from fixed note tables and constant
 * seeds, so repeated calls give the same samples. The looping pieces write every voice into
 * LoopBuffers sized to the loop, so notes, echoes and drops that run past the end land at the
 * start. Music renders pluck, echo, pad, bass and drums into separate buffers, filters the pad,
 * sums the parts into a mix and normalises it. Effects are built in plain vectors, most faded at
 * their tails, then interleaved by Stereo; Effect picks one by name and normalises it.
 */
#include "tools/sound_gen/pieces.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace shiori::soundgen {
namespace {

// ---- the music ----

constexpr int kBeatFrames = 29400;  // 90 beats a minute
// Half a beat, 14700 frames; Music advances the melody and places bass notes and hats in these
// units.
constexpr int kEighthFrames = kBeatFrames / 2;
constexpr int kBars = 12;
// Four beats, 117600 frames; twelve bars make the 1411200-frame loop.
constexpr int kBarFrames = 4 * kBeatFrames;

struct Chord {
  std::array<int, 4> pad;  // MIDI notes
  int bass;
};

// One chord per bar, read by bar index in Music, so its size must equal kBars.
constexpr std::array<Chord, kBars> kChords{{
    {{53, 57, 60, 64}, 41},  // Fmaj7
    {{52, 55, 59, 62}, 40},  // Em7
    {{50, 53, 57, 60}, 38},  // Dm7
    {{48, 52, 55, 59}, 36},  // Cmaj7
    {{53, 57, 60, 64}, 41},  // Fmaj7
    {{52, 55, 59, 62}, 40},  // Em7
    {{52, 55, 57, 60}, 45},  // Am7
    {{50, 55, 60, 62}, 43},  // Gsus
    {{53, 57, 60, 64}, 41},  // Fmaj7
    {{50, 55, 59, 62}, 43},  // G
    {{52, 55, 59, 62}, 40},  // Em7
    {{52, 55, 57, 60}, 45},  // Am7
}};

// A melody step; `eighths` is how far Music advances, so a rest still moves time on. kMelody's
// lengths total 96 eighths, twelve bars of eight, so the melody fills the loop exactly.
struct Note {
  int midi;  // 0: a rest
  int eighths;
};

// Eight eighths a bar; the last bar leads back into the first.
constexpr Note kMelody[] = {
    {69, 3}, {67, 1}, {69, 2}, {72, 2},  // 1
    {71, 4}, {67, 2}, {64, 2},           // 2
    {65, 3}, {64, 1}, {62, 2}, {65, 2},  // 3
    {64, 6}, {0, 2},                     // 4
    {69, 2}, {72, 2}, {76, 3}, {74, 1},  // 5
    {74, 2}, {71, 2}, {67, 2}, {71, 2},  // 6
    {72, 3}, {71, 1}, {69, 2}, {64, 2},  // 7
    {67, 6}, {0, 2},                     // 8
    {65, 2}, {69, 2}, {72, 2}, {69, 2},  // 9
    {71, 3}, {74, 1}, {71, 2}, {67, 2},  // 10
    {67, 4}, {64, 2}, {67, 2},           // 11
    {69, 6}, {0, 2},                     // 12
};

// A soft plucked string: decaying harmonics, the upper ones dying sooner.
void Pluck(LoopBuffer& out, int64_t at, double hz, double seconds, double level, double pan) {
  constexpr int kPartials = 7;
  // The ring runs 2.5 s past the note's nominal length so the release can fade; a tail past the
  // loop end lands at the loop's start.
  const int64_t frames = static_cast<int64_t>((seconds + 2.5) * kRate);
  std::array<Sine, kPartials> partials{Sine(0), Sine(0), Sine(0), Sine(0), Sine(0), Sine(0),
                                       Sine(0)};
  std::array<double, kPartials> amp{}, decay{};
  for (int k = 0; k < kPartials; ++k) {
    const double f = hz * (k + 1) * (1 + 0.0007 * k * k);  // a little stiffness
    partials[size_t(k)] = Sine(f);
    // Partials at or above 0.45 kRate (19845 Hz) are silenced to stay clear of the Nyquist limit;
    // level falls as 1/(k+1)^1.8, so the second partial is about 0.29 of the first.
    amp[size_t(k)] = f < 0.45 * kRate ? 1.0 / std::pow(k + 1, 1.8) : 0.0;
    // Decay time constants shrink with k: 0.9 s for the fundamental, about 0.17 s for the seventh
    // partial.
    decay[size_t(k)] = 0.9 / (1 + 0.7 * k);
  }
  for (int64_t i = 0; i < frames; ++i) {
    const double t = double(i) / kRate;
    // Released at the end of the note: the ring shortens but does not stop.
    const double release = t < seconds ? 1.0 : std::exp(-(t - seconds) / 0.35);
    double v = 0;
    for (size_t k = 0; k < kPartials; ++k)
      v += amp[k] * PluckEnvelope(t, 0.004, decay[k]) * partials[k].Next();
    out.Add(at + i, level * release * v, pan);
  }
}

// A pad note: detuned soft oscillators, one set per side, swelling in and out.
void PadNote(LoopBuffer& out, int64_t at, int64_t length, double hz, double level) {
  // Swell edge in seconds; Music gives each pad note a bar plus two eighths (about 3.3 s), so both
  // 0.7 s edges fit inside it.
  constexpr double kEdge = 0.7;
  const double seconds = double(length) / kRate;
  for (int side = 0; side < 2; ++side) {
    // Each side detunes its oscillators the opposite way, so left and right beat differently and
    // the pad sounds wide.
    const double detune = side == 0 ? 0.9965 : 1.0035;
    Sine a(hz * detune), b(hz / detune), c(hz * 2 * detune), d(hz * 3 / detune);
    for (int64_t i = 0; i < length; ++i) {
      const double env = SwellEnvelope(double(i) / kRate, seconds, kEdge);
      const double v = 0.5 * a.Next() + 0.5 * b.Next() + 0.22 * c.Next() + 0.07 * d.Next();
      // Fully left or fully right: one oscillator set per channel.
      out.Add(at + i, level * env * v, side == 0 ? -1.0 : 1.0);
    }
  }
}

void BassNote(LoopBuffer& out, int64_t at, double seconds, double hz, double level) {
  const int64_t frames = static_cast<int64_t>(seconds * kRate);
  Sine a(hz), b(2 * hz), c(3 * hz);
  for (int64_t i = 0; i < frames; ++i) {
    const double t = double(i) / kRate;
    // The swell's 30 ms edges soften the onset and bring the plucked decay to zero at `seconds`,
    // so a cut note ends without a click.
    const double env = PluckEnvelope(t, 0.012, 0.9) * SwellEnvelope(t, seconds, 0.03);
    out.Add(at + i, level * env * (a.Next() + 0.25 * b.Next() + 0.08 * c.Next()), 0);
  }
}

// A soft low thump: a sine falling in pitch.
void Kick(LoopBuffer& out, int64_t at, double level) {
  // Half a second, matching the 0.5 s swell that closes the envelope.
  const int64_t frames = kRate / 2;
  double phase = 0;
  for (int64_t i = 0; i < frames; ++i) {
    const double t = double(i) / kRate;
    // The frequency changes every sample, so the phase is accumulated rather than taken from a
    // fixed Sine: it starts at 110 Hz and falls towards 48 Hz with a 30 ms time constant.
    phase += 2 * kPi * (48 + 62 * std::exp(-t / 0.03)) / kRate;
    const double env = PluckEnvelope(t, 0.002, 0.16) * SwellEnvelope(t, 0.5, 0.05);
    out.Add(at + i, level * env * std::sin(phase), 0);
  }
}

// Filtered noise hits: `hz` and `width` place the band, `decay` its length.
void NoiseHit(LoopBuffer& out, Rng& rng, int64_t at, double hz, double width, double decay,
              double level, double pan) {
  // Six decay time constants, by which the envelope has fallen to about e^-6, near 0.25% of its
  // peak.
  const int64_t frames = static_cast<int64_t>(decay * 6 * kRate);
  Resonator band;
  band.Set(hz, width);
  OnePole low;
  low.Set(hz * 0.5);
  for (int64_t i = 0; i < frames; ++i) {
    const double t = double(i) / kRate;
    // Noise is high-passed at half the band centre before the resonator; the factor 4 restores
    // level lost in the narrow band.
    const double v = band.Step(low.High(rng.Noise())) * 4;
    out.Add(at + i, level * PluckEnvelope(t, 0.001, decay) * v, pan);
  }
}

// A delay with feedback on a looping buffer: every echo wraps as the loop
// does. Each pass carries the echoes one more time round; after three the
// rest is far below hearing.
void LoopedEcho(std::vector<float>& dry, std::vector<float>& into, int64_t delay,
                double feedback) {
  const int64_t n = static_cast<int64_t>(dry.size());
  std::vector<float> echo(dry.size(), 0.0f);
  for (int pass = 0; pass < 3; ++pass) {
    for (int64_t i = 0; i < n; ++i) {
      // Wraps negative indices: with n = 100 and delay 30, i = 10 reads from 80.
      const size_t from = static_cast<size_t>(((i - delay) % n + n) % n);
      // Each pass reads the echo built so far, so pass one yields the first repeat and later
      // passes add further ones; with feedback 0.35 the third repeat is about 0.043 of the dry
      // signal.
      echo[size_t(i)] = static_cast<float>(feedback * (dry[from] + echo[from]));
    }
  }
  // Adds to `into` rather than replacing it; `into` must be no longer than `dry`, since `echo` has
  // dry's length.
  for (size_t i = 0; i < into.size(); ++i) into[i] += echo[i];
}

// ---- effects ----

Sound Stereo(const std::vector<double>& left, const std::vector<double>& right) {
  Sound out;
  // Right is read at left's indices, so both vectors must be the same length; channels keeps its
  // default of 2.
  out.samples.resize(left.size() * 2);
  for (size_t i = 0; i < left.size(); ++i) {
    out.samples[2 * i] = static_cast<float>(left[i]);
    out.samples[2 * i + 1] = static_cast<float>(right[i]);
  }
  return out;
}

// Fades the last `seconds` so that an effect ends in silence.
void FadeTail(std::vector<double>& v, double seconds) {
  // Clamped to the vector's length; a zero-length fade does nothing.
  const size_t n = std::min(v.size(), static_cast<size_t>(seconds * kRate));
  // Linear ramp from the end: the last sample is scaled by 0, the one n samples from the end by
  // nearly 1.
  for (size_t i = 0; i < n; ++i) v[v.size() - 1 - i] *= double(i) / double(n);
}

// Two bell strikes with inharmonic partial ratios, each higher partial quieter and decaying
// faster; 1.8 s long.
Sound Chime() {
  constexpr std::array<double, 4> kRatio{1, 2.76, 5.40, 8.93};
  constexpr std::array<double, 4> kAmp{1, 0.45, 0.22, 0.1};
  constexpr std::array<double, 4> kDecay{1.1, 0.55, 0.28, 0.12};
  const size_t frames = static_cast<size_t>(1.8 * kRate);
  std::vector<double> left(frames), right(frames);
  // Start time in seconds and MIDI note; the second strike, seven semitones up, begins 0.2 s after
  // the first.
  const std::array<std::pair<double, int>, 2> strikes{{{0.0, 84}, {0.2, 91}}};
  for (size_t s = 0; s < strikes.size(); ++s) {
    const size_t start = static_cast<size_t>(strikes[s].first * kRate);
    const double hz = MidiHz(strikes[s].second);
    const double pan = s == 0 ? -0.3 : 0.3;
    for (size_t k = 0; k < kRatio.size(); ++k) {
      Sine partial(hz * kRatio[k]);
      for (size_t i = start; i < frames; ++i) {
        const double v = kAmp[k] * PluckEnvelope(double(i - start) / kRate, 0.002, kDecay[k]) *
                         partial.Next();
        // Linear panning: pan -0.3 gives left 1.3 and right 0.7; Effect's Normalise later sets the
        // overall peak.
        left[i] += v * (1 - pan);
        right[i] += v * (1 + pan);
      }
    }
  }
  FadeTail(left, 0.3);
  FadeTail(right, 0.3);
  return Stereo(left, right);
}

Sound Door() {
  Rng rng(0xD008);
  const size_t frames = static_cast<size_t>(1.3 * kRate);
  std::vector<double> v(frames);
  // The hinge: stick-slip pulses at a wandering rate, ringing in the wood.
  Resonator wood1, wood2;
  wood1.Set(620, 90);
  wood2.Set(1450, 160);
  double phase = 0;
  const size_t creak = static_cast<size_t>(0.6 * kRate);
  for (size_t i = 0; i < creak; ++i) {
    const double t = double(i) / kRate;
    // Pulse rate climbs from 38 to 68 per second over the 0.6 s creak, wobbling by ±6 at 5 Hz.
    const double rate = 38 + 30 * t / 0.6 + 6 * std::sin(2 * kPi * 5 * t);
    phase += rate / kRate;
    double pulse = 0;
    // A phase accumulator fires one impulse each time it passes 1; between pulses the resonators
    // just ring.
    if (phase >= 1) {
      phase -= 1;
      pulse = 1 + 0.3 * rng.Noise();
    }
    const double env = SwellEnvelope(t, 0.6, 0.12);
    v[i] += env * 6 * (wood1.Step(pulse) + 0.6 * wood2.Step(pulse));
  }
  // The door meeting its frame, and the latch.
  const size_t shut = static_cast<size_t>(0.66 * kRate);
  // The impact starts at 0.66 s, 60 ms after the creak ends: a 68 Hz body sine plus noise
  // low-passed at 300 Hz.
  OnePole dull;
  dull.Set(300);
  Sine body(68);
  OnePole click;
  click.Set(3000);
  for (size_t i = shut; i < frames; ++i) {
    const double t = double(i - shut) / kRate;
    v[i] += PluckEnvelope(t, 0.001, 0.12) * (0.9 * body.Next() + 3 * dull.Low(rng.Noise()));
    // The latch click starts 45 ms after the impact.
    const double tl = t - 0.045;
    if (tl >= 0) v[i] += 0.5 * PluckEnvelope(tl, 0.0005, 0.008) * click.High(rng.Noise());
  }
  FadeTail(v, 0.2);
  return Stereo(v, v);
}

Sound Step() {
  Rng rng(0x57E9);
  const size_t frames = static_cast<size_t>(0.35 * kRate);
  std::vector<double> v(frames);
  OnePole soft;
  soft.Set(900);
  Sine thump(115);
  for (double start : {0.0, 0.075}) {
    // Two footfalls 75 ms apart, the second at 0.6 of the first; the filter and thump sine keep
    // their state across both.
    const double level = start == 0 ? 1.0 : 0.6;
    for (size_t i = static_cast<size_t>(start * kRate); i < frames; ++i) {
      // t restarts at 0 for each footfall, so each gets its own envelope.
      const double t = double(i) / kRate - start;
      const double grit = soft.Low(rng.Noise()) * 3;
      v[i] += level * PluckEnvelope(t, 0.002, 0.025) * (grit + 0.5 * thump.Next());
    }
  }
  FadeTail(v, 0.1);
  return Stereo(v, v);
}

Sound Whoosh() {
  Rng rng(0x3005);
  constexpr double kLength = 0.9;
  const size_t frames = static_cast<size_t>(kLength * kRate);
  std::vector<double> left(frames), right(frames);
  Resonator band;
  for (size_t i = 0; i < frames; ++i) {
    const double x = double(i) / double(frames);  // 0 .. 1
    // The band centre rises from 300 Hz to a 2500 Hz peak near x = 0.42 (where x^0.8 = 0.5) and
    // falls back to 300 Hz; the bandwidth stays 60% of the centre.
    const double centre = 300 + 2200 * std::sin(kPi * std::pow(x, 0.8));
    band.Set(centre, 0.6 * centre);
    // sin² is zero at both ends, so the whoosh needs no FadeTail.
    const double env = std::pow(std::sin(kPi * x), 2);
    const double v = env * band.Step(rng.Noise()) * 3;
    const double angle = (0.15 + 0.7 * x) * 0.5 * kPi;  // left to right
    // The angle runs from 0.075π to 0.425π; cos and sin keep the power constant while the sound
    // moves.
    left[i] = v * std::cos(angle);
    right[i] = v * std::sin(angle);
  }
  return Stereo(left, right);
}

}  // namespace

Sound Music() {
  // 12 bars of 117600 frames: 1411200 frames, exactly 32 seconds at kRate.
  const int64_t loop = int64_t{kBars} * kBarFrames;
  LoopBuffer pluck(static_cast<size_t>(loop)), echo(static_cast<size_t>(loop)),
      pad(static_cast<size_t>(loop)), bass(static_cast<size_t>(loop)),
      drums(static_cast<size_t>(loop));

  int64_t at = 0;
  for (const Note& note : kMelody) {
    // Nominal length only; Pluck adds its own ring after it.
    const double seconds = double(note.eighths * kEighthFrames) / kRate;
    if (note.midi != 0) Pluck(pluck, at, MidiHz(note.midi), seconds, 0.30, 0.15);
    at += int64_t{note.eighths} * kEighthFrames;
  }
  // The echo answers from the other side, a dotted quarter later.
  LoopedEcho(pluck.Left(), echo.Right(), 3 * kEighthFrames, 0.35);
  // Each side's pluck is echoed into the opposite channel, three eighths (44100 frames, one
  // second) later.
  LoopedEcho(pluck.Right(), echo.Left(), 3 * kEighthFrames, 0.35);

  // One generator feeds every noise hit, so the order of the hits below fixes each hit's noise.
  Rng rng(0x5410);
  for (int bar = 0; bar < kBars; ++bar) {
    const Chord& chord = kChords[size_t(bar)];
    // For bar 0 the pad begins an eighth before frame 0, and the LoopBuffer wraps it onto the
    // loop's last eighth, crossing with bar 11's pad.
    const int64_t start = int64_t{bar} * kBarFrames;
    // Pads overlap the next bar a little so that the chords cross-fade.
    for (int midi : chord.pad)
      PadNote(pad, start - kEighthFrames, kBarFrames + 2 * kEighthFrames, MidiHz(midi), 0.07);
    const double root = MidiHz(chord.bass);
    // Bass pattern: the root for 2.5 beats, again from the fifth eighth (where the first ends) for
    // 1.2 beats, then a 0.4 s pick-up an eighth after beat three, an octave up on even bars and a
    // fifth up on odd bars.
    BassNote(bass, start, 2.5 * kBeatFrames / double(kRate), root, 0.28);
    BassNote(bass, start + 5 * kEighthFrames, 1.2 * kBeatFrames / double(kRate), root, 0.2);
    BassNote(bass, start + 3 * kBeatFrames + kEighthFrames, 0.4, root * (bar % 2 ? 1.5 : 2.0),
             0.14);
    for (int beat = 0; beat < 4; ++beat) {
      const int64_t b = start + int64_t{beat} * kBeatFrames;
      // Kick on beats one and three, brush on two and four, a hat on every off-beat and a quieter
      // high tick on every beat.
      if (beat % 2 == 0) Kick(drums, b, 0.35);
      else NoiseHit(drums, rng, b, 1900, 900, 0.06, 0.10, 0.1);  // brush
      NoiseHit(drums, rng, b + kEighthFrames, 7500, 3000, 0.025, 0.08, -0.35);  // hat
      NoiseHit(drums, rng, b, 9000, 4000, 0.012, 0.035, -0.35);
    }
  }
  // Soften the pad.
  for (std::vector<float>* side : {&pad.Left(), &pad.Right()}) {
    // A fresh filter per side, so one channel's state does not carry into the other; FilterLooped
    // settles it so the filtered pad joins at the loop point.
    OnePole warm;
    warm.Set(1800);
    FilterLooped(*side, [&warm](double x) { return warm.Low(x); });
  }

  LoopBuffer mix(static_cast<size_t>(loop));
  // All five parts have the loop's length, so they are summed index by index.
  for (LoopBuffer* part : {&pluck, &echo, &pad, &bass, &drums}) {
    for (size_t i = 0; i < mix.Frames(); ++i) {
      mix.Left()[i] += part->Left()[i];
      mix.Right()[i] += part->Right()[i];
    }
  }
  Sound out = mix.Interleaved(1.0);
  // Peak 0.8 after mixing, whatever level the parts summed to.
  Normalise(out, 0.8);
  return out;
}

Sound Ambience() {
  // 16 s, 705600 frames.
  constexpr int64_t kFrames = 16 * kRate;
  LoopBuffer out(kFrames);
  // Wind: band-passed noise whose band and strength drift in whole cycles of
  // the loop, so that the drift too is the same at both ends.
  for (int side = 0; side < 2; ++side) {
    // A separate seed per side keeps the two winds uncorrelated.
    Rng rng(0xA1B0 + uint64_t(side));
    std::vector<float> wind(size_t{kFrames});
    for (float& s : wind) s = static_cast<float>(rng.Noise());
    Resonator band;
    OnePole rumble;
    rumble.Set(160);
    int64_t i = 0;
    // The sides' drifts differ by a 0.7 rad phase shift; every sine below completes whole cycles
    // (2, 5, 3 or 7) per loop.
    const double shift = side * 0.7;
    FilterLooped(wind, [&](double x) {
      // FilterLooped calls this twice per sample; the modulo gives both passes the same u, so the
      // settling pass and the output pass see identical drift.
      const double u = double(i++ % kFrames) / kFrames;  // 0 .. 1 over the loop
      const double centre = 420 + 220 * std::sin(2 * kPi * 2 * u + shift) +
                            120 * std::sin(2 * kPi * 5 * u + 1.3 * shift);
      band.Set(centre, 260);
      // Gust strength stays between 0.3 and 1.0.
      const double gust = 0.65 + 0.25 * std::sin(2 * kPi * 3 * u + 0.5) +
                          0.1 * std::sin(2 * kPi * 7 * u + shift);
      return gust * (6 * band.Step(x) + 2.5 * rumble.Low(x));
    });
    for (int64_t k = 0; k < kFrames; ++k) out.Add(k, wind[size_t(k)], side == 0 ? -1.0 : 1.0);
  }
  // Rain: a faint hiss and scattered drops.
  Rng rng(0x4A1);
  // The rain generator is shared by both hiss sides and the drops, so the two hiss channels
  // differ.
  for (int side = 0; side < 2; ++side) {
    std::vector<float> hiss(size_t{kFrames});
    for (float& s : hiss) s = static_cast<float>(rng.Noise());
    OnePole high, low;
    high.Set(2500);
    low.Set(9000);
    // A high pass at 2.5 kHz then a low pass at 9 kHz, kept faint at 0.12.
    FilterLooped(hiss, [&](double x) { return 0.12 * low.Low(high.High(x)); });
    for (int64_t k = 0; k < kFrames; ++k) out.Add(k, hiss[size_t(k)], side == 0 ? -1.0 : 1.0);
  }
  // 25 drops a second over the 16 s; a drop placed near the end wraps to the start.
  for (int drop = 0; drop < 16 * 25; ++drop) {
    const int64_t at = rng.Below(kFrames);
    NoiseHit(out, rng, at, rng.Between(2500, 5500), 600, 0.006, rng.Between(0.05, 0.18),
             rng.Between(-0.8, 0.8));
  }
  Sound sound = out.Interleaved(1.0);
  Normalise(sound, 0.5);
  return sound;
}

const std::vector<std::string_view>& EffectNames() {
  // Must list exactly the names Effect accepts; the static is built on the first call and kept for
  // the program's life.
  static const std::vector<std::string_view> names{"chime", "door", "step", "whoosh"};
  return names;
}

std::optional<Sound> Effect(std::string_view name) {
  std::optional<Sound> out;
  if (name == "chime") out = Chime();
  else if (name == "door") out = Door();
  else if (name == "step") out = Step();
  else if (name == "whoosh") out = Whoosh();
  // Only a found effect is normalised, to peak 0.7; an unknown name returns an empty optional.
  if (out) Normalise(*out, 0.7);
  return out;
}

}  // namespace shiori::soundgen
