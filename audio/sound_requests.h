// The sound requests of the script and the screens: which channel a sound
// goes to, whether the settings let it play, whether it loops, where it is
// found, which speaker a voice belongs to, fading music and ambience out,
// and what happens when a sound ends.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "audio/sound_settings.h"
#include "audio/stream_player.h"
#include "common/skip_state.h"
#include "common/wait_state.h"
#include "res/resource_lookup.h"

namespace shiori {
struct LipSyncBuffer;
namespace platform {
class IMessageBox;
class IWindow;
}  // namespace platform
}  // namespace shiori

namespace shiori::audio {

// What the requests need from the engine.
class ISoundRequestHost {
 public:
  virtual ~ISoundRequestHost() = default;
  // A view of the player's settings as they are now.
  virtual SoundSettings Settings() = 0;
  virtual ResourceLookup& Resources() = 0;
  virtual platform::IMessageBox& Box() = 0;
  virtual platform::IWindow* Owner() = 0;
  virtual uint32_t Now() = 0;
  virtual void Sleep(uint32_t ms) = 0;
  // Posts the end of a channel's sound to the main thread (any thread).
  virtual void PostSoundEnded(int channel) = 0;
  virtual int SkipState() = 0;
  virtual uint32_t WaitState() = 0;
  virtual void SetWaitState(uint32_t state) = 0;
  virtual bool BacklogViewed() = 0;
  // Lip sync: whether a shown sprite has mouths to move, and switching the
  // mouths of the `T1` sprites on (voices named mwd...) and off.
  virtual bool LipSyncSpriteShown() = 0;
  virtual void MouthsOn() = 0;
  virtual void MouthsOff() = 0;
  // Null when the engine keeps no lip-sync buffer.
  virtual LipSyncBuffer* LipSync() = 0;
};

// How sound effects play.
enum EffectMode : int { kEffectOnce = 1, kEffectLoop = 2, kEffectHoldsScript = 3 };
// Loop flags of music and ambience.
enum LoopFlag : int { kLoopStopped = 0, kLoopOnce = 1, kLoopForever = 2 };

class SoundRequests final : private IStreamHost {
 public:
  explicit SoundRequests(ISoundRequestHost& host);
  ~SoundRequests() override;

  // Starts the player on `device`; false (with the message shown) when
  // there is no device: the game then runs silent and every request
  // succeeds without effect.
  bool Initialise(platform::IAudioDevice* device);
  void Shutdown();
  bool Available() const { return available_; }
  StreamPlayer& player() { return player_; }

  // 1 handled, 0 failed (the sound was not found or could not be opened).
  int PlaySound(int mode, std::string_view name, SoundKind kind, int slot);
  void StopSe(int channel);
  // The end of a channel's sound, posted by the player.
  void OnSoundEnded(int channel);
  // The 33 ms tick.
  void Tick() {
    if (available_) player_.Tick();
  }

  // The commands.
  // False when `name` is the current music, which then goes on untouched.
  bool MusicOn(std::string_view name, int mode);
  void MusicOff(int immediate, int fadeMs);
  void AmbienceOn(std::string_view name, int mode) { PlaySound(mode, name, SoundKind::kEnv, 0); }
  void AmbienceOff(int immediate, int fadeMs);
  void EffectOn(std::string_view name, int mode, int slot) {
    PlaySound(mode, name, SoundKind::kSe, slot);
  }
  void EffectOff(int slot);
  // `cvon`: plays the voice when the skip rules allow; `unreadLine` says
  // whether the current line is read for the first time.
  void VoiceOn(std::string_view name, bool unreadLine);
  void VoiceOff();
  // Back to the title: music (unless locked), ambience, voice and effect
  // slot 0 stop.
  void ResetChannels();

  // The player's switches, after the setting changed: off stops the kind's
  // channels (the current music and ambience are remembered), on starts the
  // remembered music or ambience again.
  void SwitchMusic(bool on);
  void SwitchEffects(bool on);
  void SwitchVoice(bool on);
  // The volume settings applied to every playing channel at once (a channel
  // fading out keeps its fade).
  void ApplyVolumes();
  // The music taken down by `percent` (0 ... 100) of the volume it has left,
  // as a screen fades out over it.
  void MusicFadeStep(int percent);
  // The music channel at the level of `attenuation` (0 ... 100) now.
  void SetMusicAttenuation(int attenuation);

  // The state the commands and the save files read.
  int musicLoop = kLoopStopped;
  int ambienceLoop = kLoopStopped;
  int effectMode = kEffectOnce;
  std::string currentMusic;
  std::string currentAmbience;
  std::string currentEffect;
  std::string lastVoice;
  bool musicLocked = false;
  int speaker = 0;  // the speaker of the last voice asked for
  // Settings this engine keeps no field for: voices play while skipping up
  // to this level, and on unread lines only when asked.
  int voiceSkipLevel = 0;
  int voiceOnUnreadLines = 0;

 private:
  // IStreamHost
  void Report(std::string_view text, std::string_view caption) override;
  void PostEnded(int channel) override { host_.PostSoundEnded(channel); }
  uint32_t Now() override { return host_.Now(); }
  void Sleep(uint32_t ms) override { host_.Sleep(ms); }
  int AttenuationSetting(int channel) override;
  bool FadeOption() override { return host_.Settings().fadeOption == 1; }
  bool DuckingOption() override { return host_.Settings().duckingOption == 1; }
  void FadeFinished(int channel) override;
  void ChannelStopped(int channel, bool endWasNotified) override;

  void FadeOrStop(int channel, bool enabled, int immediate, int fadeMs);
  void StartLipSync(std::string_view cogName);
  void ReleaseEffectWait();

  ISoundRequestHost& host_;
  StreamPlayer player_;
  platform::IAudioDevice* device_ = nullptr;
  bool available_ = false;
};

}  // namespace shiori::audio
