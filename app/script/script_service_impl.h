// The script service's inside: the runtime made at start-up (the script
// engine, the interpreter, the per-line trace, the main window's text) and
// the interpreter's host. Only app/script/ and the service's tests include
// this header.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/script/script_service.h"
#include "script/command_table.h"
#include "script/interpreter.h"
#include "script/script_engine.h"
#include "script/script_source.h"

namespace shiori {

// Implements ScriptService for the rest of the app and is, privately, the interpreter's
// IScriptHost. Most host calls pass straight on to needs_.hooks, while the window text, the trace
// and the waiting-command slots live in the Runtime. Running() is true exactly while runtime_
// holds a Runtime.
class ScriptServiceImpl final : public ScriptService, private script::IScriptHost {
 public:
  // The needs struct is copied into needs_. runtime_ starts empty, so Running() is false until a
  // Runtime is made.
  explicit ScriptServiceImpl(const ScriptServiceNeeds& needs) : needs_(needs) {}
  ~ScriptServiceImpl() override;
  // Copying is deleted because the Runtime's waiting-command slots hold &needs_.hooks of this
  // object, and the interpreter holds this object as its host. A copy would leave those pointers
  // aimed at the original.
  ScriptServiceImpl(const ScriptServiceImpl&) = delete;
  ScriptServiceImpl& operator=(const ScriptServiceImpl&) = delete;

  // ScriptService
  void Initialise() override;
  void Shutdown() override;
  bool Running() const override { return runtime_ != nullptr; }
  void Step() override;
  void LimitLinesPerStep(int lines) override;
  std::optional<save::ReadPosition> Position() const override;
  script::ScriptNode* RootVariable(std::string_view name) override;
  const script::ScriptNode* VisibleVariable(std::string_view name) override;
  bool NextLineEmpty() override;
  int32_t Evaluate(std::string_view expression) override;
  script::MessageFont Font() const override;
  void SetContentVariant(int value) override;
  void MarkPictureSeen(std::string_view name) override;
  void SetRegInt(int32_t value) override;
  void Report(std::string_view sjisText, std::string_view sjisCaption) override;
  void ReportAtLine(std::string_view sjisText, std::string_view sjisCaption) override;
  bool SaveAllowed() const override;
  bool LoadAllowed() const override;
  void SetSaveAllowed(bool allowed) override;
  void SetLoadAllowed(bool allowed) override;
  bool TitleScriptMissing() override;
  void RestartFromTitle() override;
  bool ScriptFileFound(std::string_view sjisName) override;
  std::string WindowMemo() const override;
  bool GlobalExists(std::string_view sjisName) const override;
  std::optional<int32_t> RootInt(std::string_view sjisName) override;
  bool SetRootInt(std::string_view sjisName, int32_t value) override;
  std::optional<int32_t> GlobalInt(std::string_view sjisName) const override;
  void CollectInto(save::SaveImage& image) const override;
  void ApplyFrom(const save::SaveImage& image) override;
  void ResumeAt(const save::SaveImage& image) override;
  void FinishLoad() override;
  std::vector<std::string> CommandsNotBuiltYet() const override;

 private:
  // A command slot nobody handles yet, with its name for the trace.
  struct WaitingCommand {
    // Set by RegisterWaitingCommands to &needs_.hooks of the owning service.
    IScriptHooks* hooks = nullptr;
    // Points at the command table's own name string for that slot; the name is not copied.
    const char* name = nullptr;
  };
  // Static so that it fits the interpreter's handler signature. The void* is the WaitingCommand
  // slot given to SetHandler, and its name is passed on to hooks->CommandNotBuiltYet.
  // CommandsNotBuiltYet finds the waiting slots by comparing each handler with this function's
  // address.
  static void RunWaitingCommand(script::Interpreter& in, void* waitingCommand);

  // What lives from start-up to teardown (made again for a new script).
  struct Runtime {
    // Members are built in declaration order: source, then engine over source, then interpreter
    // over engine. Moving a declaration would hand an unbuilt object to the next constructor. They
    // are destroyed in reverse, so the interpreter goes first.
    Runtime(ResourceLookup& resources, platform::IMessageBox& box, script::IScriptHost& host,
            EngineFlags& flags)
        : source(resources), engine(source, box), interpreter(engine, host, flags) {}
    script::ResourceScriptSource source;
    script::ScriptEngine engine;
    script::Interpreter interpreter;
    // Whether the globals read at start have been taken into globalList.
    bool globalsTaken = false;
    bool tracing = false;
    std::vector<std::string> traceLines;
    // WindowText() returns a copy of this, so the text belongs to the runtime and starts empty in
    // each new Runtime.
    std::string windowText;
    // One slot per command number, indexed like the interpreter's table. The interpreter keeps
    // pointers to these slots as handler data, so they sit in the same heap-held Runtime as the
    // interpreter and stay where they are for its whole life.
    std::array<WaitingCommand, script::kCommandSlots> waitingCommands;
  };

  // Fills only the slots whose handler is still null, skipping "dummy" and unnamed ones. It must
  // therefore run after every subsystem has bound its commands, or their slots would be taken as
  // waiting.
  void RegisterWaitingCommands();
  // The persistent globals in the interpreter's form, from and to the
  // persistence service's; taken once, at the first run step.
  void TakeGlobals();
  void GlobalsToScript();
  void GlobalsFromScript();
  void WriteDumps();

  // script::IScriptHost
  uint32_t Now() override { return needs_.now(); }
  void LineExecuted(const script::ScriptContext& context, std::string_view text) override;
  void RecordReadPosition(const script::ScriptContext& root) override;
  void SaveReadMarks() override;
  void TextWaitStep() override { needs_.hooks.TextWaitStep(); }
  void ReturnedToTitle() override { needs_.hooks.ReturnedToTitle(); }
  void SaveGlobals(const script::ScriptList&) override;
  void TextLine(std::string_view line) override { needs_.hooks.TextLine(line); }
  void ChoiceBlock(std::string_view block) override { needs_.hooks.ChoiceBlock(block); }
  void SelectWindow(std::string_view line) override { needs_.hooks.SelectWindow(line); }
  void EmptyLine() override { needs_.hooks.EmptyLine(); }
  void ResetScene() override { needs_.hooks.ResetScene(); }
  // Dereferences runtime_ without a check, so it may only be called while a Runtime exists, as it
  // is when the interpreter inside that Runtime calls it.
  std::string WindowText() override { return runtime_->windowText; }
  void SetWindowText(std::string_view sjis) override;
  void RequestClose() override;
  void ResetSoundChannels() override;
  void ClearBacklog() override { needs_.hooks.ClearBacklog(); }
  void OpenSystemScreen(int which, int page) override {
    needs_.hooks.OpenSystemScreen(which, page);
  }
  void OpenDocument(std::string_view target) override { needs_.hooks.OpenDocument(target); }
  void FontChanged() override { needs_.hooks.FontChanged(); }
  int ContentVariant() override { return needs_.hooks.ContentVariant(); }
  void ContentVariantWritten() override { needs_.hooks.ContentVariantWritten(); }

  ScriptServiceNeeds needs_;
  // Null before start-up. The whole Runtime, with its interpreter, trace and slots, is replaced as
  // one piece.
  std::unique_ptr<Runtime> runtime_;
};

}  // namespace shiori
