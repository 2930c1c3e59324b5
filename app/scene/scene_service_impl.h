// The scene service's inside: the scene state, the transitions' state
// between ticks and the weather, and the engine's side of the composer's
// hooks and of the transitions. Only app/scene/ and the service's tests
// include this header.
#pragma once

#include <string>
#include <string_view>

#include "app/scene/scene_service.h"
#include "scene/scene_state.h"
#include "scene/transition_state.h"
#include "scene/weather.h"

namespace shiori {

class SceneServiceImpl final : public SceneService, public ISceneHooks, public ITransitionHost {
 public:
  explicit SceneServiceImpl(const SceneServiceNeeds& needs);
  SceneServiceImpl(const SceneServiceImpl&) = delete;
  SceneServiceImpl& operator=(const SceneServiceImpl&) = delete;

  // SceneService
  bool Initialise() override;
  void RegisterCommands(script::Interpreter& interpreter) override;
  SceneContext Context() override;
  void Tick() override;
  int RunningEffectKind() const override;
  void ResetForScript() override;
  void StopWeather() override;
  SpriteTable& Sprites() override { return state_.sprites; }
  void WriteTo(save::SaveImage& image) const override;
  void ReadFrom(const save::SaveImage& image) override;
  void RedrawAfterLoad() override;
  void StartLoadCrossFade(int waitState, int textState) override;

  // ISceneHooks
  uint32_t Now() override { return needs_.now(); }
  void DrawWeather(CBuffer& target, bool advance) override;
  void RasterToScene(CBuffer& scene, const CBuffer& base, bool advance) override;
  bool DrawButtons(CBuffer& scene) override;
  void ParticleOverlayOff() override;
  bool MessageWindowShown() override { return needs_.overlays.WindowShown(); }
  void RedrawMessageWindow() override { needs_.overlays.RedrawMessageText(); }
  bool BacklogOpen() override { return needs_.overlays.BacklogShown(); }
  void RedrawBacklog() override { needs_.overlays.RedrawBacklog(); }
  void SoundFades() override;
  bool EffectStep(int kind) override;
  bool TransitionStep() override;
  bool WaitCursorStep(int& x, int& y, int& w, int& h) override {
    return needs_.overlays.WaitCursorStep(x, y, w, h);
  }
  const VoiceTiming* CurrentVoice() override;
  bool PumpOne() override { return needs_.pump(); }
  bool CancelPressed() override { return needs_.cancelPressed(); }
  void Present() override;
  void ErrorBox(std::string_view sjisText) override;
  void MarkPictureSeen(std::string_view sjisName) override;
  std::string ExportFolder() override;

  // ITransitionHost
  bool JumpToEnd() override;
  void HoldScript() override;
  void HideMessageWindows(bool fromScene) override { needs_.overlays.HideWindows(fromScene); }
  void ReleaseWait() override;
  bool RestoreAfterLoad(int waitState, int textState) override;
  bool MessageWindowStep(int kind) override { return needs_.overlays.WindowStep(kind); }

  // For the commands (this folder) and the service's tests.
  const SceneServiceNeeds& Needs() const { return needs_; }
  SceneState& State() { return state_; }
  TransitionState& Transitions() { return transitions_; }
  Weather& WeatherNow() { return weather_; }
  // The scene's weather flag follows the weather's states.
  void WeatherChanged();

 private:
  // The transitions' hold and release of the script, in text mode 0.
  void SetSaveLoadAllowed(bool allowed);
  SceneServiceNeeds needs_;
  SceneState state_;
  TransitionState transitions_;
  Weather weather_;
};

// The command bindings, one per file of this folder.
void RegisterSpriteCommands(script::Interpreter& interpreter, SceneServiceImpl& scene);
void RegisterButtonCommands(script::Interpreter& interpreter, SceneServiceImpl& scene);
void RegisterTransitionCommands(script::Interpreter& interpreter, SceneServiceImpl& scene);
void RegisterEffectCommands(script::Interpreter& interpreter, SceneServiceImpl& scene);
void RegisterWeatherCommands(script::Interpreter& interpreter, SceneServiceImpl& scene);

// The scene service behind a command handler's user pointer.
inline SceneServiceImpl& SceneOf(void* user) {
  return *static_cast<SceneServiceImpl*>(user);
}

}  // namespace shiori
