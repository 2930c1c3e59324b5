// Sound in the engine: the requests' side of the engine (settings, archives,
// the script's wait and skip states, the mouths of the sprites), the
// start-up and teardown of the player, the 33 ms tick, the end-of-sound
// message, and the commands cv, bgmon, bgmoff, envon, envoff, seon, seoff,
// cvon and cvoff.

#include "app/app_base.h"
#include "app/script_host.h"
#include "app/vom_base.h"
#include "app/window.h"
#include "audio/lip_sync.h"
#include "gfx/animation_sequences.h"
#include "platform/messages.h"
#include "scene/sprite_commands.h"
#include "script/command_table.h"
#include "script/interpreter.h"
#include "script/script_node.h"

namespace shiori {
namespace {

using script::Interpreter;

// Sprites whose mouths move with a voice: shown, with grouped animation.
bool HasMouths(const GraphicRecord& r) {
  return r.Shown() && r.bodyType == 2;
}

// The mouths of a voice named mwd... are those of the sprites named T1
// followed by something other than a digit.
bool IsMouthSprite(const GraphicRecord& r) {
  const std::string_view name = r.Name();
  // For example, T1b matches, while T12 and the two-letter T1 do not.
  return HasMouths(r) && name.size() >= 3 && name[0] == 'T' && name[1] == '1' &&
         !(name[2] >= '0' && name[2] <= '9');
}

void SetMouths(SpriteTable& sprites, int32_t on) {
  for (GraphicRecord& r : sprites.sprites) {
    if (!IsMouthSprite(r)) continue;
    // Group 0 is skipped. A later group g changes only when the sequence numbered g exists and is
    // in mode 2.
    for (size_t g = 1; g < r.groupRecords.size(); ++g) {
      const std::optional<SequenceView> seq = FindSequence(r.sequences, static_cast<int>(g));
      if (seq && seq->mode == 2) r.groupRecords[g].lipSync = on;
    }
  }
}

// Adapts CVomBase to the requests' host interface. Each query reads or writes the engine's live
// fields, so the requests see changes at once.
class EngineSoundHost final : public audio::ISoundRequestHost {
 public:
  explicit EngineSoundHost(CVomBase& vom) : vom_(vom) {}
  // The live settings are returned by non-const reference, not as a snapshot.
  SystemSettings& Settings() override { return vom_.settings; }
  ResourceLookup& Resources() override { return vom_.resources; }
  platform::IMessageBox& Box() override { return *vom_.app.platform.messageBox; }
  // The result is null when there is no window object; otherwise it is whatever Handle returns.
  platform::IWindow* Owner() override { return vom_.window ? vom_.window->Handle() : nullptr; }
  uint32_t Now() override { return vom_.app.Now(); }
  void Sleep(uint32_t ms) override { vom_.app.platform.clock->Sleep(ms); }
  void PostSoundEnded(int channel) override {
    // The platform's window queue takes posts from any thread.
    if (vom_.window && vom_.window->Handle())
      vom_.window->Handle()->PostMessage(platform::kWmSoundEnded, static_cast<uintptr_t>(channel),
                                         0);
  }
  int SkipState() override { return vom_.skipState; }
  bool BacklogViewed() override { return vom_.backlog.open; }
  uint32_t WaitState() override { return vom_.waitState; }
  // Writing vom_.waitState directly is how the sound side holds or releases the script.
  void SetWaitState(uint32_t state) override { vom_.waitState = state; }
  bool LipSyncSpriteShown() override {
    // Any shown grouped sprite counts, not only the T1 sprites that SetMouths changes.
    for (const GraphicRecord& r : vom_.scene.sprites.sprites)
      if (HasMouths(r)) return true;
    return false;
  }
  void MouthsOn() override { SetMouths(vom_.scene.sprites, 1); }
  void MouthsOff() override { SetMouths(vom_.scene.sprites, 0); }
  LipSyncBuffer* LipSync() override { return vom_.app.lipSync; }

