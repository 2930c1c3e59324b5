// The display commands: `ud` shows the rebuilt scene through a transition,
// `bout`/`wout` fade the screen to black or white and `bin`/`win` fade the
// scene in again. Each puts its effect into slot 0 and holds the script;
// the transition step does the rest on the following ticks.
#pragma once

#include <string_view>

#include "scene/scene_context.h"
#include "scene/transition_state.h"

namespace shiori {

// `ud` effect e with its arguments: `a` (duration, stripe period) or, for
// e = 2, `maskName` (".msk" is appended) with the duration in `b`.
void StartSceneUpdate(SceneContext& ctx, TransitionState& ts, ITransitionHost& host, int e, int a,
                      std::string_view maskName, int b);

// `bout` (71), `bin` (72), `wout` (73) or `win` (74) over `duration` ms.
void StartFade(SceneContext& ctx, ITransitionHost& host, int kind, int duration);

// Loads NAME.msk as the mask plane, stretched to the screen when its size
// differs. On failure (a box was shown) the previous mask stays.
bool LoadTransitionMask(SceneContext& ctx, TransitionState& ts, std::string_view name);

}  // namespace shiori
