#include "platform/headless/headless_audio.h"

#include <algorithm>
#include <cstring>

namespace shiori::platform::headless {
namespace {

// The longest single pull. A channel refills a half while the other (one
// second) plays, so a pull well under a second never reaches a half that is
// still being refilled.
constexpr uint64_t kMaxPullFrames = kAudioRate / 10;

void PutLe(uint8_t* at, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

// A canonical 44-byte header for 16-bit stereo PCM at the device's rate.
void WavHeader(uint8_t (&h)[44], uint64_t frames) {
  const uint64_t dataBytes = std::min<uint64_t>(frames * 4, 0xFFFFFFFFu - 36);
  std::memcpy(h, "RIFF", 4);
  PutLe(h + 4, static_cast<uint32_t>(36 + dataBytes), 4);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  PutLe(h + 16, 16, 4);
  PutLe(h + 20, 1, 2);
  PutLe(h + 22, kAudioChannels, 2);
  PutLe(h + 24, kAudioRate, 4);
  PutLe(h + 28, kAudioRate * 4, 4);
  PutLe(h + 32, 4, 2);
  PutLe(h + 34, 16, 2);
  std::memcpy(h + 36, "data", 4);
  PutLe(h + 40, static_cast<uint32_t>(dataBytes), 4);
}

}  // namespace

HeadlessAudio::~HeadlessAudio() {
  Close();
}

bool HeadlessAudio::Open(IAudioMix& mix) {
  if (unavailable_) return false;
  if (!recordPath_.empty()) {
    record_ = std::fopen(recordPath_.c_str(), "wb");
    if (record_) {
      uint8_t header[44];
      WavHeader(header, 0);
      std::fwrite(header, 1, sizeof header, record_);
    }
  }
  mix_ = &mix;
  last_ = clock_.MultimediaTime();
  elapsedMs_ = 0;
  framesMixed_ = 0;
  clock_.SetMovedListener([this](uint32_t now) { MixUpTo(now); });
  return true;
}

void HeadlessAudio::Close() {
  if (!mix_) return;
  clock_.SetMovedListener(nullptr);
  mix_ = nullptr;
  FinishRecording();
}

void HeadlessAudio::MixUpTo(uint32_t now) {
  if (!mix_) return;
  // The clock only moves forward in a run; a test that sets it back is not
  // given sound for the time it skipped.
  const uint32_t delta = now - last_;
  if (delta > 0x80000000u) return;
  last_ = now;
  elapsedMs_ += delta;
  const uint64_t due = elapsedMs_ * kAudioRate / 1000;
  if (framesMixed_ >= due) return;
  while (framesMixed_ < due) {
    const uint64_t frames = std::min(due - framesMixed_, kMaxPullFrames);
    chunk_.resize(frames * kAudioChannels);
    mix_->Settle();
    mix_->Mix(chunk_.data(), frames);
    framesMixed_ += frames;
    if (record_) {
      std::fwrite(chunk_.data(), sizeof(int16_t), chunk_.size(), record_);
      recordedFrames_ += frames;
    }
    if (keep_) captured_.insert(captured_.end(), chunk_.begin(), chunk_.end());
  }
  // The refills the last pull asked for (and the end of a sound they may
  // report) are done before the clock's move returns, so the engine sees a
  // sound end at the same frame on every run, however the threads are timed.
  mix_->Settle();
}

void HeadlessAudio::FinishRecording() {
  if (!record_) return;
  uint8_t header[44];
  WavHeader(header, recordedFrames_);
  std::fseek(record_, 0, SEEK_SET);
  std::fwrite(header, 1, sizeof header, record_);
  std::fclose(record_);
  record_ = nullptr;
}

}  // namespace shiori::platform::headless
