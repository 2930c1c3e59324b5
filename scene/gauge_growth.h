// The animated gauge (`ggon` with a duration, effect kind 76): the bar grows
// from nothing to its value over the duration, then stays drawn in the scene
// like the immediate form and the effect ends, so queued effects run on.
#pragma once

#include "scene/scene_context.h"

namespace shiori {

// One tick of kind 76. The gauge is the one whose rectangle the slot holds
// (x, y, width, height). `jumpToEnd` (skipping, `noScreenEffects`) draws the
// whole bar at once. True when it drew.
bool GaugeGrowthStep(SceneContext& ctx, bool jumpToEnd);

// The bar's length in pixels at progress p (0..256) of a gauge.
int GaugeBarLength(const Gauge& gauge, int p);

}  // namespace shiori
