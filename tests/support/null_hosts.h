// Hosts that do nothing, for tests, benchmarks and fuzzers that drive one
// layer alone: the engine's interfaces have no defaults, so a test names
// what it provides by overriding it on top of these.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "scene/message_context.h"
#include "scene/scene_context.h"
#include "scene/transition_state.h"
#include "script/interpreter.h"

namespace shiori::testkit {

// Every hook returns 0, false, null or empty, or does nothing. Now stays at 0, so any timing based
// on it never advances unless a test overrides it.
struct NullSceneHooks : ISceneHooks {
  uint32_t Now() override { return 0; }
  void DrawWeather(CBuffer&, bool) override {}
  void RasterToScene(CBuffer&, const CBuffer&, bool) override {}
  bool DrawButtons(CBuffer&) override { return false; }
  void ParticleOverlayOff() override {}
  bool MessageWindowShown() override { return false; }
  void RedrawMessageWindow() override {}
  bool BacklogOpen() override { return false; }
  void RedrawBacklog() override {}
  void SoundFades() override {}
  bool EffectStep(int) override { return false; }
  bool TransitionStep() override { return false; }
  // The four out-parameters are left as the caller set them.
  bool WaitCursorStep(int&, int&, int&, int&) override { return false; }
  // Null stands for no current voice, so callers must handle a missing timing.
  const VoiceTiming* CurrentVoice() override { return nullptr; }
  bool PumpOne() override { return false; }
  bool CancelPressed() override { return false; }
  void Present() override {}
  void ErrorBox(std::string_view) override {}
  void MarkPictureSeen(std::string_view) override {}
  // An empty folder name is returned. A test that exports must supply a real one.
  std::string ExportFolder() override { return {}; }
};

// Each step and query returns false. HoldScript and ReleaseWait record nothing, so a test cannot
// observe them without overriding.
struct NullTransitionHost : ITransitionHost {
  bool JumpToEnd() override { return false; }
  void HoldScript() override {}
  void HideMessageWindows(bool) override {}
  void ReleaseWait() override {}
  bool RestoreAfterLoad(int, int) override { return false; }
  bool MessageWindowStep(int) override { return false; }
};

// Now here is separate from NullSceneHooks::Now. A test that drives both layers must override each
// clock.
struct NullMessageHost : IMessageHost {
  uint32_t Now() override { return 0; }
  void Debug(std::string_view) override {}
  // `found` is cleared, so a caller sees the variable as missing rather than as empty text.
  std::string VariableText(std::string_view, bool& found) override {
    found = false;
    return {};
  }
  bool NextLineEmpty() override { return false; }
  void SetSaveLoadAllowed(bool) override {}
  void RecomposeScene() override {}
  void ShowRegion(int, int, int, int) override {}
  void ShowAll() override {}
  // The coordinates are not written when false is returned, so callers keep their prior values.
  bool Pointer(int&, int&) override { return false; }
  // Returning false means a loop that pumps until false ends after one call.
  bool PumpOne() override { return false; }
  bool AdvanceKeyHeld() override { return false; }
  void SetRegInt(int32_t) override {}
  void ReportAtLine(std::string_view) override {}
  void WarpPointer(int, int) override {}
  void RecordBacklog(std::string_view) override {}
  void UpdateReadMarks() override {}
  bool StopSkippingHere() override { return false; }
  bool ShowAsRead() override { return false; }
  void PlayVoice(std::string_view) override {}
  void StartAutoTimer(int) override {}
  bool AutoModeOn() override { return false; }
  void RunSystemButton(std::string_view) override {}
};

// The script host discards everything reported to it.
struct NullScriptHost : script::IScriptHost {
  uint32_t Now() override { return 0; }
  void LineExecuted(const script::ScriptContext&, std::string_view) override {}
  void RecordReadPosition(const script::ScriptContext&) override {}
  void SaveReadMarks() override {}
  void TextWaitStep() override {}
  void ReturnedToTitle() override {}
  void SaveGlobals(const script::ScriptList&) override {}
  void TextLine(std::string_view) override {}
  void ChoiceBlock(std::string_view) override {}
  void SelectWindow(std::string_view) override {}
  void EmptyLine() override {}
  void ResetScene() override {}
  // SetWindowText stores nothing, so text set through it never reads back here.
  std::string WindowText() override { return {}; }
  void SetWindowText(std::string_view) override {}
  void RequestClose() override {}
  void ResetSoundChannels() override {}
  void ClearBacklog() override {}
  void OpenSystemScreen(int, int) override {}
  void OpenDocument(std::string_view) override {}
  void FontChanged() override {}
  // The content variant is always 0.
  int ContentVariant() override { return 0; }
  void ContentVariantWritten() override {}
};

}  // namespace shiori::testkit
