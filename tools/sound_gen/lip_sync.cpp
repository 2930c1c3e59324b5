/*
 * Works out from a voice's loudness where a character's mouth should rest, and packs those
 * intervals into the .cog byte layout. MouthRests measures RMS loudness per 10 ms step and opens
 * or closes the mouth with hysteresis against the loudest step. It then merges consecutive quiet
 * steps into intervals, ensures a rest reaches the voice's end, drops short pauses inside the
 * speech, and trims the list to the file's limit. CogFile serializes that list with the voice
 * length given to it separately.
 */
#include "tools/sound_gen/lip_sync.h"

#include <algorithm>
#include <cstdint>
#include <cmath>

namespace shiori::soundgen {
namespace {

constexpr double kOpenAbove = 0.15, kCloseBelow = 0.07;
constexpr uint32_t kShortestPauseMs = 60;

// Writes the value low byte first, so it comes out little-endian.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace

std::vector<MouthRest> MouthRests(const Sound& voice) {
  const size_t frames = voice.Frames(), channels = size_t(voice.channels);
  // This is frames per step; at a rate of 44100 it would be 441.
  const size_t step = kRate * kLipStepMs / 1000;
  // Rounding up means a trailing partial step is still analysed and can become a rest.
  const size_t steps = (frames + step - 1) / step;
  // Step k covers [k, k+1) * 10 ms; its window reaches 5 ms either side.
  std::vector<double> rms(steps);
  for (size_t k = 0; k < steps; ++k) {
    // The first step's window is clamped at frame 0 instead of reaching before the start.
    const size_t from = k * step >= step / 2 ? k * step - step / 2 : 0;
    const size_t to = std::min(frames, (k + 1) * step + step / 2);
    double sum = 0;
    for (size_t i = from * channels; i < to * channels; ++i)
      sum += double(voice.samples[i]) * voice.samples[i];
    // to is always greater than from, because k * step < frames for every step, so the divisor is
    // not zero.
    rms[k] = std::sqrt(sum / double((to - from) * channels));
  }
  const double loudest = steps ? *std::max_element(rms.begin(), rms.end()) : 0;
  const uint32_t voiceMs = static_cast<uint32_t>(frames * 1000 / kRate);

  std::vector<MouthRest> rests;
  bool open = false;
  for (size_t k = 0; k < steps; ++k) {
    // Between 7% and 15% of the loudest level the mouth keeps its previous state. For a silent
    // voice, loudest is 0, open stays false, and every step is a rest.
    if (loudest > 0) open = open ? rms[k] >= kCloseBelow * loudest : rms[k] > kOpenAbove * loudest;
    if (open) continue;
    const uint32_t start = uint32_t(k) * kLipStepMs;
    // The last step may be partial, so it ends at the voice's length, not a full 10 ms later.
    const uint32_t end = std::min(voiceMs, start + kLipStepMs);
    // A quiet step that starts where the previous rest ended extends that rest rather than adding
    // one.
    if (!rests.empty() && rests.back().endMs == start) rests.back().endMs = end;
    else rests.push_back({start, end});
  }
  // The engine rests after the last interval: it has to reach the end.
  if (rests.empty() || rests.back().endMs < voiceMs) rests.push_back({voiceMs, voiceMs});

  // Short pauses inside the speech are not worth closing the mouth for.
  auto inner = [&](size_t i) { return rests[i].startMs > 0 && i + 1 < rests.size(); };
  for (size_t i = 0; i < rests.size();) {
    // Only pauses inside the speech are dropped: the leading silence from 0 and the final rest
    // always stay. A 40 ms pause at 300 to 340 is removed.
    if (inner(i) && rests[i].endMs - rests[i].startMs < kShortestPauseMs)
      rests.erase(rests.begin() + std::ptrdiff_t(i));
    else ++i;
  }
  while (rests.size() > kMaxMouthRests) {
    size_t shortest = 0;
    uint32_t length = UINT32_MAX;
    for (size_t i = 0; i < rests.size(); ++i) {
      // The strict comparison keeps the earliest of equally short pauses as the one erased.
      if (inner(i) && rests[i].endMs - rests[i].startMs < length) {
        shortest = i;
        length = rests[i].endMs - rests[i].startMs;
      }
    }
    rests.erase(rests.begin() + std::ptrdiff_t(shortest));
  }
  return rests;
}

std::vector<uint8_t> CogFile(const std::vector<MouthRest>& rests, uint32_t voiceMs) {
  // The header is the 4-byte tag followed by four 32-bit values, 20 bytes in all.
  std::vector<uint8_t> out{'L', 'I', 'P', 'S'};
  Put32(out, 1);
  Put32(out, voiceMs);
  Put32(out, static_cast<uint32_t>(rests.size()));
  Put32(out, kLipStepMs);
  for (const MouthRest& r : rests) {
    Put32(out, r.startMs);
    Put32(out, r.endMs);
  }
  // A full list of 16 intervals has no terminator; a shorter one ends with the pair (-1, -1).
  if (rests.size() < kMaxMouthRests) {
    Put32(out, UINT32_MAX);
    Put32(out, UINT32_MAX);
  }
  return out;
}

}  // namespace shiori::soundgen
