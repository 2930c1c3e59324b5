// The transitions and fades in the command table: ud, bout, bin, wout and
// win.
#include "scene/transition_commands.h"
#include "app/scene/scene_service_impl.h"
#include "script/command_table.h"
#include "script/interpreter.h"

namespace shiori {
namespace {

void CommandUd(script::Interpreter& in, void* user) {
  SceneServiceImpl& scene = SceneOf(user);
  const script::ArgumentSlots& args = in.engine.args;
  SceneContext ctx = scene.Context();
  const int e = args.Int(0);
  // `ud 2` names its mask in the second slot; the others take a number there.
  const bool masked = e == 2 && args.type[1] == script::kArgString;
  StartSceneUpdate(ctx, scene.Transitions(), scene, e, masked ? 0 : args.Int(1),
                   masked ? args.String(1) : std::string_view{}, args.Int(2));
}

template <int kKind>
void CommandFade(script::Interpreter& in, void* user) {
  SceneServiceImpl& scene = SceneOf(user);
  SceneContext ctx = scene.Context();
  StartFade(ctx, scene, kKind, in.engine.args.Int(0));
}

}  // namespace

void RegisterTransitionCommands(script::Interpreter& interpreter, SceneServiceImpl& scene) {
  struct Entry {
    const char* name;
    script::CommandHandler handler;
  };
  static constexpr Entry entries[] = {
      {"ud", CommandUd},
      {"bout", CommandFade<kEffectFadeOutBlack>},
      {"bin", CommandFade<kEffectFadeInBlack>},
      {"wout", CommandFade<kEffectFadeOutWhite>},
      {"win", CommandFade<kEffectFadeInWhite>},
  };
  for (const Entry& e : entries)
    interpreter.SetHandler(script::FindWord(script::kCommandNames, e.name), e.handler, &scene);
}

}  // namespace shiori
