// The sound service: the engine's side of the sound requests (settings,
// archives, the script's wait and skip states, the mouths of the sprites),
// the start-up and teardown of the player, the tick, the end-of-sound
// message, the voice's lip-sync timing and the saved games' sound state.
#include "app/sound/sound_service_impl.h"

#include "app/sound/voice_lines.h"
#include "app/window.h"
#include "audio/lip_sync.h"
#include "gfx/animation_sequences.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "save/save_image.h"
#include "save/system_settings.h"
#include "scene/sprite_table.h"

namespace shiori {
namespace {

// Sprites whose mouths move with a voice: shown, with grouped animation.
bool HasMouths(const GraphicRecord& r) {
  return r.Shown() && r.bodyType == 2;
}

// The mouths of a voice named mwd... are those of the sprites named T1
// followed by something other than a digit.
bool IsMouthSprite(const GraphicRecord& r) {
  const std::string_view name = r.Name();
  // For example, T1a passes; T10 fails for its digit and T1 fails for being under three
  // characters.
  return HasMouths(r) && name.size() >= 3 && name[0] == 'T' && name[1] == '1' &&
         !(name[2] >= '0' && name[2] <= '9');
}

void SetMouths(SpriteTable& sprites, int32_t on) {
  for (GraphicRecord& r : sprites.sprites) {
    if (!IsMouthSprite(r)) continue;
    // Group 0 is never touched. For each later group g, the sequence numbered g is looked up, and
    // only a mode 2 sequence sets that group's lipSync flag.
    for (size_t g = 1; g < r.groupRecords.size(); ++g) {
      const std::optional<SequenceView> seq = FindSequence(r.sequences, static_cast<int>(g));
      if (seq && seq->mode == 2) r.groupRecords[g].lipSync = on;
    }
  }
}

}  // namespace

// Callers hold only the SoundService interface, and the implementation type stays behind the
// factory.
std::unique_ptr<SoundService> MakeSoundService(const SoundServiceNeeds& needs) {
  return std::make_unique<SoundServiceImpl>(needs);
}

// requests_ receives *this as its host. It is declared last, so needs_, window_ and voiceTiming_
// are already built when its constructor runs.
SoundServiceImpl::SoundServiceImpl(const SoundServiceNeeds& needs)
    : needs_(needs), requests_(*this) {}

SoundServiceImpl::~SoundServiceImpl() {
  // Shutting the requests down here covers a service destroyed without an explicit Shutdown,
  // before the members they call back into go away.
  requests_.Shutdown();
}

void SoundServiceImpl::Initialise(CWindow* window) {
  // window_ is set before the requests start, because Owner and PostSoundEnded read it once the
  // player runs.
  window_ = window;
  requests_.Initialise(needs_.device);
}

void SoundServiceImpl::Shutdown() {
  requests_.Shutdown();
}

void SoundServiceImpl::Tick() {
  requests_.Tick();
}

void SoundServiceImpl::OnSoundEnded(int channel) {
  requests_.OnSoundEnded(channel);
}

void SoundServiceImpl::ResetChannels() {
  requests_.ResetChannels();
}

void SoundServiceImpl::PlayVoice(std::string_view name) {
  // A first argument of 1 plays once and 0 loops, as PlayMusic's mapping shows.
  requests_.PlaySound(1, name, SoundKind::kCv, 0);
}

void SoundServiceImpl::StopVoice() {
  requests_.VoiceOff();
}

bool SoundServiceImpl::VoicePlaying() {
  // Without an available player nothing can play, so false is returned without querying it.
  return requests_.Available() && requests_.player().Busy(audio::kVoiceChannel);
}

void SoundServiceImpl::PlaySystemSound(std::string_view sjisName) {
  requests_.PlaySound(0, sjisName, SoundKind::kSe, 0);
}

void SoundServiceImpl::StopSystemSound() {
  requests_.EffectOff(0);
}

bool SoundServiceImpl::SystemSoundPlaying() {
  return requests_.Available() && requests_.player().Busy(audio::kFirstEffectChannel);
}

const VoiceTiming* SoundServiceImpl::CurrentVoiceTiming() {
  // The result is null when there is no player, no lip-sync buffer, or no voice busy on its
  // channel.
  if (!requests_.Available() || !needs_.lipSync) return nullptr;
  if (!requests_.player().Busy(audio::kVoiceChannel)) return nullptr;
  const std::vector<uint8_t>& data = needs_.lipSync->data;
  // From byte 20: up to 16 intervals of two little-endian 32-bit values.
  voiceTiming_.start = needs_.lipSync->voiceStart;
  // Every pair is reset to -1,-1 first, so slots beyond the end of a short buffer read as empty.
  for (auto& pair : voiceTiming_.pairs) pair = {-1, -1};
  for (size_t i = 0; i < voiceTiming_.pairs.size(); ++i) {
    // Pair 0 occupies bytes 20-27 and pair 1 bytes 28-35. A 40-byte buffer yields two pairs,
    // because pair 2 would need bytes 36-43 and 44 > 40 breaks the loop.
    const size_t at = 20 + i * 8;
    if (at + 8 > data.size()) break;
    for (int k = 0; k < 2; ++k) {
      uint32_t v = 0;
      // Bytes are combined low byte first: 0x10,0x00,0x00,0x00 gives 16. A value above INT32_MAX
      // becomes negative through the int32_t cast.
      for (int b = 0; b < 4; ++b) v |= uint32_t{data[at + k * 4 + b]} << (8 * b);
      voiceTiming_.pairs[i][static_cast<size_t>(k)] = static_cast<int32_t>(v);
    }
  }
  // The pointer refers to a member rebuilt on every call, so its contents change with the next
  // call.
  return &voiceTiming_;
}

void SoundServiceImpl::WriteTo(save::SaveImage& image) const {
  image.musicLoop = requests_.musicLoop;
  // The lock is written as 1 or 0, and ReadFrom treats any nonzero value as locked.
  image.musicLock = requests_.musicLocked ? 1 : 0;
  image.musicName = requests_.currentMusic;
  image.effectMode = requests_.effectMode;
  image.effectName = requests_.currentEffect;
  image.ambienceLoop = requests_.ambienceLoop;
  image.ambienceName = requests_.currentAmbience;
}

// Only the fields are restored here; nothing plays until ResumeAfterLoad.
void SoundServiceImpl::ReadFrom(const save::SaveImage& image) {
  requests_.musicLoop = image.musicLoop;
  requests_.musicLocked = image.musicLock != 0;
  requests_.currentMusic = image.musicName;
  requests_.effectMode = image.effectMode;
  requests_.currentEffect = image.effectName;
  requests_.ambienceLoop = image.ambienceLoop;
  requests_.currentAmbience = image.ambienceName;
}

void SoundServiceImpl::StopEveryChannel() {
  // Channels 0 to kChannelCount - 1 all go through StopSe.
  for (int channel = 0; channel < audio::kChannelCount; ++channel) requests_.StopSe(channel);
}

void SoundServiceImpl::ResumeAfterLoad(const save::SaveImage& image) {
  const int musicLoop = image.musicLoop;
  // Music saved as looping forever restarts with 0 (loop), and any other loop value plays it once.
  // musicLoop is written after PlaySound, so the saved value is what remains.
  if (!image.musicName.empty())
    requests_.PlaySound(musicLoop == audio::kLoopForever ? 0 : 1, image.musicName, SoundKind::kBgm,
                        0);
  requests_.musicLoop = musicLoop;
  // Ambience restarts only when it was looping forever; a one-shot ambience is not replayed.
  if (!image.ambienceName.empty() && image.ambienceLoop == audio::kLoopForever)
    requests_.PlaySound(0, image.ambienceName, SoundKind::kEnv, 0);
}

audio::SoundSettings SoundServiceImpl::Settings() {
  const SystemSettings& s = needs_.settings;
  // The settings are built afresh from the live values on every call, so a changed setting reaches
  // the next request.
  return {s.musicOn,          s.voiceOn,
          s.effectsOn,        s.musicAttenuation,
          s.voiceAttenuation, s.effectsAttenuation,
          s.fadeOption,       s.duckingOption,
          s.voiceFilter,      s.speakerAttenuation,
          s.speakerOn};
}

platform::IWindow* SoundServiceImpl::Owner() {
  return window_ ? window_->Handle() : nullptr;
}

void SoundServiceImpl::Sleep(uint32_t ms) {
  needs_.clock.Sleep(ms);
}

void SoundServiceImpl::PostSoundEnded(int channel) {
  // The platform's window queue takes posts from any thread.
  if (platform::IWindow* window = Owner())
    window->PostMessage(platform::kWmSoundEnded, static_cast<uintptr_t>(channel), 0);
}

bool SoundServiceImpl::BacklogViewed() {
  return needs_.voiceLines.BacklogOpen();
}

bool SoundServiceImpl::LipSyncSpriteShown() {
  // Any shown sprite with grouped animation counts here, not only the T1 sprites that MouthsOn and
  // MouthsOff change.
  for (const GraphicRecord& r : needs_.sprites.sprites)
    if (HasMouths(r)) return true;
  return false;
}

void SoundServiceImpl::MouthsOn() {
  SetMouths(needs_.sprites, 1);
}

void SoundServiceImpl::MouthsOff() {
  SetMouths(needs_.sprites, 0);
}

}  // namespace shiori
