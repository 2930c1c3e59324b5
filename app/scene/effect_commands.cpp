// The sprite effects and screen settings in the engine: ef, efex, fill, mono
// and raster in the command table, the effect step of the 33 ms tick and the
// raster wave under the composer.
#include <cstdio>

#include "app/scene/scene_service_impl.h"
#include "common/skip_state.h"
#include "gfx/presenter.h"
#include "scene/message_text.h"
#include "scene/scene_messages.h"
#include "scene/screen_warps.h"
#include "scene/sprite_commands.h"
#include "scene/sprite_effects.h"
#include "script/command_table.h"
#include "script/interpreter.h"

namespace shiori {
namespace {

// The raster wait ends after this many drawings at the most.
constexpr int kRasterStopDrawings = 151;

void ReportType(script::Interpreter& in, const char* format, int type) {
  char text[128];
  std::snprintf(text, sizeof text, format, type);
  in.Report(text, scene_text::kDebugCaption);
}

// Effects that draw over the message windows hide them; their next showing
// starts from a fresh scene.
void HideWindowsForEffect(SceneServiceImpl& scene) {
  scene.HideMessageWindows(false);
  scene.State().effectHidWindows = 1;
}

void CommandEf(script::Interpreter& in, void* user) {
  SceneServiceImpl& scene = SceneOf(user);
  const int type = IntArg(in.engine.args, 1);
  in.flags.faded = 0;
  SceneContext ctx = scene.Context();
  // A type that starts nothing would hold the script for ever.
  if (!StartSpriteEffect(ctx, scene, in.engine.args)) {
    ReportType(in, scene_text::kEfUnknownType, type);
    return;
  }
  if (!KeepsWindowShown(type)) HideWindowsForEffect(scene);
}

void CommandEfex(script::Interpreter& in, void* user) {
  SceneServiceImpl& scene = SceneOf(user);
  const int type = IntArg(in.engine.args, 1);
  SceneContext ctx = scene.Context();
  switch (Efex(ctx, scene, in.engine.args)) {
    case EfexResult::kStarted:
      in.flags.faded = 0;
      HideWindowsForEffect(scene);
      break;
    case EfexResult::kQueued:
      break;
    case EfexResult::kNothing:
      ReportType(in, scene_text::kEfexUnknownType, type);
      break;
  }
}

void CommandFill(script::Interpreter& in, void* user) {
  SceneContext ctx = SceneOf(user).Context();
  shiori::CommandFill(ctx, in.engine.args);
}

void CommandMono(script::Interpreter& in, void* user) {
  SceneContext ctx = SceneOf(user).Context();
  shiori::CommandMono(ctx, in.engine.args);
}

void CommandRaster(script::Interpreter& in, void* user) {
  SceneServiceImpl& scene = SceneOf(user);
  const SceneServiceNeeds& needs = scene.Needs();
  SceneState& s = scene.State();
  const int n = IntArg(in.engine.args, 0);
  if (n >= 1) {
    s.rasterOn = 1;
    if (n <= 3) s.rasterKind = n - 1;
    return;
  }
  if (n != 0 || s.rasterOn == 0) return;
  s.rasterOn = 3;
  const bool skipping = IsSkipping(in.flags.skipState);
  const bool noBackground = !s.sprites.Has(0) || !s.sprites[0].Shown();
  if (skipping || noBackground) {
    s.rasterAmplitude = 0;
    s.rasterPhase = 0;
    if (noBackground) return;
  }
  // The wave dies down on the screen before the script goes on.
  uint32_t last = needs.now();
  for (int drawings = 0; drawings < kRasterStopDrawings && s.rasterOn != 0;) {
    if (!needs.pump()) return;
    const uint32_t now = needs.now();
    if (now - last <= 32) continue;
    last = now;
    needs.lastTick = now;
    scene.Tick();
    needs.presenter.PresentPending();
    ++drawings;
  }
}

}  // namespace

void SceneServiceImpl::RasterToScene(CBuffer& sceneScreen, const CBuffer& base, bool advance) {
  SceneState& s = state_;
  const int mode = s.rasterOn == 1 ? 0 : s.rasterOn == 3 ? 2 : 1;
  if (s.rasterOn == 1) s.rasterOn = 2;
  RasterState state{s.rasterAmplitude, s.rasterPhase, s.rasterBand, s.rasterShake};
  const bool died = RasterRender(s.rasterKind, mode, advance, state, sceneScreen, base);
  s.rasterAmplitude = state.amplitude;
  s.rasterPhase = state.phase;
  s.rasterBand = state.band;
  s.rasterShake = state.shake;
  if (died) s.rasterOn = 0;
}

void RegisterEffectCommands(script::Interpreter& interpreter, SceneServiceImpl& scene) {
  struct Entry {
    const char* name;
    script::CommandHandler handler;
  };
  static constexpr Entry entries[] = {
      {"ef", CommandEf},     {"efex", CommandEfex},     {"fill", CommandFill},
      {"mono", CommandMono}, {"raster", CommandRaster},
  };
  for (const Entry& e : entries)
    interpreter.SetHandler(script::FindWord(script::kCommandNames, e.name), e.handler, &scene);
}

}  // namespace shiori
