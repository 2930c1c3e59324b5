// The real audio device: SDL's default output at 44,100 Hz, 16-bit stereo
// (SDL converts when the hardware wants another format), whose callback
// pulls the engine's mix.
#pragma once

#include <cstdint>

#include "platform/audio_device.h"

namespace shiori::platform::sdl {

class SdlAudio final : public IAudioDevice {
 public:
  SdlAudio() = default;
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  bool Open(IAudioMix& mix) override;
  void Close() override;

 private:
  static void Callback(void* self, uint8_t* stream, int length);

  IAudioMix* mix_ = nullptr;
  uint32_t device_ = 0;
  bool subsystemUp_ = false;
};

}  // namespace shiori::platform::sdl
