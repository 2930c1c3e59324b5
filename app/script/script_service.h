// The script service: the script engine over the archives, the interpreter
// and its host, the persistent globals in the interpreter's form, and the
// --trace and --dump-vars files. The engine core owns it; the rest of the
// engine reaches the running script only through this interface, and binds
// its commands in the interpreter's table only when the service asks for
// them at start-up.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/engine_flags.h"
#include "save/read_marks.h"
#include "script/interpreter.h"

namespace shiori {

class PersistenceService;
class ResourceLookup;
class ShellService;
class SoundService;
class TraceLog;
namespace platform {
class IMessageBox;
class IWindow;
}  // namespace platform
namespace save {
struct SaveImage;
}  // namespace save

// What the interpreter hands on to the displays, the screens and the rest of
// the engine that has no service of its own yet; the engine core answers.
class IScriptHooks {
 public:
  virtual ~IScriptHooks() = default;
  // Every subsystem binds its commands in the table (start-up only).
  virtual void RegisterCommands(script::Interpreter& interpreter) = 0;
  // A command nobody handles yet was run: the traced helper says so.
  virtual void CommandNotBuiltYet(std::string_view name) = 0;
  // The frames so far, for the per-line trace, and the frame counts' line at
  // the end of the --trace file.
  virtual uint64_t FramesSoFar() = 0;
  virtual std::string FrameCountsLine() = 0;

  // The calls of the interpreter's host (script/interpreter.h) that reach
  // the displays, screens and auto mode.
  virtual void TextWaitStep() = 0;
  virtual void ReturnedToTitle() = 0;
  virtual void TextLine(std::string_view sjisLine) = 0;
  virtual void ChoiceBlock(std::string_view sjisBlock) = 0;
  virtual void SelectWindow(std::string_view sjisLine) = 0;
  virtual void EmptyLine() = 0;
  virtual void ResetScene() = 0;
  virtual void ClearBacklog() = 0;
  virtual void OpenSystemScreen(int which, int page) = 0;
  virtual void OpenDocument(std::string_view sjisTarget) = 0;
  virtual void FontChanged() = 0;
  virtual int ContentVariant() = 0;
  virtual void ContentVariantWritten() = 0;
};

class ScriptService {
 public:
  virtual ~ScriptService() = default;

  // Start-up (and a new script for the fuzzer): the script engine, every
  // command bound, the TITLE script looked for, the interpreter started and
  // its reset step run before the first frame.
  virtual void Initialise() = 0;
  // Teardown: --dump-vars and --trace FILE written, the script engine gone.
  virtual void Shutdown() = 0;
  // Between the two.
  virtual bool Running() const = 0;
  // The frame loop's script step.
  virtual void Step() = 0;
  // The most script lines one step runs (the fuzzer bounds them).
  virtual void LimitLinesPerStep(int lines) = 0;

  // Where the script stands (the root context); nothing when not running.
  virtual std::optional<save::ReadPosition> Position() const = 0;
  // A variable of the root context (the caller may change it), or the one
  // the current line sees (its own context first); null when missing.
  virtual script::ScriptNode* RootVariable(std::string_view name) = 0;
  virtual const script::ScriptNode* VisibleVariable(std::string_view name) = 0;
  // Whether the line after the current one is empty (text mode 2's breaks).
  virtual bool NextLineEmpty() = 0;
  // An expression of the script's language, in the root context.
  virtual int32_t Evaluate(std::string_view expression) = 0;
  // The font `fnt` set last.
  virtual script::MessageFont Font() const = 0;
  // The content variant into the script's Mode01 where the game has one.
  virtual void SetContentVariant(int value) = 0;
  // A picture shown, for the gallery's marks.
  virtual void MarkPictureSeen(std::string_view name) = 0;
  // The result register.
  virtual void SetRegInt(int32_t value) = 0;
  // A message box from the script, plain or with the current line.
  virtual void Report(std::string_view sjisText, std::string_view sjisCaption) = 0;
  virtual void ReportAtLine(std::string_view sjisText, std::string_view sjisCaption) = 0;

  // Whether the script lets the player save or load now.
  virtual bool SaveAllowed() const = 0;
  virtual bool LoadAllowed() const = 0;
  virtual void SetSaveAllowed(bool allowed) = 0;
  virtual void SetLoadAllowed(bool allowed) = 0;

  // The menu's return to the title: whether the TITLE script has gone since
  // start-up (told in a box), and the restart from it with the script's
  // variables gone and the globals kept.
  virtual bool TitleScriptMissing() = 0;
  virtual void RestartFromTitle() = 0;

  // Saved games. The script's part of the record (window memo, position,
  // control stack, variables, constants) into it and back; the position
  // itself is restored last, once the rest of the engine has its state, and
  // the load ends with the window title and the save switches.
  virtual bool ScriptFileFound(std::string_view sjisName) = 0;
  // The persistent globals as the galleries and the endings read them:
  // whether one of that name (in any case) exists, and its value when it
  // is an integer.
  virtual bool GlobalExists(std::string_view sjisName) const = 0;
  // An integer variable of the root list by name in any case (the status
  // screen's levels): its value, or nothing when there is no such integer;
  // written only when it exists as an integer.
  virtual std::optional<int32_t> RootInt(std::string_view sjisName) = 0;
  virtual bool SetRootInt(std::string_view sjisName, int32_t value) = 0;
  virtual std::optional<int32_t> GlobalInt(std::string_view sjisName) const = 0;
  // The memo of the last `memo` command (empty after `title`).
  virtual std::string WindowMemo() const = 0;
  virtual void CollectInto(save::SaveImage& image) const = 0;
  virtual void ApplyFrom(const save::SaveImage& image) = 0;
  virtual void ResumeAt(const save::SaveImage& image) = 0;
  virtual void FinishLoad() = 0;

  // The commands that no subsystem handles yet, by name.
  virtual std::vector<std::string> CommandsNotBuiltYet() const = 0;
};

// What the script service is built on. The owner window changes while the
// engine runs, so it is asked for each time.
struct ScriptServiceNeeds {
  ResourceLookup& resources;
  platform::IMessageBox& messageBox;
  // The main window: its title and the close request.
  platform::IWindow& mainWindow;
  std::function<platform::IWindow*()> owner;
  // The engine clock in milliseconds.
  std::function<uint32_t()> now;
  // Shared with the frame loop, the scene and the message windows.
  EngineFlags& flags;
  TraceLog& trace;
  // --trace FILE and --dump-vars FILE; empty when not asked for.
  const std::string& traceFile;
  const std::string& dumpVarsFile;
  PersistenceService& persistence;
  SoundService& sound;
  ShellService& shell;
  // Whether the game has a TITLE script, for the menu's return to it.
  bool& titleScriptFound;
  IScriptHooks& hooks;
};

std::unique_ptr<ScriptService> MakeScriptService(const ScriptServiceNeeds& needs);

}  // namespace shiori
