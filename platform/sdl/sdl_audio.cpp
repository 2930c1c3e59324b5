#include "platform/sdl/sdl_audio.h"

#include <SDL.h>

namespace shiori::platform::sdl {

SdlAudio::~SdlAudio() {
  Close();
}

bool SdlAudio::Open(IAudioMix& mix) {
  if (device_ != 0) return true;
  if (!subsystemUp_) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    subsystemUp_ = true;
  }
  SDL_AudioSpec want;
  SDL_zero(want);
  want.freq = kAudioRate;
  want.format = AUDIO_S16SYS;
  want.channels = kAudioChannels;
  // About 23 ms: short enough for effects to follow the picture, long
  // enough not to starve on a busy machine.
  want.samples = 1024;
  want.callback = &SdlAudio::Callback;
  want.userdata = this;
  mix_ = &mix;
  SDL_AudioSpec have;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    mix_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemUp_ = false;
    return false;
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudio::Close() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);  // waits for a callback in progress
    device_ = 0;
  }
  mix_ = nullptr;
  if (subsystemUp_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemUp_ = false;
  }
}

void SdlAudio::Callback(void* self, uint8_t* stream, int length) {
  auto* audio = static_cast<SdlAudio*>(self);
  const size_t frames = static_cast<size_t>(length) / (sizeof(int16_t) * kAudioChannels);
  audio->mix_->Mix(reinterpret_cast<int16_t*>(stream), frames);
}

}  // namespace shiori::platform::sdl
