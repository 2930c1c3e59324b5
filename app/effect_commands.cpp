// The sprite effects and screen settings in the engine: ef, efex, fill, mono
// and raster in the command table, the effect step of the 33 ms tick and the
// raster wave under the composer.
#include <cstdio>

#include "app/script_host.h"
#include "app/vom_base.h"
#include "common/skip_state.h"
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

CVomBase& Vom(void* user) {
  return *static_cast<CVomBase*>(user);
}

void ReportType(script::Interpreter& in, const char* format, int type) {
  char text[128];
  std::snprintf(text, sizeof text, format, type);
  in.Report(text, scene_text::kDebugCaption);
}

// Effects that draw over the message windows hide them; their next showing
// starts from a fresh scene.
void HideWindowsForEffect(CVomBase& vom) {
  vom.TransitionHost().HideMessageWindows(false);
  vom.scene.effectHidWindows = 1;
}

void CommandEf(script::Interpreter& in, void* user) {
  CVomBase& vom = Vom(user);
  const int type = IntArg(in.engine.args, 1);
  in.flags.faded = 0;
  SceneContext ctx = vom.SceneNow();
  // A type that starts nothing would hold the script for ever.
  if (!StartSpriteEffect(ctx, vom.TransitionHost(), in.engine.args)) {
    ReportType(in, scene_text::kEfUnknownType, type);
    return;
  }
  if (!KeepsWindowShown(type)) HideWindowsForEffect(vom);
}

void CommandEfex(script::Interpreter& in, void* user) {
  CVomBase& vom = Vom(user);
  const int type = IntArg(in.engine.args, 1);
  SceneContext ctx = vom.SceneNow();
  switch (Efex(ctx, vom.TransitionHost(), in.engine.args)) {
    case EfexResult::kStarted:
      in.flags.faded = 0;
      HideWindowsForEffect(vom);
      break;
    case EfexResult::kQueued:
      break;
    case EfexResult::kNothing:
      ReportType(in, scene_text::kEfexUnknownType, type);
      break;
  }
}

void CommandFill(script::Interpreter& in, void* user) {
  SceneContext ctx = Vom(user).SceneNow();
  shiori::CommandFill(ctx, in.engine.args);
}

void CommandMono(script::Interpreter& in, void* user) {
  SceneContext ctx = Vom(user).SceneNow();
  shiori::CommandMono(ctx, in.engine.args);
}

void CommandRaster(script::Interpreter& in, void* user) {
  CVomBase& vom = Vom(user);
  SceneState& s = vom.scene;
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
  uint32_t last = vom.app.Now();
  for (int drawings = 0; drawings < kRasterStopDrawings && s.rasterOn != 0;) {
    if (vom.Pump() == 0) return;
    const uint32_t now = vom.app.Now();
    if (now - last <= 32) continue;
    last = now;
    vom.lastTick = now;
    vom.FrameTick();
    vom.presenter.PresentPending();
    ++drawings;
  }
}

}  // namespace

void CVomBase::RasterToScene(CBuffer& sceneScreen, const CBuffer& base, bool advance) {
  const int mode = scene.rasterOn == 1 ? 0 : scene.rasterOn == 3 ? 2 : 1;
  if (scene.rasterOn == 1) scene.rasterOn = 2;
  RasterState state{scene.rasterAmplitude, scene.rasterPhase, scene.rasterBand, scene.rasterShake};
  const bool died = RasterRender(scene.rasterKind, mode, advance, state, sceneScreen, base);
  scene.rasterAmplitude = state.amplitude;
  scene.rasterPhase = state.phase;
  scene.rasterBand = state.band;
  scene.rasterShake = state.shake;
  if (died) scene.rasterOn = 0;
}

bool CVomBase::SpriteEffectTick(int kind) {
  SceneContext ctx = SceneNow();
  return SpriteEffectStep(ctx, TransitionHost(), kind);
}

void CVomBase::RegisterEffectCommands() {
  struct Entry {
    const char* name;
    script::CommandHandler handler;
  };
  static constexpr Entry entries[] = {
      {"ef", CommandEf},     {"efex", CommandEfex},     {"fill", CommandFill},
      {"mono", CommandMono}, {"raster", CommandRaster},
  };
  for (const Entry& e : entries)
    script->interpreter.SetHandler(script::FindWord(script::kCommandNames, e.name), e.handler,
                                   this);
}

}  // namespace shiori
