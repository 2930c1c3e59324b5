// The commands of the subsystems still to come, registered under their
// names in the interpreter's table with named handlers that do nothing yet.
// Each subsystem fills in its handlers' bodies (they receive the engine core
// as `user`; the arguments are in the interpreter's slots).
#include "app/script_host.h"
#include "app/sound/sound_service.h"
#include "script/command_table.h"
#include "script/interpreter.h"

namespace shiori {
namespace {

using script::Interpreter;

// ---- Message windows and text display.
void CommandWnd(Interpreter&, void*) {}
void CommandCls(Interpreter&, void*) {}
void CommandWndon(Interpreter&, void*) {}
void CommandWndoff(Interpreter&, void*) {}

// ---- Choices, prompts and buttons.
void CommandBtn(Interpreter&, void*) {}
void CommandBtnset(Interpreter&, void*) {}
void CommandBtnreset(Interpreter&, void*) {}
void CommandBtnon(Interpreter&, void*) {}
void CommandBtnoff(Interpreter&, void*) {}
void CommandBtnenable(Interpreter&, void*) {}
void CommandBtndisable(Interpreter&, void*) {}
void CommandRbtn(Interpreter&, void*) {}

// (Sprites, backgrounds and gauges: scene_commands.cpp.)

// (Sound: app/sound/sound_commands.cpp.)

// ---- Movies.
void CommandAvi(Interpreter&, void*) {}
void CommandMovie(Interpreter&, void*) {}

}  // namespace

void CVomBase::RegisterLaterCommands() {
  struct Entry {
    const char* name;
    script::CommandHandler handler;
  };
  static constexpr Entry entries[] = {
      {"wnd", CommandWnd},
      {"cls", CommandCls},
      {"wndon", CommandWndon},
      {"wndoff", CommandWndoff},
      {"btn", CommandBtn},
      {"btnset", CommandBtnset},
      {"btnreset", CommandBtnreset},
      {"btnon", CommandBtnon},
      {"btnoff", CommandBtnoff},
      {"btnenable", CommandBtnenable},
      {"btndisable", CommandBtndisable},
      {"rbtn", CommandRbtn},
      {"avi", CommandAvi},
      {"movie", CommandMovie},
  };
  for (const Entry& e : entries)
    script->interpreter.SetHandler(script::FindWord(script::kCommandNames, e.name), e.handler,
                                   this);
  RegisterSceneCommands();
  RegisterMessageCommands();
  RegisterButtonCommands();
  RegisterTransitionCommands();
  sound->RegisterCommands(script->interpreter);
  RegisterAutoSkipCommands();
  RegisterEffectCommands();
  RegisterWeatherCommands();
  RegisterBacklogCommands();
}

}  // namespace shiori