 private:
  CVomBase& vom_;
};

// The handlers receive the CVomBase that RegisterSoundCommands passes as user, and this cast
// relies on that.
CVomBase& Vom(void* user) {
  return *static_cast<CVomBase*>(user);
}

// The root variable `name` becomes a string (made when missing).
void SetRootString(Interpreter& in, std::string_view name, std::string_view value) {
  // FindNode first means an existing variable is updated in place instead of getting a duplicate
  // entry.
  script::ScriptList& root = in.engine.root.variableList;
  if (script::ScriptNode* node = script::FindNode(root, name))
    script::SetNodeString(*node, value);
  else
    script::AppendString(root, name, value);
}

void SetRootInt(Interpreter& in, std::string_view name, int32_t value) {
  script::ScriptList& root = in.engine.root.variableList;
  if (script::ScriptNode* node = script::FindNode(root, name))
    script::SetNodeInt(*node, value);
  else
    script::AppendInt(root, name, value);
}

bool IsString(const script::ArgumentSlots& a, int i) {
  return a.type[i] == script::kArgString;
}

void CommandCv(Interpreter& in, void*) {
  SetRootString(in, "cv", in.engine.args.String(0));
}

void CommandBgmon(Interpreter& in, void* user) {
  const script::ArgumentSlots& a = in.engine.args;
  // A number in the first slot is only stored into bgm, and no music is requested.
  if (!IsString(a, 0)) {
    SetRootInt(in, "bgm", IntArg(a, 0));
    return;
  }
  const std::string_view name = a.String(0);
  // bgm changes only when MusicOn returns true, so the script keeps seeing the last accepted name.
  if (Vom(user).Sound().MusicOn(name, IntArg(a, 1))) SetRootString(in, "bgm", name);
}

void CommandBgmoff(Interpreter& in, void* user) {
  // bgm is emptied before the stop request is made.
  SetRootString(in, "bgm", "");
  Vom(user).Sound().MusicOff(IntArg(in.engine.args, 0), IntArg(in.engine.args, 1));
}

void CommandEnvon(Interpreter& in, void* user) {
  Vom(user).Sound().AmbienceOn(in.engine.args.String(0), IntArg(in.engine.args, 1));
}

void CommandEnvoff(Interpreter& in, void* user) {
  Vom(user).Sound().AmbienceOff(IntArg(in.engine.args, 0), IntArg(in.engine.args, 1));
}

void CommandSeon(Interpreter& in, void* user) {
  const script::ArgumentSlots& a = in.engine.args;
  Vom(user).Sound().EffectOn(a.String(0), IntArg(a, 1), IntArg(a, 2));
}

void CommandSeoff(Interpreter& in, void* user) {
  Vom(user).Sound().EffectOff(IntArg(in.engine.args, 0));
}

void CommandCvon(Interpreter& in, void* user) {
  CVomBase& vom = Vom(user);
  // Marking happens before CurrentLineUnread is read for VoiceOn, and swapping them changes what
  // VoiceOn is told.
  vom.MarkVoiceLineRead();
  // The voice belongs to the next text in the backlog.
  vom.backlog.pendingVoice = std::string(in.engine.args.String(0));
  vom.Sound().VoiceOn(in.engine.args.String(0), vom.CurrentLineUnread());
}

void CommandCvoff(Interpreter&, void* user) {
  Vom(user).Sound().VoiceOff();
}

}  // namespace

// The host is built before the requests, which take it as their host. Both are created once on
// first use, and later calls return the same object.
audio::SoundRequests& CVomBase::Sound() {
  if (!soundHost) soundHost = std::make_unique<EngineSoundHost>(*this);
  if (!sound) sound = std::make_unique<audio::SoundRequests>(*soundHost);
  return *sound;
}

// Sound() creates the requests if needed, and then they start on the platform's audio device.
void CVomBase::InitialiseSound() {
  Sound().Initialise(app.platform.audio.get());
}

void CVomBase::ShutdownSound() {
  // This and the other guarded methods never create the requests, so before the first Sound() call
  // they do nothing.
  if (sound) sound->Shutdown();
}

void CVomBase::ResetSoundChannels() {
  // Unlike the guarded methods, this call creates the requests when they are missing.
  Sound().ResetChannels();
}

void CVomBase::OnSoundEnded(uintptr_t channel) {
  // The channel arrives as the posted message parameter and is narrowed back to int.
  if (sound) sound->OnSoundEnded(static_cast<int>(channel));
}

void CVomBase::SoundTick() {
  if (sound) sound->Tick();
}

void CVomBase::PlayVoice(std::string_view name) {
  // The first argument of 1 plays the voice once.
  Sound().PlaySound(1, name, SoundKind::kCv, 0);
}

const VoiceTiming* CVomBase::CurrentVoiceTiming() {
  // The result is null without requests, an available player or a lip-sync buffer, and also when
  // the voice channel is idle.
  if (!sound || !sound->Available() || !app.lipSync) return nullptr;
  if (!sound->player().Busy(audio::kVoiceChannel)) return nullptr;
  const std::vector<uint8_t>& data = app.lipSync->data;
  // From byte 20: up to 16 intervals of two little-endian 32-bit values.
  voiceTiming.start = app.lipSync->voiceStart;
  // All pairs start as -1,-1, so the slots a short buffer cannot fill stay marked empty.
  for (auto& pair : voiceTiming.pairs) pair = {-1, -1};
  for (size_t i = 0; i < voiceTiming.pairs.size(); ++i) {
    // Pair i sits at 20 + 8i. With 36 bytes only pair 0 fits, since pair 1 would end at byte 36
    // but 28 + 8 = 36 does fit; pair 2 at 36 needs 44 and stops the loop.
    const size_t at = 20 + i * 8;
    if (at + 8 > data.size()) break;
    for (int k = 0; k < 2; ++k) {
      uint32_t v = 0;
      // The low byte comes first, so 0x01,0x02,0x00,0x00 gives 513.
      for (int b = 0; b < 4; ++b) v |= uint32_t{data[at + k * 4 + b]} << (8 * b);
      voiceTiming.pairs[i][static_cast<size_t>(k)] = static_cast<int32_t>(v);
    }
  }
  // The address is of a member that the next call overwrites.
  return &voiceTiming;
}

void CVomBase::RegisterSoundCommands() {
  struct Entry {
    const char* name;
    script::CommandHandler handler;
  };
  static constexpr Entry entries[] = {
      {"cv", CommandCv},       {"bgmon", CommandBgmon},   {"bgmoff", CommandBgmoff},
      {"envon", CommandEnvon}, {"envoff", CommandEnvoff}, {"seon", CommandSeon},
      {"seoff", CommandSeoff}, {"cvon", CommandCvon},     {"cvoff", CommandCvoff},
  };
  // Each command word is found in kCommandNames and bound with this as the user pointer the
  // handlers cast back.
  for (const Entry& e : entries)
    script->interpreter.SetHandler(script::FindWord(script::kCommandNames, e.name), e.handler,
                                   this);
}

}  // namespace shiori
