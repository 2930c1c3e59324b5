// The headless audio device: it pulls the mix as the virtual clock moves,
// exactly 44.1 frames per virtual millisecond, and can record everything it
// pulled to a WAV file (--audio-out) or keep it for a test.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/audio_device.h"
#include "platform/headless/headless_clock.h"

namespace shiori::platform::headless {

class HeadlessAudio final : public IAudioDevice {
 public:
  explicit HeadlessAudio(HeadlessClock& clock) : clock_(clock) {}
  ~HeadlessAudio() override;

  // Records the mix to `path` (16-bit stereo, 44,100 Hz) from Open to Close.
  void RecordTo(std::string path) { recordPath_ = std::move(path); }
  // Keeps the mix in memory for a test.
  void KeepCapture(bool keep) { keep_ = keep; }
  // Makes Open fail, as on a machine without a sound device.
  void SetUnavailable(bool unavailable) { unavailable_ = unavailable; }

  bool Open(IAudioMix& mix) override;
  void Close() override;

  bool IsOpen() const { return mix_ != nullptr; }
  uint64_t FramesMixed() const { return framesMixed_; }
  // Interleaved stereo samples, when kept.
  const std::vector<int16_t>& Captured() const { return captured_; }

 private:
  void MixUpTo(uint32_t now);
  void FinishRecording();

  HeadlessClock& clock_;
  IAudioMix* mix_ = nullptr;
  std::string recordPath_;
  std::FILE* record_ = nullptr;
  uint64_t recordedFrames_ = 0;
  bool keep_ = false;
  bool unavailable_ = false;
  uint32_t last_ = 0;
  uint64_t elapsedMs_ = 0;
  uint64_t framesMixed_ = 0;
  std::vector<int16_t> chunk_;
  std::vector<int16_t> captured_;
};

}  // namespace shiori::platform::headless
