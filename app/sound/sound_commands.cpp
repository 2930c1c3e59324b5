// The sound commands of the script: cv, bgmon, bgmoff, envon, envoff, seon,
// seoff, cvon and cvoff. Music and voice names are kept in root variables
// (`bgm`, `cv`) that the script may read.
#include "app/sound/sound_service_impl.h"
#include "app/sound/voice_lines.h"
#include "scene/sprite_commands.h"
#include "script/command_table.h"
#include "script/interpreter.h"
#include "script/script_node.h"

namespace shiori {
namespace {

using script::Interpreter;

// Each handler's user pointer is the SoundServiceImpl that RegisterCommands passes, so this cast
// holds only for handlers bound there.
audio::SoundRequests& Requests(void* user) {
  return static_cast<SoundServiceImpl*>(user)->Requests();
}

// The root variable `name` becomes a string (made when missing).
void SetRootString(Interpreter& in, std::string_view name, std::string_view value) {
  script::ScriptList& root = in.engine.root.variableList;
  if (script::ScriptNode* node = script::FindNode(root, name))
    script::SetNodeString(*node, value);
  else
    script::AppendString(root, name, value);
}

// FindNode runs first, so an existing root variable is changed in place rather than appended a
// second time.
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
  // A non-string first argument only stores that number in the root variable bgm, and no music
  // request is made.
  if (!IsString(a, 0)) {
    SetRootInt(in, "bgm", IntArg(a, 0));
    return;
  }
  const std::string_view name = a.String(0);
  // bgm takes the name only when MusicOn returns true, so a refused request leaves the previous
  // value for the script to read.
  if (Requests(user).MusicOn(name, IntArg(a, 1))) SetRootString(in, "bgm", name);
}

void CommandBgmoff(Interpreter& in, void* user) {
  // bgm is cleared before the stop request, whatever MusicOff then does with its two integer
  // arguments.
  SetRootString(in, "bgm", "");
  Requests(user).MusicOff(IntArg(in.engine.args, 0), IntArg(in.engine.args, 1));
}

void CommandEnvon(Interpreter& in, void* user) {
  Requests(user).AmbienceOn(in.engine.args.String(0), IntArg(in.engine.args, 1));
}

void CommandEnvoff(Interpreter& in, void* user) {
  Requests(user).AmbienceOff(IntArg(in.engine.args, 0), IntArg(in.engine.args, 1));
}

void CommandSeon(Interpreter& in, void* user) {
  const script::ArgumentSlots& a = in.engine.args;
  Requests(user).EffectOn(a.String(0), IntArg(a, 1), IntArg(a, 2));
}

void CommandSeoff(Interpreter& in, void* user) {
  Requests(user).EffectOff(IntArg(in.engine.args, 0));
}

void CommandCvon(Interpreter& in, void* user) {
  IVoiceLines& lines = static_cast<SoundServiceImpl*>(user)->VoiceLines();
  const std::string_view name = in.engine.args.String(0);
  // MarkLineRead runs before LineUnread is queried for VoiceOn, and reordering these calls changes
  // what VoiceOn is told.
  lines.MarkLineRead();
  // The backlog gets the same name, so this voice can be replayed with the text that follows.
  lines.AttachVoiceToNextText(name);
  Requests(user).VoiceOn(name, lines.LineUnread());
}

void CommandCvoff(Interpreter&, void* user) {
  Requests(user).VoiceOff();
}

}  // namespace

void SoundServiceImpl::RegisterCommands(script::Interpreter& interpreter) {
  struct Entry {
    const char* name;
    script::CommandHandler handler;
  };
  static constexpr Entry entries[] = {
      {"cv", CommandCv},       {"bgmon", CommandBgmon},   {"bgmoff", CommandBgmoff},
      {"envon", CommandEnvon}, {"envoff", CommandEnvoff}, {"seon", CommandSeon},
      {"seoff", CommandSeoff}, {"cvon", CommandCvon},     {"cvoff", CommandCvoff},
  };
  // Each name is looked up in kCommandNames and bound with this as the user pointer that the
  // handlers cast back.
  for (const Entry& e : entries)
    interpreter.SetHandler(script::FindWord(script::kCommandNames, e.name), e.handler, this);
}

}  // namespace shiori
