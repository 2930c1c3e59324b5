// What a system screen needs of the running engine while its own loop runs:
// the message pump, the clock, the sound device's step and the system
// sounds, the settings it obeys, its pictures and a trace. The screens
// service answers it; tests answer it with a small engine of their own.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace shiori {

class IModeHost {
 public:
  virtual ~IModeHost() = default;

  // One pass of the engine's message pump (one message at most, then the
  // pump's sleep): false once the program is ending.
  virtual bool Pump() = 0;
  virtual uint32_t Now() = 0;
  // The sound device's fade and ducking step (the frame loop stands still).
  virtual void SoundTick() = 0;

  // Effect slot 0, where the screens' sounds play.
  virtual void PlaySystemSound(std::string_view name) = 0;
  virtual void StopSystemSound() = 0;
  virtual bool SystemSoundPlaying() = 0;

  // The player's setting that turns every screen fade off.
  virtual bool NoScreenEffects() = 0;
  // A screen picture by file name: a loose file under grp, else the
  // graphics archive, else the same name as .cmp; empty when there is none.
  virtual std::vector<uint8_t> LoadPictureFile(std::string_view name) = 0;

  // A screen that cannot make its work buffers says so ("メッセージ").
  virtual void ShowMessage(const char* sjisText) = 0;
  // One line of the engine's trace (headless runs, --trace).
  virtual void Trace(std::string_view what, std::string_view detail) = 0;
};

}  // namespace shiori
