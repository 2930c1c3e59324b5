// The script runtime the engine core owns: the script engine over the
// resource lookup, the interpreter, and the host through which the
// interpreter reaches the engine (clock, window, files, the displays' hooks).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/app_base.h"
#include "app/not_built_yet.h"
#include "app/vom_base.h"
#include "platform/messages.h"
#include "platform/text_encoding.h"
#include "platform/window.h"
#include "script/interpreter.h"

namespace shiori {

// The core's own interpreter host. It forwards callbacks to CVomBase and its services, and keeps
// the per-line trace and the window text itself.
class VomScriptHost : public script::IScriptHost {
 public:
  explicit VomScriptHost(CVomBase& vom) : vom_(vom) {}

  uint32_t Now() override { return vom_.app.Now(); }
  void LineExecuted(const script::ScriptContext& context, std::string_view text) override {
    if (!tracing) return;
    traceLines.push_back(std::to_string(vom_.counters.frameBodies) + "\t" +
                         platform::SjisToUtf8(context.currentFile) + "\t" +
                         std::to_string(context.lineNumber) + "\t" + platform::SjisToUtf8(text));
  }
  // Records the root context's file, section, local label and line number in the read marks.
  void RecordReadPosition(const script::ScriptContext& root) override {
    vom_.persistence->ReadMarks().RecordReadPosition(
        {root.currentFile, root.currentSection, root.currentLocalLabel, root.lineNumber});
  }
  void SaveReadMarks() override { vom_.persistence->SaveReadMarks(); }
  void TextWaitStep() override { vom_.TextWaitStep(); }
  void ReturnedToTitle() override {
    vom_.readTextColouring = 1;
    vom_.scene->StopWeather();
  }
  // The list argument is ignored. The globals are first converted back from interpreter.globalList
  // by GlobalsFromScript, and only then saved, so the save sees the script's current values.
  void SaveGlobals(const script::ScriptList&) override {
    vom_.GlobalsFromScript();
    vom_.persistence->SaveGlobals();
  }
  void TextLine(std::string_view line) override { vom_.ShowTextLine(line); }
  void ChoiceBlock(std::string_view block) override { vom_.ShowChoiceBlock(block); }
  void SelectWindow(std::string_view line) override { vom_.SelectMessageWindow(line); }
  void EmptyLine() override { vom_.TextLineBreak(); }
  void ResetScene() override { vom_.ResetSceneState(); }
  std::string WindowText() override { return windowText_; }
  // Keeps the Shift-JIS text and sets the window title from that stored text as it is.
  void SetWindowText(std::string_view sjis) override {
    windowText_ = std::string(sjis);
    vom_.app.platform.window->SetTitle(windowText_);
  }
  // Close is posted as a message, not carried out here, so it takes effect when the window's
  // messages are handled.
  void RequestClose() override { vom_.app.platform.window->PostMessage(platform::kWmClose, 0, 0); }
  void ResetSoundChannels() override;
  void ClearBacklog() override { vom_.ClearBacklogAndPendingText(); }
  void OpenSystemScreen(int which, int page) override { vom_.screens->Launch(which, page); }
  void OpenDocument(std::string_view target) override { vom_.OpenDocument(target); }
  void FontChanged() override { vom_.MessageFontChanged(); }
  int ContentVariant() override { return vom_.contentVariant; }
  void ContentVariantWritten() override { vom_.ApplyContentVariant(); }

  // Set by InitialiseScriptTables when a trace file is given; until then LineExecuted records
  // nothing.
  bool tracing = false;
  std::vector<std::string> traceLines;

 private:
  CVomBase& vom_;
  std::string windowText_;
};

struct ScriptRuntime {
  // Initialisers follow declaration order: the interpreter is built last because it needs the
  // engine and the host already constructed.
  explicit ScriptRuntime(CVomBase& vom)
      : source(vom.resources),
        engine(source, *vom.app.platform.messageBox),
        host(vom),
        interpreter(engine, host, vom.flags) {}
  script::ResourceScriptSource source;
  script::ScriptEngine engine;
  VomScriptHost host;
  script::Interpreter interpreter;
  // Whether globalList has been taken from the globals read at start.
  bool globalsTaken = false;
  // The commands no subsystem handles yet, each with its name for the trace.
  WaitingCommands waitingCommands;
};

}  // namespace shiori
