// The scene in the engine: the composer's hooks into the rest of the engine,
// and the frame loop's 33 ms tick.
#include <filesystem>
#include <string>

#include "app/app_base.h"
#include "app/shell_error.h"
#include "app/vom_base.h"
#include "app/window.h"
#include "gfx/ubitblt.h"
#include "scene/compose.h"

namespace shiori {
namespace {

// What the composer asks of the engine. Layers of subsystems still to come
// (weather, raster, buttons, windows, backlog, effects, transitions) keep
// the defaults: nothing drawn.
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
  void MarkPictureSeen(std::string_view) override { vom_.SaveGlobals(); }
  std::string ExportFolder() override {
    if (!vom_.EnsureSaveFolder("bmp")) return {};
    const std::string& dir = vom_.app.options.saveDir;
    return ((dir.empty() ? std::filesystem::path(vom_.exePath.Folder()) / "save"
                         : std::filesystem::path(dir)) /
            "bmp")
        .string();
  }

 private:
  CVomBase& vom_;
};

}  // namespace

SceneContext CVomBase::SceneNow() {
  if (!sceneHooks) sceneHooks = std::make_unique<EngineSceneHooks>(*this);
  SceneScreens screens{presenter.Screen(kBaseScreen), presenter.Screen(kSceneScreen),
                       presenter.Screen(kPreviousScreen), presenter.Display()};
  SceneContext ctx{
      scene,      screens, resources, *app.platform.messageBox, window ? window->Handle() : nullptr,
      *sceneHooks};
  ctx.windowOpacity = settings.windowOpacity;
  ctx.skipState = skipState;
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
