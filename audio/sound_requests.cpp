/*
 * Turns the script's sound requests into player calls: it picks a channel by kind (music,
 * ambience, voice or an effect slot), checks the on/off settings, works out the loop rule, finds
 * the sound through the host's resources and hands the player a PlayRequest. It remembers the
 * current names and loop modes, so that switching music or effects back on, a sound's end and a
 * fade's end can restart or clear them. The player's callbacks (OnSoundEnded, ChannelStopped,
 * FadeFinished) feed back into that state. Until Initialise opens a device, PlaySound returns 1
 * and the stop and switch calls do nothing.
 */
#include "audio/sound_requests.h"

#include <algorithm>

#include "audio/attenuation.h"
#include "audio/lip_sync.h"
#include "audio/player_messages.h"
#include "audio/speaker_tables.h"
#include "platform/message_box.h"
#include "res/resource_messages.h"
#include "res/sound_names.h"

namespace shiori::audio {
namespace {

// Fade length used when FadeOrStop is given zero or a negative time.
constexpr uint32_t kDefaultFadeMs = 1200;

// Slot 0 is the first effect channel; callers clamp or range-check the slot first.
int EffectChannel(int slot) {
  return kFirstEffectChannel + slot;
}

// ASCII-only case folding: bytes outside A-Z, such as Shift-JIS bytes, are compared exactly.
bool SameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

SoundRequests::SoundRequests(ISoundRequestHost& host) : host_(host), player_(*this) {}

SoundRequests::~SoundRequests() {
  Shutdown();
}

// Calling it again once open does nothing; a null device or a failed Open shows a warning and
// leaves sound unavailable.
bool SoundRequests::Initialise(platform::IAudioDevice* device) {
  if (available_) return true;
  if (device == nullptr || !device->Open(player_)) {
    host_.Box().Show(host_.Owner(), text::kNoSoundDevice, res::kCaptionWarning, platform::kMbOk);
    return false;
  }
  device_ = device;
  player_.Start();
  available_ = true;
  return true;
}

// Also run by the destructor; a second call does nothing because available_ is cleared.
void SoundRequests::Shutdown() {
  if (!available_) return;
  player_.Shutdown();
  device_->Close();
  device_ = nullptr;
  available_ = false;
}

void SoundRequests::Report(std::string_view text, std::string_view caption) {
  host_.Box().Show(host_.Owner(), text, caption, platform::kMbOk);
}

// For the voice, the speaker's setting lowers what the voice setting leaves: voice 40, speaker 50
// gives 40 + 50 * 60 / 100 = 70. The speaker index is clamped into the table.
int SoundRequests::AttenuationSetting(int channel) {
  const SoundSettings s = host_.Settings();
  if (channel == kMusicChannel) return s.musicAttenuation;
  if (channel == kVoiceChannel) {
    // The voice setting, lowered further by the speaker's own.
    const int v = s.voiceAttenuation;
    const int speakerValue =
        s.speakerAttenuation[static_cast<size_t>(std::clamp(speaker, 0, kSpeakerCount - 1))];
    return v + speakerValue * (100 - v) / 100;
  }
  return s.effectsAttenuation;
}

// Returns 0 only when the sound is not found or the player refuses it; 1 otherwise, including when
// the kind is switched off or skipped. Mode 0 loops music and ambience, mode 1 holds the script on
// an effect, mode 2 loops an effect.
int SoundRequests::PlaySound(int mode, std::string_view name, SoundKind kind, int slot) {
  if (!available_) return 1;
  const SoundSettings settings = host_.Settings();
  int channel = 0;
  switch (kind) {
    case SoundKind::kBgm:
      channel = kMusicChannel;
      if (player_.Busy(channel)) player_.StopChannel(channel);
      musicLoop = mode == 0 ? kLoopForever : kLoopOnce;
      // The name is kept as asked for, without an extension, while music is off.
      if (settings.musicOn == 0) {
        // Remembered, so that switching music on can start it.
        currentMusic = std::string(name);
        return 1;
      }
      break;
    case SoundKind::kEnv:
      channel = kAmbienceChannel;
      if (player_.Busy(channel)) player_.StopChannel(channel);
      ambienceLoop = mode == 0 ? kLoopForever : kLoopOnce;
      if (settings.effectsOn == 0) {
        currentAmbience = std::string(name);
        return 1;
      }
      break;
    case SoundKind::kCv:
      channel = kVoiceChannel;
      if (settings.voiceOn == 0) return 1;
      break;
    case SoundKind::kSe:
      slot = std::clamp(slot, 0, kEffectSlots - 1);
      if (player_.Busy(EffectChannel(slot))) StopSe(EffectChannel(slot));
      if (mode == 1) {
        // An effect the script waits for plays alone, in slot 0.
        for (int s = 0; s < kEffectSlots; ++s) StopSe(EffectChannel(s));
        slot = 0;
        effectMode = kEffectHoldsScript;
      } else {
        effectMode = mode == 2 ? kEffectLoop : kEffectOnce;
      }
      channel = EffectChannel(slot);
      if (settings.effectsOn == 0) return 1;
      break;
  }

  const SoundNames names = MakeSoundNames(name);
  if (kind == SoundKind::kCv) {
    const SpeakerMatch match = FindSpeaker(name);
    // Bit 0 of the voice filter admits the speakers of table A, bit 1 those of table B.
    if ((match.inTableA && !(settings.voiceFilter & 1)) ||
        (match.inTableB && !(settings.voiceFilter & 2)))
      return 1;
    // Set before the speaker's on/off check, so AttenuationSetting uses this speaker even when the
    // voice is then refused.
    speaker = match.speaker;
    if (settings.speakerOn[static_cast<size_t>(match.speaker)] == 0) return 1;
    if (player_.Busy(kVoiceChannel)) {
      player_.MarkEndNotified(kVoiceChannel);
      player_.StopChannel(kVoiceChannel);
    }
  }

  PlayRequest request;
  request.channel = channel;
  if (kind == SoundKind::kBgm) {
    // Loop points are looked up by the .ogg form of the name.
    const LoopPoints points = MusicLoopPoints(names.ogg);
    request.loop = {musicLoop == kLoopForever, points.start, points.end};
  } else if (kind == SoundKind::kEnv) {
    request.loop.loops = ambienceLoop == kLoopForever;
  } else if (kind == SoundKind::kSe) {
    // Only the first slot loops.
    request.loop.loops = effectMode == kEffectLoop && slot == 0;
  }

  ResourceLookup& resources = host_.Resources();
  if (kind == SoundKind::kCv) {
    // The voice archive is reopened for each voice; ChannelStopped closes it when the voice
    // channel stops.
    resources.ReopenVoiceArchive();
    if (host_.LipSyncSpriteShown()) {
      // Timing data is loaded only while the lip-sync sprite is shown, and the mouths are not
      // started while the backlog is viewed.
      if (LipSyncBuffer* lip = host_.LipSync()) lip->data = resources.ReadLipSync(names.cog);
      if (!host_.BacklogViewed()) StartLipSync(names.cog);
    }
  }

  const SoundLocation where = resources.FindSound(kind, name, host_.Box(), host_.Owner());
  switch (where.where) {
    case SoundLocation::Where::kNotFound:
      return 0;
    case SoundLocation::Where::kArchiveUnavailable:
      return 1;  // the voice disc is not there: the game goes on without voices
    case SoundLocation::Where::kLooseFile: {
      // Skipping passes over loose effects (a developer's replaced sounds).
      if (kind == SoundKind::kSe && IsSkipping(host_.SkipState())) return 1;
      request.fsPath = where.path;
      const size_t slash = where.path.find_last_of('/');
      request.name = slash == std::string::npos ? where.path : where.path.substr(slash + 1);
      // The name as asked for keeps its case; the file's own extension decides.
      break;
    }
    case SoundLocation::Where::kArchiveMember:
      request.archive = where.archive;
      request.name = where.member;
      break;
  }
  // On a refused play the remembered names are left as they were.
  if (player_.Play(request) == 0) return 0;

  // The name as played, with its extension (a name asked for again with a
  // dot is used as it stands).
  const std::string& played = request.name;
  // Stored with the extension, so a looping replay from OnSoundEnded passes a dotted name and
  // MusicOn compares without the last four characters.
  if (kind == SoundKind::kBgm) currentMusic = played;
  if (kind == SoundKind::kEnv) currentAmbience = played;
  if (kind == SoundKind::kSe) {
    currentEffect = played;
    if (effectMode == kEffectHoldsScript && slot == 0) host_.SetWaitState(kWaitEffect);
  }
  return 1;
}

// A backlog wait is left in place; any other wait is cleared.
void SoundRequests::ReleaseEffectWait() {
  if (host_.WaitState() != kWaitBacklog) host_.SetWaitState(0);
}

void SoundRequests::StopSe(int channel) {
  if (!available_) return;
  if (channel == kVoiceChannel && player_.Busy(channel)) player_.MarkEndNotified(channel);
  if (channel == EffectChannel(0) && effectMode == kEffectHoldsScript) ReleaseEffectWait();
  player_.StopChannel(channel);
}

// Music, ambience and a looping slot-0 effect restart by name through PlaySound when they end; a
// held effect releases the script instead.
void SoundRequests::OnSoundEnded(int channel) {
  if (!available_ || channel < 0 || channel >= kChannelCount) return;
  if (player_.EndNotified(channel)) player_.StopChannel(channel);
  if (channel == kMusicChannel) {
    if (musicLoop == kLoopForever) PlaySound(0, currentMusic, SoundKind::kBgm, 0);
  } else if (channel == kAmbienceChannel) {
    if (ambienceLoop == kLoopForever) PlaySound(0, currentAmbience, SoundKind::kEnv, 0);
  } else if (channel == EffectChannel(0)) {
    if (effectMode == kEffectHoldsScript)
      ReleaseEffectWait();
    else if (effectMode == kEffectLoop)
      PlaySound(2, currentEffect, SoundKind::kSe, 0);
  }
}

void SoundRequests::ChannelStopped(int channel, bool endWasNotified) {
  if (channel != kVoiceChannel) return;
  // CV.AOS may live on a disc: it is held open only while a voice plays.
  host_.Resources().CloseVoiceArchive();
  if (endWasNotified) host_.MouthsOff();
}

// The state is cleared first so SwitchMusic and SwitchEffects will not restart the sound; clearing
// the wait state also ends the kWaitSoundFade set by FadeOrStop.
void SoundRequests::FadeFinished(int channel) {
  if (channel == kMusicChannel) {
    musicLoop = kLoopStopped;
    currentMusic.clear();
  } else if (channel == kAmbienceChannel) {
    ambienceLoop = kLoopStopped;
    currentAmbience.clear();
  } else if (channel == EffectChannel(0)) {
    effectMode = kEffectOnce;
    currentEffect.clear();
  }
  StopSe(channel);
  host_.SetWaitState(0);
}

// A fade is started only when the channel's kind is on, the fade option is set, the call is not
// immediate and the game is not skipping; otherwise the channel stops at once. In that path any
// channel other than music is treated as ambience.
void SoundRequests::FadeOrStop(int channel, bool enabled, int immediate, int fadeMs) {
  if (enabled && FadeOption() && immediate == 0 && !IsSkipping(host_.SkipState())) {
    const uint32_t ms = fadeMs <= 0 ? kDefaultFadeMs : static_cast<uint32_t>(fadeMs);
    player_.StartFade(channel, ms, 100 - AttenuationSetting(channel));
    host_.SetWaitState(kWaitSoundFade);
    return;
  }
  if (channel == kMusicChannel) {
    musicLoop = kLoopStopped;
    currentMusic.clear();
  } else {
    ambienceLoop = kLoopStopped;
    currentAmbience.clear();
  }
  player_.StopChannel(channel);
}

// With "bgm01.ogg" playing, MusicOn("bgm01") finds the first 9 - 4 characters equal and returns
// false without playing.
bool SoundRequests::MusicOn(std::string_view name, int mode) {
  // The music already playing (whatever its mode) is not started again.
  if (currentMusic.size() >= 4 &&
      name == std::string_view(currentMusic).substr(0, currentMusic.size() - 4))
    return false;
  PlaySound(mode, name, SoundKind::kBgm, 0);
  return true;
}

void SoundRequests::MusicOff(int immediate, int fadeMs) {
  // Locked music and an empty name both leave the music playing.
  if (musicLocked || currentMusic.empty()) return;
  FadeOrStop(kMusicChannel, host_.Settings().musicOn != 0, immediate, fadeMs);
}

void SoundRequests::AmbienceOff(int immediate, int fadeMs) {
  if (currentAmbience.empty()) return;
  FadeOrStop(kAmbienceChannel, host_.Settings().effectsOn != 0, immediate, fadeMs);
}

void SoundRequests::EffectOff(int slot) {
  // -1 stops every slot; any other slot out of range is ignored.
  if (slot == -1) {
    for (int s = 0; s < kEffectSlots; ++s) StopSe(EffectChannel(s));
  } else if (slot >= 0 && slot < kEffectSlots) {
    StopSe(EffectChannel(slot));
  }
}

void SoundRequests::VoiceOn(std::string_view name, bool unreadLine) {
  // Recorded even when the voice is not played.
  lastVoice = std::string(name);
  const int skip = host_.SkipState();
  // Plays while skipping is allowed or the rest of the text is skipped and voiceSkipLevel is at
  // most 3, or on an unread line when voiceOnUnreadLines is 1.
  if ((skip == kSkipAllowed || skip == kSkipRestOfText) && voiceSkipLevel <= 3)
    PlaySound(1, name, SoundKind::kCv, 0);
  else if (voiceOnUnreadLines == 1 && unreadLine)
    PlaySound(1, name, SoundKind::kCv, 0);
}

void SoundRequests::VoiceOff() {
  if (!available_) return;
  if (player_.Busy(kVoiceChannel)) player_.MarkEndNotified(kVoiceChannel);
  player_.StopChannel(kVoiceChannel);
}

void SoundRequests::ResetChannels() {
  if (!available_) return;
  // Locked music keeps playing and keeps its loop mode. currentMusic is not cleared, but
  // kLoopStopped keeps SwitchMusic from restarting it.
  if (!musicLocked) {
    player_.StopChannel(kMusicChannel);
    musicLoop = kLoopStopped;
  }
  player_.StopChannel(kAmbienceChannel);
  currentAmbience.clear();
  ambienceLoop = kLoopStopped;
  VoiceOff();
  StopSe(EffectChannel(0));
}

void SoundRequests::StartLipSync(std::string_view cogName) {
  // Mouths are switched on only for timing names starting with "mwd" in any case; the start time
  // is recorded for every voice that reaches here.
  if (cogName.size() >= 3 && SameNoCase(cogName.substr(0, 3), "mwd")) host_.MouthsOn();
  if (LipSyncBuffer* lip = host_.LipSync()) lip->voiceStart = host_.Now();
}

}  // namespace shiori::audio

namespace shiori::audio {

void SoundRequests::SwitchMusic(bool on) {
  if (!available_) return;
  if (!on) {
    player_.StopChannel(kMusicChannel);
  } else if (!currentMusic.empty() && musicLoop != kLoopStopped && !player_.Busy(kMusicChannel)) {
    const int loop = musicLoop;
    PlaySound(loop == kLoopForever ? 0 : 1, currentMusic, SoundKind::kBgm, 0);
  }
}

void SoundRequests::SwitchEffects(bool on) {
  if (!available_) return;
  if (!on) {
    player_.StopChannel(kAmbienceChannel);
    for (int s = 0; s < kEffectSlots; ++s) StopSe(EffectChannel(s));
  } else if (!currentAmbience.empty() && ambienceLoop != kLoopStopped &&
             !player_.Busy(kAmbienceChannel)) {
    const int loop = ambienceLoop;
    PlaySound(loop == kLoopForever ? 0 : 1, currentAmbience, SoundKind::kEnv, 0);
  }
}

void SoundRequests::SwitchVoice(bool on) {
  if (available_ && !on) StopSe(kVoiceChannel);
}

void SoundRequests::ApplyVolumes() {
  if (!available_) return;
  for (int channel = 0; channel < kChannelCount; ++channel) {
    // Channels that are idle or fading are skipped, so a running fade is not overridden.
    if (player_.Busy(channel) && !player_.Fading(channel))
      player_.SetChannelVolume(LevelOfAttenuation(AttenuationSetting(channel)), channel);
  }
}

void SoundRequests::SetMusicAttenuation(int attenuation) {
  if (available_)
    player_.SetChannelVolume(LevelOfAttenuation(std::clamp(attenuation, 0, 100)), kMusicChannel);
}

// Percent 0 keeps the setting and 100 silences: setting 20 at 50 percent gives 20 + 80 * 50 / 100
// = 60, a level of -1800.
void SoundRequests::MusicFadeStep(int percent) {
  if (!available_ || !player_.Busy(kMusicChannel)) return;
  const int a = AttenuationSetting(kMusicChannel);
  const int faded = a + (100 - a) * std::clamp(percent, 0, 100) / 100;
  player_.SetChannelVolume(LevelOfAttenuation(faded), kMusicChannel);
}

}  // namespace shiori::audio
