// The commands of the subsystems, bound in the interpreter's table by each
// subsystem's own file; whatever is left without a handler is traced as not
// built yet when a script uses it.
#include "app/not_built_yet.h"
#include "app/script_host.h"
#include "app/sound/sound_service.h"
#include "script/interpreter.h"

namespace shiori {

void CVomBase::RegisterLaterCommands() {
  scene->RegisterCommands(script->interpreter);
  RegisterMessageCommands();
  sound->RegisterCommands(script->interpreter);
  RegisterAutoSkipCommands();
  RegisterBacklogCommands();
  RegisterWaitingCommands(*this, script->interpreter, script->waitingCommands);
}

}  // namespace shiori
