/*
 * Implements the synthesis primitives: the generator step, the note-to-frequency map, coefficient
 * setup for the oscillator and filters, the two envelopes, the wrapping buffer's writes and
 * interleaving, and peak normalisation. Set on Resonator and OnePole only recomputes coefficients
 * and keeps past output, so a band may move from sample to sample without a reset.
 */
#include "tools/sound_gen/synth.h"

#include <algorithm>
#include <cmath>

namespace shiori::soundgen {

uint64_t Rng::Next() {
  // splitmix64
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Equal temperament around note 69 at 440 Hz: note 81 gives 880, note 57 gives 220.
double MidiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// c_ and s_ are the cosine and sine of one sample's angle step; (x_, y_) starts on the unit circle
// at `phase`, and Next rotates it, returning its sine.
Sine::Sine(double hz, double phase)
    : c_(std::cos(2 * kPi * hz / kRate)),
      s_(std::sin(2 * kPi * hz / kRate)),
      x_(std::cos(phase)),
      y_(std::sin(phase)) {}

void Resonator::Set(double hz, double bandwidthHz) {
  // Pole radius from the bandwidth: 90 Hz gives r ≈ 0.9936; wider bands pull the poles inward and
  // shorten the ring.
  const double r = std::exp(-kPi * bandwidthHz / kRate);
  a1_ = 2 * r * std::cos(2 * kPi * hz / kRate);
  a2_ = -r * r;
  gain_ = 1 - r;  // roughly unit gain at the peak
}

double Resonator::Step(double x) {
  const double y = gain_ * x + a1_ * y1_ + a2_ * y2_;
  y2_ = y1_;
  y1_ = y;
  return y;
}

// Smoothing factor: 1800 Hz gives k ≈ 0.226; the default k of 1 passes input straight through.
void OnePole::Set(double cutoffHz) { k_ = 1 - std::exp(-2 * kPi * cutoffHz / kRate); }

double PluckEnvelope(double t, double attack, double decay) {
  if (t < 0) return 0;
  // Quarter-sine rise to 1 at `attack`, multiplied throughout by the exponential fall.
  const double rise = t < attack ? std::sin(0.5 * kPi * t / attack) : 1.0;
  return rise * std::exp(-t / decay);
}

double SwellEnvelope(double t, double length, double edge) {
  if (t <= 0 || t >= length) return 0;
  // Distance to the nearer end: with length 1 and edge 0.2, t = 0.1 gives 0.5.
  const double nearest = std::min(t, length - t);
  if (nearest >= edge) return 1;
  return 0.5 - 0.5 * std::cos(kPi * nearest / edge);
}

void LoopBuffer::Add(int64_t frame, double value, double pan) {
  const int64_t n = static_cast<int64_t>(left_.size());
  // The double modulo maps negative frames too: with n = 100, frame -3 lands at 97 and frame 103
  // at 3.
  const size_t at = static_cast<size_t>(((frame % n) + n) % n);
  // Constant-power panning.
  const double angle = (pan + 1) * 0.25 * kPi;
  // Pan -1 gives angle 0 (all left), 0 gives π/4 (0.707 on each side), 1 gives π/2 (all right).
  left_[at] += static_cast<float>(value * std::cos(angle));
  right_[at] += static_cast<float>(value * std::sin(angle));
}

Sound LoopBuffer::Interleaved(double gain) const {
  Sound out;
  out.channels = 2;
  out.samples.resize(left_.size() * 2);
  for (size_t i = 0; i < left_.size(); ++i) {
    out.samples[2 * i] = static_cast<float>(left_[i] * gain);
    out.samples[2 * i + 1] = static_cast<float>(right_[i] * gain);
  }
  return out;
}

void Normalise(Sound& sound, double peak) {
  float top = 0;
  for (float s : sound.samples) top = std::max(top, std::fabs(s));
  // A silent sound is left as it is rather than divided by zero.
  if (top <= 0) return;
  const float scale = static_cast<float>(peak / top);
  for (float& s : sound.samples) s *= scale;
}

}  // namespace shiori::soundgen
