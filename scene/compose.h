// Frame composition: the full rebuild of the base and scene screens from the
// sprite table, the idle redraw that keeps animations moving, and the 33 ms
// tick that runs the effect queue and reports what changed.
#pragma once

#include "gfx/draw_rect.h"
#include "scene/scene_context.h"

namespace shiori {

// Rebuilds the base and scene screens in layer order: background (or its
// colour), normal sprites, weather, system sprites, buttons. Warns once per
// normal sprite numbered after a system sprite. Never touches the display.
void Recompose(SceneContext& ctx);
// The background (or its colour) and the normal sprites into the base and
// scene screens; true when anything was drawn.
bool ComposeNormalLayer(SceneContext& ctx);

// The tick's work while no transition runs: redraws what moves and copies
// the scene to the display. True when the whole screen changed.
bool IdleRedraw(SceneContext& ctx);

// The running effect kinds the idle redraw serves (71 to 74 are fades, whose
// step then runs over its result).
bool IsIdleKind(int kind);

// The timed work of one tick: sound fades, the running effect (or the idle
// redraw) and the transition step, and the wait cursor; the rectangles that
// changed go into `changed`.
void FrameTick(SceneContext& ctx, CDrawRect& changed);

}  // namespace shiori
