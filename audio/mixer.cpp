// The mix the audio device pulls: every playing channel's buffer, resampled
// to the device's 44,100 Hz stereo, scaled by its gain, summed and clipped.
// It runs on the device's thread and only reads the buffers; passing a
// buffer's start or middle wakes the channel's worker to refill the half
// that has just finished.
#include <algorithm>
#include <cstring>

#include "audio/attenuation.h"
#include "audio/stream_player.h"

namespace shiori::audio {

void StreamPlayer::Mix(int16_t* out, size_t frames) {
  if (accumulator_.size() < frames * 2) accumulator_.resize(frames * 2);
  int32_t* acc = accumulator_.data();
  std::fill(acc, acc + frames * 2, 0);
  {
    std::lock_guard mixing(mixLock_);
    for (auto& ch : channels_)
      if (ch->playing) MixChannel(*ch, acc, frames);
  }
  for (size_t i = 0; i < frames * 2; ++i)
    out[i] = static_cast<int16_t>(std::clamp(acc[i], -32768, 32767));
}

void StreamPlayer::MixChannel(SoundChannel& ch, int32_t* acc, size_t frames) {
  const int32_t gain = ch.gain.load(std::memory_order_relaxed);
  const uint64_t total = ch.BufferFrames();
  const uint64_t half = total / 2;
  const uint64_t step = (static_cast<uint64_t>(ch.format.rate) << 16) / platform::kAudioRate;
  const int16_t* buffer = ch.buffer.data();
  const bool stereo = ch.format.channels == 2;
  uint64_t cursor = ch.cursor;
  uint32_t events = 0;
  for (size_t i = 0; i < frames; ++i) {
    const uint64_t at = cursor >> 16;
    // Between two frames of a slower channel, the sample is interpolated;
    // the next frame is only read inside the same half, never from the half
    // a worker may be writing.
    const uint64_t next = at + 1;
    const bool interpolate = (cursor & 0xFFFF) != 0 && next != half && next != total;
    const int32_t frac = static_cast<int32_t>(cursor & 0xFFFF) >> 1;  // 15 bits: no overflow
    int32_t left, right;
    if (stereo) {
      left = buffer[at * 2];
      right = buffer[at * 2 + 1];
      if (interpolate) {
        left += ((buffer[next * 2] - left) * frac) >> 15;
        right += ((buffer[next * 2 + 1] - right) * frac) >> 15;
      }
    } else {
      left = buffer[at];
      if (interpolate) left += ((buffer[next] - left) * frac) >> 15;
      right = left;
    }
    acc[i * 2] += (left * gain) >> 15;
    acc[i * 2 + 1] += (right * gain) >> 15;
    const uint64_t moved = cursor + step;
    const uint64_t movedAt = moved >> 16;
    if (at < half && movedAt >= half) events |= kPassedMiddle;
    if (movedAt >= total) {
      events |= kPassedStart;
      cursor = moved - (total << 16);
    } else {
      cursor = moved;
    }
  }
  ch.cursor = cursor;
  if (events) ch.Raise(events);
}

}  // namespace shiori::audio
