// The sound service: music, ambience, effects and voices as the script, the
// message text, the backlog and the saved games ask for them, and the lip
// sync of the voice playing now. The engine core owns it; the rest of the
// engine reaches sound only through this interface.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace shiori {

class CWindow;
class IVoiceLines;
class ResourceLookup;
struct LipSyncBuffer;
struct SpriteTable;
struct SystemSettings;
struct VoiceTiming;
namespace platform {
class IAudioDevice;
class IClock;
class IMessageBox;
}  // namespace platform
namespace save {
struct SaveImage;
}  // namespace save
namespace script {
class Interpreter;
}  // namespace script

class SoundService {
 public:
  virtual ~SoundService() = default;

  // Starts the player; without a device (after its message) the game runs
  // silent. The window owns the service's message boxes and receives the
  // end of each sound.
  virtual void Initialise(CWindow* window) = 0;
  virtual void Shutdown() = 0;
  // Binds cv, bgmon, bgmoff, envon, envoff, seon, seoff, cvon and cvoff.
  virtual void RegisterCommands(script::Interpreter& interpreter) = 0;

  // The 33 ms tick: fades and ducking.
  virtual void Tick() = 0;
  // The end of a channel's sound, posted to the window by the player.
  virtual void OnSoundEnded(int channel) = 0;
  // Back to the title: music (unless locked), ambience, voice and the first
  // effect stop.
  virtual void ResetChannels() = 0;

  // A voice of the message text or of the backlog, played at once.
  virtual void PlayVoice(std::string_view sjisName) = 0;
  virtual void StopVoice() = 0;
  virtual bool VoicePlaying() = 0;
  // The system screens' sounds: an effect in slot 0, played once.
  // The configuration's changes, once the setting changed: a kind of sound
  // switched on or off (the current music or ambience stops, and starts
  // again), the volumes applied to what plays.
  virtual void SwitchMusic(bool on) = 0;
  virtual void SwitchEffects(bool on) = 0;
  virtual void SwitchVoice(bool on) = 0;
  virtual void ApplyVolumes() = 0;
  // A screen's fade over the music (0 ... 100 of the way to silence), and
  // the music stopped at its end.
  virtual void MusicFadeStep(int percent) = 0;
  virtual void StopMusic() = 0;
  // The music room's own hold on the music channel: a track played once or
  // looping, the channel's loop flag (2 loop, 1 once), whether it is idle,
  // its level now, and the channel stopped with the current music kept.
  virtual void PlayMusic(std::string_view sjisName, bool loop) = 0;
  virtual int MusicLoopFlag() = 0;
  virtual void SetMusicLoopFlag(int flag) = 0;
  virtual bool MusicChannelIdle() = 0;
  virtual void SetMusicAttenuation(int attenuation) = 0;
  virtual void StopMusicChannel() = 0;

  virtual void PlaySystemSound(std::string_view sjisName) = 0;
  virtual void StopSystemSound() = 0;
  virtual bool SystemSoundPlaying() = 0;
  // The voice's lip-sync timing while it plays, for the mouths; null
  // otherwise.
  virtual const VoiceTiming* CurrentVoiceTiming() = 0;

  // Saved games: the music, ambience and effect state into the record and
  // back; before a load every channel stops, after it the music and a
  // looping ambience start again.
  virtual void WriteTo(save::SaveImage& image) const = 0;
  virtual void ReadFrom(const save::SaveImage& image) = 0;
  virtual void StopEveryChannel() = 0;
  virtual void ResumeAfterLoad(const save::SaveImage& image) = 0;
};

// What the sound service is built on. The settings, flags and sprites are
// the engine's live ones: a change shows in the next request.
struct SoundServiceNeeds {
  ResourceLookup& resources;
  const SystemSettings& settings;
  platform::IAudioDevice* device;  // null: no sound
  platform::IMessageBox& box;
  platform::IClock& clock;
  // The engine clock in milliseconds.
  std::function<uint32_t()> now;
  LipSyncBuffer* lipSync;  // null: no lip sync
  // The script's skip and wait states: sound reads both, and holds the
  // script (or lets it go) through the wait state.
  const int& skipState;
  uint32_t& waitState;
  // The sprites whose mouths move with a voice.
  SpriteTable& sprites;
  IVoiceLines& voiceLines;
};

std::unique_ptr<SoundService> MakeSoundService(const SoundServiceNeeds& needs);

}  // namespace shiori
