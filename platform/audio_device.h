// The sound output: one device playing 16-bit stereo at 44,100 Hz that pulls
// the engine's mix. The real backend opens the system's audio device and
// pulls from its own thread; the headless backend pulls as the virtual clock
// advances, so a run's sound is the same every time.
#pragma once

#include <cstddef>
#include <cstdint>

namespace shiori::platform {

inline constexpr int kAudioRate = 44100;
inline constexpr int kAudioChannels = 2;

// What the device pulls from.
class IAudioMix {
 public:
  virtual ~IAudioMix() = default;
  // Fills `frames` stereo frames. Called on the device's thread: it must not
  // block on anything that decodes or reads files.
  virtual void Mix(int16_t* out, size_t frames) = 0;
  // Waits until the work the mix has asked for so far (refills of the
  // buffers) is done. The headless device calls it before each pull so that
  // what is heard never depends on thread timing.
  virtual void Settle() {}
};

class IAudioDevice {
 public:
  virtual ~IAudioDevice() = default;
  // Starts pulling from `mix`; false when no device can be used.
  virtual bool Open(IAudioMix& mix) = 0;
  // Stops pulling; `mix` is not called after this returns.
  virtual void Close() = 0;
};

}  // namespace shiori::platform
