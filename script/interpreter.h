// The interpreter: the script steps the frame loop calls, the execution of
// one line, and the 256-slot command table.
//
// One call of ExecuteLine advances the innermost context one line and runs
// it. The frame loop repeats steps while `runAgain` stays 1, so a run of
// statements costs one frame; text, choices and waiting commands clear it.
// Whatever a script holds, execution never goes past its "::END" line: a
// context that stands on it (or on no line) stays there.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/engine_flags.h"
#include "common/wait_state.h"
#include "script/command_table.h"
#include "script/script_engine.h"

namespace shiori::script {

class Interpreter;
// A command handler; `user` is what was registered with it.
using CommandHandler = void (*)(Interpreter& interpreter, void* user);

// The engine's side of the interpreter: the clock, the window and the work
// of subsystems above the script engine (displays, sound, screens, files).
// Every hook must be provided: what is not built yet says so in the host.
class IScriptHost {
 public:
  virtual ~IScriptHost() = default;
  // Milliseconds of the engine clock.
  virtual uint32_t Now() = 0;
  // A line was executed (the per-line trace).
  virtual void LineExecuted(const ScriptContext& context, std::string_view text) = 0;
  // The read-already store, for the root context's position.
  virtual void RecordReadPosition(const ScriptContext& root) = 0;
  virtual void SaveReadMarks() = 0;
  // Auto mode and skipping on text waits (the run step, before it looks at
  // the wait).
  virtual void TextWaitStep() = 0;
  // `backtitle` has put the script back at the title.
  virtual void ReturnedToTitle() = 0;
  // The persistent globals changed: convert and write them.
  virtual void SaveGlobals(const ScriptList& globalList) = 0;
  // The displays: a text line, a choice block, a window selection, a line
  // break of text mode 2.
  virtual void TextLine(std::string_view line) = 0;
  virtual void ChoiceBlock(std::string_view block) = 0;
  virtual void SelectWindow(std::string_view line) = 0;
  virtual void EmptyLine() = 0;
  // The per-scene state ResetStep resets (windows, sprites, buttons, work
  // surfaces, the auto-mode timer, the backlog's pending voice).
  virtual void ResetScene() = 0;
  // The main window's text (Shift-JIS).
  virtual std::string WindowText() = 0;
  virtual void SetWindowText(std::string_view sjis) = 0;
  // A close request to the main window (the shell asks for confirmation).
  virtual void RequestClose() = 0;
  // Return to the title: the sound channels, the backlog and pending text.
  virtual void ResetSoundChannels() = 0;
  virtual void ClearBacklog() = 0;
  // `float`: a system screen (1-10, with `page` for the status screen) or a
  // document opened with the shell's default action.
  virtual void OpenSystemScreen(int which, int page) = 0;
  virtual void OpenDocument(std::string_view sjisTarget) = 0;
  // The message font changed (size, colour, second colour).
  virtual void FontChanged() = 0;
  // The content-variant flag written to the global "Mode01" at the title,
  // and told back after it is written (the menu's check mark).
  virtual int ContentVariant() = 0;
  virtual void ContentVariantWritten() = 0;
};

// The message font the `fnt` command sets.
struct MessageFont {
  int32_t size = 0;
  int32_t color = 0;
  int32_t secondAlpha = 0;
  int32_t secondColor = 0;
};

class Interpreter {
 public:
  Interpreter(ScriptEngine& engine, IScriptHost& host, EngineFlags& flags);

  // Engine start: the predefined variables, `top` on the control stack, the
  // script START from its section START, and the reset step next.
  void Start();
  // The step the frame loop calls: ResetStep once, RunStep after it.
  void Step();
  void ResetStep();
  void RunStep();
  void ExecuteLine(ScriptContext& context);
  // Loads `file` and stands on its START label: the next step runs the
  // line after the label (engine start and the return to the title).
  void LoadSection(std::string_view file);
  // Whether the script stands on its last line ("::END") for good.
  bool Ended() const;
  // The context that runs: the innermost of the chain from the root.
  ScriptContext& Innermost();

