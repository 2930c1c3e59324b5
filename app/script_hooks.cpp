/*
 * Answers the interpreter's hooks for the engine core CVomBase. Each hook forwards straight to the
 * core's scene, messages, sound or screens part, or to the core itself. The object keeps no state
 * beyond its reference to the core. MakeCoreScriptHooks hands it out only as the IScriptHooks
 * interface. The core's frame counters feed both FramesSoFar and a one-line summary for the trace.
 */
#include "app/script_hooks.h"

#include <string>

#include "app/messages/messages_service.h"
#include "app/not_built_yet.h"
#include "app/scene/scene_service.h"
#include "app/sound/sound_service.h"
#include "app/vom_base.h"

namespace shiori {

// A friend of the core: what the interpreter hands on to the core's own parts.
class CoreScriptHooks final : public IScriptHooks {
 public:
  explicit CoreScriptHooks(CVomBase& vom) : vom_(vom) {}

  // Each subsystem binds its own commands, in this order.
  void RegisterCommands(script::Interpreter& in) override {
    vom_.scene->RegisterCommands(in);
    vom_.messages->RegisterCommands(in);
    vom_.sound->RegisterCommands(in);
  }
  // Reports the command as "command <name>" through the core's not-built-yet path.
  void CommandNotBuiltYet(std::string_view name) override {
    NotBuiltYet(vom_, "command " + std::string(name));
  }
  uint64_t FramesSoFar() override { return vom_.FrameCounts().frameBodies; }
  // With counters of 120 frames, 45 script steps, 300 ticks and 12 typing ticks, this gives
  // "trace: frames=120 script-steps=45 ticks=300 typing=12".
  std::string FrameCountsLine() override {
    const FrameCounters& c = vom_.FrameCounts();
    return "trace: frames=" + std::to_string(c.frameBodies) +
           " script-steps=" + std::to_string(c.scriptSteps) +
           " ticks=" + std::to_string(c.frameTicks) + " typing=" + std::to_string(c.typingTicks);
  }

  void TextWaitStep() override { vom_.messages->TextWaitStep(); }
  // Resets the message side first, then stops the scene's weather.
  void ReturnedToTitle() override {
    vom_.messages->ReturnedToTitle();
    vom_.scene->StopWeather();
  }
  void TextLine(std::string_view line) override { vom_.messages->ShowTextLine(line); }
  void ChoiceBlock(std::string_view block) override { vom_.messages->ShowChoiceBlock(block); }
  void SelectWindow(std::string_view line) override { vom_.messages->SelectWindow(line); }
  void EmptyLine() override { vom_.messages->TextLineBreak(); }
  void ResetScene() override { vom_.ResetSceneState(); }
  void ClearBacklog() override { vom_.messages->ClearBacklogAndPendingText(); }
  void OpenSystemScreen(int which, int page) override { vom_.screens->Launch(which, page); }
  void OpenDocument(std::string_view target) override { vom_.OpenDocument(target); }
  void FontChanged() override { vom_.messages->FontChanged(); }
  int ContentVariant() override { return vom_.FrameLoop().contentVariant; }
  void ContentVariantWritten() override { vom_.ApplyContentVariant(); }

 private:
  // A reference, so these hooks must not outlive the core they were made for.
  CVomBase& vom_;
};

std::unique_ptr<IScriptHooks> MakeCoreScriptHooks(CVomBase& vom) {
  return std::make_unique<CoreScriptHooks>(vom);
}

}  // namespace shiori
