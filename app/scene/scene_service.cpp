// The scene service: the composer's hooks into the rest of the engine, the
// transitions' hold on the script, and the 33 ms tick.
#include "app/scene/scene_service_impl.h"

#include <filesystem>
#include <string>

#include "app/persistence/persistence_service.h"
#include "app/script/script_service.h"
#include "app/sound/sound_service.h"
#include "common/skip_state.h"
#include "common/wait_state.h"
#include "gfx/presenter.h"
#include "gfx/ubitblt.h"
#include "save/system_settings.h"
#include "scene/compose.h"
#include "scene/sprite_effects.h"
#include "scene/transition_step.h"
#include "script/interpreter.h"
#include "script/script_node.h"

namespace shiori {

std::unique_ptr<SceneService> MakeSceneService(const SceneServiceNeeds& needs) {
  return std::make_unique<SceneServiceImpl>(needs);
}

SceneServiceImpl::SceneServiceImpl(const SceneServiceNeeds& needs) : needs_(needs) {}

void SceneServiceImpl::RegisterCommands(script::Interpreter& interpreter) {
  RegisterSpriteCommands(interpreter, *this);
  RegisterButtonCommands(interpreter, *this);
  RegisterTransitionCommands(interpreter, *this);
  RegisterEffectCommands(interpreter, *this);
  RegisterWeatherCommands(interpreter, *this);
}

SceneContext SceneServiceImpl::Context() {
  Presenter& presenter = needs_.presenter;
  SceneScreens screens{presenter.Screen(kBaseScreen), presenter.Screen(kSceneScreen),
                       presenter.Screen(kPreviousScreen), presenter.Display()};
  SceneContext ctx{state_,         screens, needs_.resources, needs_.box,
                   needs_.owner(), *this,   needs_.flags};
  ctx.windowOpacity = needs_.persistence.Settings().windowOpacity;
  return ctx;
}

void SceneServiceImpl::Tick() {
  CUBitBlt changed(needs_.presenter);
  SceneContext ctx = Context();
  shiori::FrameTick(ctx, changed);
}

int SceneServiceImpl::RunningEffectKind() const {
  return state_.effects.Running().kind;
}

void SceneServiceImpl::ResetForScript() {
  state_.sprites.Create(0);
  state_.gauges.Create(0);
  state_.effects.ClearEffects();
}

// ---- ISceneHooks

void SceneServiceImpl::SoundFades() {
  needs_.sound->Tick();
}

const VoiceTiming* SceneServiceImpl::CurrentVoice() {
  return needs_.sound->CurrentVoiceTiming();
}

void SceneServiceImpl::Present() {
  needs_.presenter.ShowRegion(0, 0, 0, 0, kScreenWidth, kScreenHeight);
  needs_.presenter.PresentPending();
}

void SceneServiceImpl::ErrorBox(std::string_view text) {
  needs_.errorBox(std::string(text).c_str());
}

// `cgon`: the global named after the picture becomes 1 (made when missing),
// and global.dat is written; the CG gallery reads it.
void SceneServiceImpl::MarkPictureSeen(std::string_view name) {
  needs_.script->MarkPictureSeen(name);
}

std::string SceneServiceImpl::ExportFolder() {
  if (!needs_.persistence.EnsureFolder("bmp")) return {};
  return (std::filesystem::path(needs_.persistence.FolderPath()) / "bmp").string();
}

bool SceneServiceImpl::EffectStep(int kind) {
  SceneContext ctx = Context();
  return SpriteEffectStep(ctx, *this, kind);
}

// The transitions and fades draw after the idle redraw of the same tick.
bool SceneServiceImpl::TransitionStep() {
  SceneContext ctx = Context();
  return shiori::TransitionStep(ctx, transitions_, *this);
}

// ---- ITransitionHost

void SceneServiceImpl::SetSaveLoadAllowed(bool allowed) {
  needs_.script->SetSaveAllowed(allowed);
  needs_.script->SetLoadAllowed(allowed);
}

bool SceneServiceImpl::JumpToEnd() {
  const int skip = needs_.script->Running() ? needs_.flags.skipState : kSkipNotAllowed;
  return IsSkipping(skip) || needs_.persistence.Settings().noScreenEffects == 1;
}

void SceneServiceImpl::HoldScript() {
  if (!needs_.script->Running()) return;
  needs_.flags.waitState = kWaitEffect;
  if (needs_.flags.textMode == 0) SetSaveLoadAllowed(false);
}

void SceneServiceImpl::ReleaseWait() {
  if (!needs_.script->Running()) return;
  if (needs_.flags.waitState != kWaitBacklog) needs_.flags.waitState = 0;
  if (needs_.flags.textMode == 0) SetSaveLoadAllowed(true);
  needs_.flags.stepToggle = 0;
}

// The text state comes back with the message windows; until then only the
// wait is restored. The fade ended on the scene alone: the window with its
// text and choices goes back over it.
bool SceneServiceImpl::RestoreAfterLoad(int waitState, int /*textState*/) {
  if (!needs_.script->Running()) return false;
  needs_.flags.waitState = static_cast<uint32_t>(waitState);
  needs_.overlays.ShowWindowAfterLoad();
  needs_.flags.stepToggle = 0;
  return static_cast<uint32_t>(waitState) == kWaitChoice;
}

}  // namespace shiori
