// The sound service's inside: the requests and the stream player behind
// them, and the engine's side of the requests. Only app/sound/ and the
// service's tests include this header.
#pragma once

#include "app/sound/sound_service.h"
#include "audio/sound_requests.h"
#include "scene/scene_context.h"

namespace shiori {

// Plays two roles: engine calls through SoundService are forwarded to requests_, and requests_
// calls back through ISoundRequestHost, which is answered from needs_ and window_.
class SoundServiceImpl final : public SoundService, public audio::ISoundRequestHost {
 public:
  explicit SoundServiceImpl(const SoundServiceNeeds& needs);
  ~SoundServiceImpl() override;
  // Copying is deleted because requests_ is constructed with *this as its host.
  SoundServiceImpl(const SoundServiceImpl&) = delete;
  SoundServiceImpl& operator=(const SoundServiceImpl&) = delete;

  // SoundService
  void Initialise(CWindow* window) override;
  void Shutdown() override;
  void RegisterCommands(script::Interpreter& interpreter) override;
  void Tick() override;
  void OnSoundEnded(int channel) override;
  void ResetChannels() override;
  void PlayVoice(std::string_view sjisName) override;
  void StopVoice() override;
  bool VoicePlaying() override;
  void SwitchMusic(bool on) override { requests_.SwitchMusic(on); }
  void SwitchEffects(bool on) override { requests_.SwitchEffects(on); }
  void SwitchVoice(bool on) override { requests_.SwitchVoice(on); }
  void ApplyVolumes() override { requests_.ApplyVolumes(); }
  void MusicFadeStep(int percent) override { requests_.MusicFadeStep(percent); }
  // MusicOff(1, 0) is the same request that bgmoff makes with the arguments 1 and 0.
  void StopMusic() override { requests_.MusicOff(1, 0); }
  void PlayMusic(std::string_view sjisName, bool loop) override {
    // true maps to 0 and false to 1, the loop convention PlaySound uses throughout the service.
    requests_.PlaySound(loop ? 0 : 1, sjisName, SoundKind::kBgm, 0);
  }
  int MusicLoopFlag() override { return requests_.musicLoop; }
  void SetMusicLoopFlag(int flag) override { requests_.musicLoop = flag; }
  bool MusicChannelIdle() override {
    // Without a player the channel reports idle rather than querying a player that is not there.
    return !requests_.Available() || !requests_.player().Busy(audio::kMusicChannel);
  }
  void SetMusicAttenuation(int attenuation) override { requests_.SetMusicAttenuation(attenuation); }
  void StopMusicChannel() override {
    // The channel is stopped in the player directly, so the requests' currentMusic is left as it
    // was, unlike StopMusic, which goes through MusicOff.
    if (requests_.Available()) requests_.player().StopChannel(audio::kMusicChannel);
  }
  void PlaySystemSound(std::string_view sjisName) override;
  void StopSystemSound() override;
  bool SystemSoundPlaying() override;
  const VoiceTiming* CurrentVoiceTiming() override;
  void WriteTo(save::SaveImage& image) const override;
  void ReadFrom(const save::SaveImage& image) override;
  void StopEveryChannel() override;
  void ResumeAfterLoad(const save::SaveImage& image) override;

  // audio::ISoundRequestHost
  audio::SoundSettings Settings() override;
  ResourceLookup& Resources() override { return needs_.resources; }
  platform::IMessageBox& Box() override { return needs_.box; }
  platform::IWindow* Owner() override;
  uint32_t Now() override { return needs_.now(); }
  void Sleep(uint32_t ms) override;
  void PostSoundEnded(int channel) override;
  // skipState and waitState are references into the script's state, so these read and write it
  // live.
  int SkipState() override { return needs_.skipState; }
  uint32_t WaitState() override { return needs_.waitState; }
  void SetWaitState(uint32_t state) override { needs_.waitState = state; }
  bool BacklogViewed() override;
  bool LipSyncSpriteShown() override;
  void MouthsOn() override;
  void MouthsOff() override;
  LipSyncBuffer* LipSync() override { return needs_.lipSync; }

  // The requests behind the commands (the commands and the tests).
  audio::SoundRequests& Requests() { return requests_; }
  IVoiceLines& VoiceLines() { return needs_.voiceLines; }

 private:
  // The references and pointers are copied, not the objects behind them, which must outlive the
  // service.
  SoundServiceNeeds needs_;
  // Null until Initialise. While null, Owner returns null and PostSoundEnded posts nothing.
  CWindow* window_ = nullptr;
  // Filled by CurrentVoiceTiming and handed out by address.
  VoiceTiming voiceTiming_;
  // Last: the player's threads call back into the members above until it
  // is shut down.
  audio::SoundRequests requests_;
};

}  // namespace shiori
