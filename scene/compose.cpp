#include "scene/compose.h"

#include <cstdio>

#include "gfx/blit.h"
#include "platform/message_box.h"
#include "platform/window.h"
#include "scene/draw_graphic.h"
#include "scene/scene_messages.h"

namespace shiori {
namespace {

// Sprites numbered after the first system sprite must be system sprites too:
// a normal one there would be drawn under the system sprites before it.
void CheckOrderRule(SceneContext& ctx) {
  const SpriteTable& t = ctx.state.sprites;
  bool systemSeen = false;
  for (int k = 1; k < t.Count(); ++k) {
    if (t[k].layerKind != kLayerNormal) {
      systemSeen = true;
    } else if (systemSeen) {
      char text[256];
      std::snprintf(text, sizeof text, scene_text::kOrderRule, k);
      // The main window comes to the front, so the warning is not hidden.
      if (ctx.owner) ctx.owner->SetForeground();
      ctx.box.Show(ctx.owner, text, scene_text::kVomCaption, platform::kMbIconWarning);
    }
  }
}

void FillScreen(CBuffer* screen, uint32_t colour) {
  if (screen) FillColour(*screen, 0, 0, screen->Width(), screen->Height(), colour);
}

// Shown sprites of one layer class, in number order, from `first`.
template <typename Pick>
bool DrawSprites(SceneContext& ctx, int first, Pick pick, bool advanceRaster) {
  bool drawn = false;
  SpriteTable& t = ctx.state.sprites;
  for (int k = first; k < t.Count(); ++k) {
    GraphicRecord& r = t[k];
    if (!r.Shown() || !pick(r)) continue;
    DrawGraphic(ctx, r, r.x, r.y, ctx.screens.scene, r.cell, r.cellsMinusOne, 255, true,
                advanceRaster);
    drawn = true;
  }
  return drawn;
}

bool IsNormal(const GraphicRecord& r) {
  return r.layerKind == kLayerNormal;
}
bool IsSystem(const GraphicRecord& r) {
  return r.layerKind != kLayerNormal;
}

}  // namespace

bool ComposeNormalLayer(SceneContext& ctx) {
  SpriteTable& t = ctx.state.sprites;
  bool drawn = false;
  if (t.Count() > 0 && t[0].Shown()) {
    GraphicRecord& bg = t[0];
    DrawGraphic(ctx, bg, bg.x, bg.y, ctx.screens.scene, bg.cell, bg.cellsMinusOne, 255, true);
    drawn = true;
  } else {
    FillScreen(ctx.screens.scene, ctx.state.backgroundColour);
    FillScreen(ctx.screens.base, ctx.state.backgroundColour);
  }
  drawn |= DrawSprites(ctx, 1, IsNormal, false);
  return drawn;
}

void Recompose(SceneContext& ctx) {
  CheckOrderRule(ctx);
  const bool drawn = ComposeNormalLayer(ctx);
  // With no background and no normal sprite nobody brought the weather in;
  // it goes under the system sprites like everywhere else.
  if (!drawn && ctx.screens.scene) ctx.hooks.DrawWeather(*ctx.screens.scene, false);
  DrawSprites(ctx, 0, IsSystem, false);
  if (ctx.screens.scene && ctx.hooks.DrawButtons(*ctx.screens.scene))
    ctx.hooks.ParticleOverlayOff();
}

bool IsIdleKind(int kind) {
  return (kind >= 0 && kind <= 2) || (kind >= 71 && kind <= 75);
}

bool IdleRedraw(SceneContext& ctx) {
  SceneState& s = ctx.state;
  if (ctx.flags.faded) return false;
  const bool animated = AnyAnimated(s.sprites, AnimationKind::kAny);
  if (!(animated || s.rasterOn || s.weatherOn) || ctx.flags.scenePending) return false;
  CBuffer* scene = ctx.screens.scene;
  if (!scene) return false;
  const bool windowShown = ctx.hooks.MessageWindowShown();
  if (animated) {
    SpriteTable& t = s.sprites;
    bool drawn = false;
    if (t.Count() > 0 && t[0].Shown()) {
      DrawGraphic(ctx, t[0], t[0].x, t[0].y, scene, t[0].cell, t[0].cellsMinusOne, 255, true, true);
      drawn = true;
    } else {
      // Without a background the base must be cleared, or an animation's
      // transparent parts would keep its earlier frames.
      FillScreen(ctx.screens.base, s.backgroundColour);
    }
    drawn |= DrawSprites(ctx, 1, IsNormal, true);
    if (!drawn) {
      FillScreen(scene, s.backgroundColour);
      ctx.hooks.DrawWeather(*scene, true);
    }
    if (windowShown) drawn |= DrawSprites(ctx, 0, IsSystem, true);
  } else {
    BaseToScene(ctx, true);
    if (windowShown) DrawSprites(ctx, 0, IsSystem, true);
  }
  if (ctx.screens.display)
    BlitCopy(*ctx.screens.display, 0, 0, scene->Width(), scene->Height(), *scene, 0, 0);
  if (ctx.hooks.BacklogOpen())
    ctx.hooks.RedrawBacklog();
  else if (windowShown)
    ctx.hooks.RedrawMessageWindow();
  return true;
}

void FrameTick(SceneContext& ctx, CDrawRect& changed) {
  ctx.hooks.SoundFades();
  const int kind = ctx.state.effects.Running().kind;
  bool work = false;
  if (IsIdleKind(kind)) {
    work = IdleRedraw(ctx);
  } else {
    work = ctx.hooks.EffectStep(kind);
  }
  work |= ctx.hooks.TransitionStep();
  if (work) changed.Add(0, 0, 0, 0, 1280, 720);
  int x = 0, y = 0, w = 0, h = 0;
  if (ctx.hooks.MessageWindowShown() && ctx.hooks.WaitCursorStep(x, y, w, h))
    changed.Add(x, y, x, y, w, h);
  ctx.state.lastTick = ctx.hooks.Now();
}

}  // namespace shiori
