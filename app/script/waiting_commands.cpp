// The commands no subsystem binds yet: once every subsystem has bound its
// own, each named slot left without a handler traces its name when a script
// runs it.
#include "app/script/script_service_impl.h"

namespace shiori {

void ScriptServiceImpl::RunWaitingCommand(script::Interpreter&, void* waitingCommand) {
  const WaitingCommand& command = *static_cast<const WaitingCommand*>(waitingCommand);
  command.hooks->CommandNotBuiltYet(command.name);
}

void ScriptServiceImpl::RegisterWaitingCommands() {
  script::Interpreter& in = runtime_->interpreter;
  for (int number = 0; number < script::kCommandSlots; ++number) {
    const char* name = script::CommandAt(number).name;
    if (in.HandlerAt(number) != nullptr || std::string_view(name) == "dummy" || *name == '\0')
      continue;
    WaitingCommand& slot = runtime_->waitingCommands[static_cast<size_t>(number)];
    slot = {&needs_.hooks, name};
    in.SetHandler(number, RunWaitingCommand, &slot);
  }
}

std::vector<std::string> ScriptServiceImpl::CommandsNotBuiltYet() const {
  std::vector<std::string> names;
  if (!runtime_) return names;
  for (int number = 0; number < script::kCommandSlots; ++number)
    if (runtime_->interpreter.HandlerAt(number) == RunWaitingCommand)
      names.emplace_back(script::CommandAt(number).name);
  return names;
}

}  // namespace shiori
