// The scene in the engine: the composer's hooks into the rest of the engine,
// and the frame loop's 33 ms tick.
#include <filesystem>
#include <string>

#include "app/app_base.h"
#include "app/script_host.h"
#include "app/shell_error.h"
#include "app/sound/sound_service.h"
#include "app/vom_base.h"
#include "app/window.h"
#include "gfx/ubitblt.h"
#include "input/key_codes.h"
#include "input/key_manager.h"
#include "scene/compose.h"
#include "scene/transition_step.h"
#include "script/script_node.h"

namespace shiori {
namespace {

// `cgon`: the global named after the picture becomes 1 (made when missing),
// and global.dat is written; the CG gallery reads it.
void MarkSeen(script::Interpreter& in, std::string_view name) {
  if (script::ScriptNode* global = script::FindNode(in.globalList, name))
    script::SetNodeInt(*global, 1);
  else
    script::AppendInt(in.globalList, name, 1);
  in.host.SaveGlobals(in.globalList);
}

// What the composer asks of the engine.
class EngineSceneHooks : public ISceneHooks {
 public:
  explicit EngineSceneHooks(CVomBase& vom) : vom_(vom) {}
  uint32_t Now() override { return vom_.app.Now(); }
  bool PumpOne() override { return vom_.Pump() != 0; }
  void Present() override {
    vom_.presenter.ShowRegion(0, 0, 0, 0, kScreenWidth, kScreenHeight);
    vom_.presenter.PresentPending();
  }
  void ErrorBox(std::string_view text) override {
    ShowShellError(vom_.app, std::string(text).c_str());
  }
  void MarkPictureSeen(std::string_view name) override {
    if (vom_.script) MarkSeen(vom_.script->interpreter, name);
  }
  std::string ExportFolder() override {
    if (!vom_.persistence->EnsureFolder("bmp")) return {};
    return (std::filesystem::path(vom_.persistence->FolderPath()) / "bmp").string();
  }
  bool MessageWindowShown() override { return vom_.MessageWindowShownNow(); }
  void SoundFades() override { vom_.sound->Tick(); }
  const VoiceTiming* CurrentVoice() override { return vom_.sound->CurrentVoiceTiming(); }
  bool DrawButtons(CBuffer& scene) override { return vom_.DrawSceneButtons(scene); }
  void RedrawMessageWindow() override { vom_.RedrawMessageWindowText(); }
  bool BacklogOpen() override { return vom_.backlog.open; }
  bool EffectStep(int kind) override { return vom_.SpriteEffectTick(kind); }
  void DrawWeather(CBuffer& target, bool advance) override { vom_.DrawWeather(target, advance); }
  void ParticleOverlayOff() override {
    vom_.weather.OverlayOff();
    vom_.WeatherChanged();
  }
  void RasterToScene(CBuffer& scene, const CBuffer& base, bool advance) override {
    vom_.RasterToScene(scene, base, advance);
  }
  void RedrawBacklog() override { vom_.DrawBacklog(); }
  bool WaitCursorStep(int& x, int& y, int& w, int& h) override {
    return vom_.MessageWaitIconStep(x, y, w, h);
  }
  // The Cancel input breaks the seam wait of `anmnum`.
  bool CancelPressed() override {
    return vom_.keyManager && vom_.keyManager->IsPressed(KEY_CANCEL) == 1;
  }
  // The transitions and fades draw after the idle redraw of the same tick.
  bool TransitionStep() override {
    SceneContext ctx = vom_.SceneNow();
    return shiori::TransitionStep(ctx, vom_.transitions, vom_.TransitionHost());
  }

 private:
  CVomBase& vom_;
};

}  // namespace

SceneContext CVomBase::SceneNow() {
  if (!sceneHooks) sceneHooks = std::make_unique<EngineSceneHooks>(*this);
  SceneScreens screens{presenter.Screen(kBaseScreen), presenter.Screen(kSceneScreen),
                       presenter.Screen(kPreviousScreen), presenter.Display()};
  SceneContext ctx{scene,
                   screens,
                   resources,
                   *app.platform.messageBox,
                   window ? window->Handle() : nullptr,
                   *sceneHooks,
                   flags};
  ctx.windowOpacity = persistence->Settings().windowOpacity;
  return ctx;
}

void CVomBase::FrameTick() {
  CUBitBlt changed(presenter);
  SceneContext ctx = SceneNow();
  shiori::FrameTick(ctx, changed);
}

int CVomBase::RunningEffectKind() const {
  return scene.effects.Running().kind;
}

}  // namespace shiori
