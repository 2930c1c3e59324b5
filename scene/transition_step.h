// The transition step of the 33 ms tick: one frame of the running
// transition, fade or load cross-fade into the display screen (old picture:
// the previous screen; new picture: the base screen), and their endings.
#pragma once

#include "scene/scene_context.h"
#include "scene/transition_state.h"

namespace shiori {

// Runs the effect of slot 0 when it is one of kinds 5 to 37, 71 to 74, the
// growing gauge (76) or the load cross-fade (80).
// True when it drew (the caller then shows the whole screen).
bool TransitionStep(SceneContext& ctx, TransitionState& ts, ITransitionHost& host);

// The end every transition shares: the base screen becomes the scene
// (unless particles are active), the previous and the display screen; the
// particles on top; the script released; the next queued effect runs.
void StandardEnding(SceneContext& ctx, ITransitionHost& host);

}  // namespace shiori
