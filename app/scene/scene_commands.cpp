// The sprite and gauge commands in the interpreter's table: each handler
// hands the parsed argument slots to its scene command (scene/sprite_commands.h)
// with the engine's scene context.
#include "app/scene/scene_service_impl.h"
#include "scene/sprite_commands.h"
#include "script/command_table.h"
#include "script/interpreter.h"

namespace shiori {
namespace {

using SceneCommand = void (*)(SceneContext&, const script::ArgumentSlots&);

template <SceneCommand command>
void Run(script::Interpreter& in, void* user) {
  SceneContext ctx = static_cast<SceneServiceImpl*>(user)->Context();
  command(ctx, in.engine.args);
}

}  // namespace

void RegisterSpriteCommands(script::Interpreter& interpreter, SceneServiceImpl& scene) {
  struct Entry {
    const char* name;
    script::CommandHandler handler;
  };
  static constexpr Entry entries[] = {
      {"spr", Run<CommandSpr>},       {"bg", Run<CommandBg>},       {"bgon", Run<CommandBgon>},
      {"cgon", Run<CommandCgon>},     {"bgoff", Run<CommandBgoff>}, {"cgoff", Run<CommandBgoff>},
      {"chon", Run<CommandChon>},     {"choff", Run<CommandChoff>}, {"ch", Run<CommandCh>},
      {"anmnum", Run<CommandAnmnum>}, {"bmp", Run<CommandBmp>},     {"gg", Run<CommandGg>},
      {"ggon", Run<CommandGgon>},     {"ggoff", Run<CommandGgoff>},
  };
  for (const Entry& e : entries)
    interpreter.SetHandler(script::FindWord(script::kCommandNames, e.name), e.handler, &scene);
}

}  // namespace shiori