  // Ends every macro call: the root context runs again.
  void EndMacros();
  // `backtitle` and the menu's return to title: the script back at TITLE's
  // START with the reset step to come, sound reset, backlog emptied,
  // read-already marks saved. A game without a TITLE script is told so and
  // goes on where it is (false): the stand-in script would leave it stuck
  // for good.
  bool ReturnToTitle();
  // True, with the missing-script message, when there is no TITLE to go to.
  bool TitleScriptMissing();

  // Installs a handler in slot `number` (the later subsystems' commands).
  void SetHandler(int number, CommandHandler handler, void* user = nullptr);
  // The handler in slot `number`; null while the slot has none.
  CommandHandler HandlerAt(int number) const;

  // Shows a script mistake; the fault kinds also name the file and line.
  void Report(std::string_view sjisText, std::string_view sjisCaption);
  void ReportAt(const ScriptContext& context, std::string_view sjisText,
                std::string_view sjisCaption);

  // `reg`, the first root variable: the value commands store their result
  // there, changing its tag to the result's.
  ScriptNode& Reg();
  void SetRegInt(int32_t value);
  void SetRegString(std::string_view value);
  // Copies a value node's tag and value into `reg`.
  void SetRegFrom(const ScriptNode& value);

  // The command line (commands 0-127): the rest of the line after the name.
  const char* workCursor = "";

  ScriptEngine& engine;
  IScriptHost& host;
  // The engine flags, shared with the frame loop and the displays; they
  // live in the engine core.
  EngineFlags& flags;
  // The persistent globals (converted from and to the global file).
  ScriptList globalList;

  // Engine state of the general commands.
  bool resetPending = true;
  int saveAllowed = 1;
  int loadAllowed = 1;
  uint32_t waitStart = 0;
  uint32_t waitDuration = 0;
  std::string windowTitle;
  std::string windowMemo;
  MessageFont font;
  // Lines executed since the start (benchmarks, tests).
  uint64_t linesExecuted = 0;
  // A frame runs at most this many lines in a row: a script that loops
  // without ever waiting still lets the frame loop (and the player's close
  // request) have its turn.
  uint32_t maxLinesPerFrame = 1u << 20;

 private:
  struct Slot {
    CommandHandler handler;
    void* user;
  };
  void RunCommand(ScriptContext& context, const char* line);
  void CallMacro(ScriptContext& context, ScriptNode& macro);
  // Ends a macro call: the child of `parent` is unlinked and what its body
  // left on the control stack removed.
  void EndMacro(ScriptContext& parent);
  ScriptContext* ParentOf(const ScriptContext& context);

  Slot table_[kCommandSlots];
  uint32_t linesThisRun_ = 0;
};

// ---- Lines of each kind (interpreter, variables and control flow files).
void StringAssignment(Interpreter& in, ScriptContext& context, const char* cursor);
void IntegerAssignment(Interpreter& in, ScriptContext& context, const char* cursor);
void Keyword(Interpreter& in, ScriptContext& context, const char* line);
// Whether a line is the `^endm` that ends a macro body.
bool IsMacroEnd(const char* line);

// The variable named by an assignment or a `$` value: the context's list,
// then the root list.
ScriptNode* FindAssignable(Interpreter& in, const ScriptContext& context, std::string_view name);

// ---- The command handlers of the script engine itself.
void RegisterVariableCommands(Interpreter& in);
void RegisterGeneralCommands(Interpreter& in);

// Writes an integer global by the rules of `global` (its old value into
// `reg`) and saves the globals.
void WriteGlobalInt(Interpreter& in, std::string_view name, int32_t value);

// The integer a variable or argument of a value command is read as, and the
// full-width conversions of `num` and `str` (exposed for their tests).
int32_t NumFromText(std::string_view sjis);
std::string FullWidth(std::string_view ascii);

}  // namespace shiori::script
