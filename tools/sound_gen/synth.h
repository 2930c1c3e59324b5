// The building blocks of the generated sounds: a seeded noise source, simple
// filters, envelopes and a sample buffer that can be written around its end
// so that a piece meant to loop has no seam.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace shiori::soundgen {

inline constexpr int kRate = 44100;
inline constexpr double kPi = 3.14159265358979323846;

// Interleaved float samples in -1 .. 1.
struct Sound {
  int channels = 2;
  std::vector<float> samples;

  size_t Frames() const { return samples.size() / static_cast<size_t>(channels); }
  double Seconds() const { return double(Frames()) / kRate; }
};

// A small fixed-seed generator: the same seed gives the same sounds on every
// machine (no standard-library distributions: their output differs between
// library versions).
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  uint64_t Next();
  double Uniform() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }  // [0, 1)
  double Between(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }
  double Noise() { return 2.0 * Uniform() - 1.0; }

 private:
  uint64_t state_;
};

double MidiHz(double note);

// A steady sine computed by rotation (cheaper than std::sin per sample).
class Sine {
 public:
  explicit Sine(double hz, double phase = 0);
  double Next() {
    const double v = y_;
    const double x = x_ * c_ - y_ * s_;
    y_ = x_ * s_ + y_ * c_;
    x_ = x;
    return v;
  }

 private:
  double c_, s_, x_, y_;
};

// A two-pole resonator: a band around `hz` of width `bandwidthHz`, peak gain
// about 1. Its frequency may change from sample to sample.
class Resonator {
 public:
  void Set(double hz, double bandwidthHz);
  double Step(double x);

 private:
  double a1_ = 0, a2_ = 0, gain_ = 0, y1_ = 0, y2_ = 0;
};

// One-pole low pass; the high pass is what the low pass leaves out.
class OnePole {
 public:
  void Set(double cutoffHz);
  double Low(double x) { return y_ += k_ * (x - y_); }
  double High(double x) { return x - Low(x); }

 private:
  double k_ = 1, y_ = 0;
};

// Rises over `attack` seconds and falls exponentially with time constant
// `decay` (seconds); 0 before the start.
double PluckEnvelope(double t, double attack, double decay);
// 0 outside [0, length]; rises and falls as a raised sine over `edge` seconds.
double SwellEnvelope(double t, double length, double edge);

// A stereo buffer of `frames` frames that wraps: writing past the end lands at
// the start, so a note ringing over the loop point continues in the first bar.
class LoopBuffer {
 public:
  explicit LoopBuffer(size_t frames) : left_(frames), right_(frames) {}
  size_t Frames() const { return left_.size(); }
  // Adds `value` at `frame` (any frame, wrapped) with a pan of -1 (left) .. 1.
  void Add(int64_t frame, double value, double pan);
  std::vector<float>& Left() { return left_; }
  std::vector<float>& Right() { return right_; }
  Sound Interleaved(double gain) const;

 private:
  std::vector<float> left_, right_;
};

// Runs a stateful filter over `samples` as if they repeated forever: a first
// pass settles its state, the second writes the output, which then joins its
// own end to its start without a step.
template <class Filter>
void FilterLooped(std::vector<float>& samples, Filter&& filter) {
  for (float s : samples) filter(double(s));
  for (float& s : samples) s = static_cast<float>(filter(double(s)));
}

// Scales a sound so that its largest sample is `peak`.
void Normalise(Sound& sound, double peak);

}  // namespace shiori::soundgen
