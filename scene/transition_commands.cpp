#include "scene/transition_commands.h"

#include <algorithm>
#include <string>

#include "gfx/blit.h"
#include "gfx/load_graphic.h"
#include "gfx/stretch.h"
#include "scene/compose.h"

namespace shiori {
namespace {

// The display commands end the building of a scene: it may be shown again.
void SceneReady(SceneContext& ctx) {
  ctx.flags.scenePending = 0;
  ctx.flags.faded = 0;
}

}  // namespace

bool LoadTransitionMask(SceneContext& ctx, TransitionState& ts, std::string_view name) {
  GraphicRecord record;
  GraphicLoadOptions options;
  options.kind = kMaskKind;
  const std::string file = std::string(name) + ".msk";
  if (LoadGraphic(record, file, options, ctx.resources, ctx.box, ctx.owner) != 1) return false;
  if (record.width <= 0 || record.height <= 0 ||
      record.pixels.size() < static_cast<size_t>(record.width) * record.height)
    return false;
  MaskPlane from{record.pixels.data(), record.width, record.height, record.width};
  MaskPlane to{ts.mask.data(), kScreenWidth, kScreenHeight, kScreenWidth};
  StretchMask8(to, 0, 0, kScreenWidth, kScreenHeight, from, 0, 0, record.width, record.height);
  return true;
}

void StartSceneUpdate(SceneContext& ctx, TransitionState& ts, ITransitionHost& host, int e, int a,
                      std::string_view maskName, int b) {
  SceneReady(ctx);
  if (e == 0) {
    // A plain cut at the next tick; the message windows stay as they are.
    Recompose(ctx);
    ctx.state.effects.SetEffect(kEffectCut, 0, 0, 1280, 720, 0, 0, 0, 0);
    host.HoldScript();
    return;
  }
  // The old picture is the old normal layer, without system sprites.
  CopyScreen(*ctx.screens.previous, *ctx.screens.base);
  CopyScreen(*ctx.screens.display, *ctx.screens.base);
  Recompose(ctx);
  // A negative duration would read as a huge unsigned one and never end:
  // it finishes at the first tick instead, as a duration of 0 does.
  const int duration = a != 0 ? std::max(a, 0) : 1000;
  const int period = a != 0 ? a : 12;
  const int now = static_cast<int>(ctx.hooks.Now());
  int kind = kEffectCut, field = 0, start = now;
  if (e == 1) {
    kind = kEffectCrossFade, field = duration;
  } else if (e == 2) {
    LoadTransitionMask(ctx, ts, maskName);
    kind = kEffectMask, field = b != 0 ? std::max(b, 0) : 1000;
  } else if (e >= 10 && e <= 13) {
    kind = e - 1, field = period, start = 0;
  } else if (e >= 15 && e <= 18) {
    kind = e - 2, field = period, start = 0;
  } else if (e >= 19 && e <= 39) {
    kind = e - 2, field = duration;
  }
  ctx.state.effects.SetEffect(kind, 0, 0, 1280, 720, field, start, 0, 0);
  host.HideMessageWindows(false);
  host.HoldScript();
}

void StartFade(SceneContext& ctx, ITransitionHost& host, int kind, int duration) {
  SceneReady(ctx);
  Recompose(ctx);
  host.HideMessageWindows(true);
  if (kind == kEffectFadeInWhite) FillColour(*ctx.screens.display, 0, 0, 1280, 720, 0xFFFFFF);
  // A fade keeps its duration in x and its start in y.
  ctx.state.effects.SetEffect(kind, std::max(duration, 0), static_cast<int>(ctx.hooks.Now()), 0, 0,
                              0, 0, 0, 0);
  host.HoldScript();
}

}  // namespace shiori
