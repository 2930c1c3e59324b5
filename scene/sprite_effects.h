// The sprite effects: `ef` (moves, fades, shakes, quakes, squash and
// stretch, the crack, the spin) and `efex` (moves of several sprites queued,
// then run together), their step on the 33 ms tick and their endings; and
// the screen settings `fill` and `mono`.
#pragma once

#include "scene/scene_context.h"
#include "scene/transition_state.h"
#include "script/arguments.h"

namespace shiori {

// Effect kinds of the sprite effects.
inline constexpr int kFirstSpriteEffect = 39;
inline constexpr int kLastSpriteEffect = 67;
inline constexpr int kEfexQueuedMove = 68;
inline constexpr int kEfexQueuedLoad = 69;
inline constexpr int kEfexQueuedHide = 70;

// The effect kind of an `ef` type, 0 for the types that start nothing.
int SpriteEffectKind(int type);
// Whether an `ef` type keeps the current message window on the screen
// (shakes and quakes); the others hide the windows.
bool KeepsWindowShown(int type);

// `ef` (sprite, type, a2 .. a7): the effect started in slot 0 and the script
// held. False, with nothing done, for a type that starts nothing.
bool StartSpriteEffect(SceneContext& ctx, ITransitionHost& host, const script::ArgumentSlots& args);

enum class EfexResult { kQueued, kStarted, kNothing };
// `efex` (sprite, type, a2 .. a6): types 11 to 13 queue a move, 1 to 3 run
// the queue; anything else does nothing.
EfexResult Efex(SceneContext& ctx, ITransitionHost& host, const script::ArgumentSlots& args);

// One tick of a sprite effect (kinds 39 to 67); true when it drew.
bool SpriteEffectStep(SceneContext& ctx, ITransitionHost& host, int kind);

// `fill` (a, b, c): sprite 0 hidden, the background colour (a << 16) |
// (b << 8) | c as a COLORREF (a is the blue).
void CommandFill(SceneContext& ctx, const script::ArgumentSlots& args);
// `mono` (n): the filter kind n + 1 for later loads, and for n other than -1
// applied at once to every shown normal sprite (indexed pictures left alone).
void CommandMono(SceneContext& ctx, const script::ArgumentSlots& args);

}  // namespace shiori
