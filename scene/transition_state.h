// What the transitions and fades keep between ticks, and what they ask of the
// engine around them (the script's wait, the skip state, the restored text
// state after a load). One lives in the engine core; tests make their own.
#pragma once

#include <cstdint>
#include <vector>

#include "gfx/presenter.h"  // the screen size
#include "platform/geometry.h"

namespace shiori {

// Effect kinds handled by the transition step.
// Showing or refreshing a message window: the window's own step runs.
inline constexpr int kEffectShowWindow = 1;
inline constexpr int kEffectRefreshWindow = 2;
inline constexpr int kEffectCut = 5;
inline constexpr int kEffectCrossFade = 6;
inline constexpr int kEffectMask = 7;
inline constexpr int kEffectBlindsFirst = 9;    // 9..12
inline constexpr int kEffectWipesFirst = 13;    // 13..16
inline constexpr int kEffectPatternFirst = 17;  // 17..37 (`ud` 19..39)
inline constexpr int kEffectPatternLast = 37;
inline constexpr int kEffectFadeOutBlack = 71;
inline constexpr int kEffectFadeInBlack = 72;
inline constexpr int kEffectFadeOutWhite = 73;
inline constexpr int kEffectFadeInWhite = 74;
inline constexpr int kEffectLoadCrossFade = 80;

struct TransitionState {
  TransitionState() : mask(static_cast<size_t>(kScreenWidth) * kScreenHeight, 0) {
    // The blur's per-row sums (four channels, one more entry than pixels)
    // are sized here once so that no tick allocates.
    rowSums.resize(static_cast<size_t>(kScreenWidth + 1) * 4);
  }

  int progress = 256;  // 0..256, 0..512 for two-phase kinds
  int blindsStep = 0;
  int wipeStep = -12;
  platform::Rect shrinkRect{};  // where kind 19 last drew the old picture
  int irisRadius = 0;           // radius kind 23 last drew
  float wavePhase = 0.0f;       // never reset: the wave goes on where it stopped
  uint32_t randomSeed = 1;      // the streaks' run lengths
  // The 1280 x 720 mask plane of the last `ud` 2, one level per pixel.
  std::vector<uint8_t> mask;
  std::vector<int32_t> rowSums;
};

// The engine state a transition reads and releases; the engine core
// implements it over the interpreter's flags.
class ITransitionHost {
 public:
  virtual ~ITransitionHost() = default;
  // Skipping (skip state 4 or 8) or the `noScreenEffects` setting: every
  // effect jumps to its final picture.
  virtual bool JumpToEnd() = 0;
  // A display command holds the script until its effect ends: wait state 1,
  // and in text mode 0 no saving or loading meanwhile.
  virtual void HoldScript() = 0;
  // `ud` hides every message window; the fades first copy each shown window's
  // rectangle from the scene screen to the display (`fromScene`).
  virtual void HideMessageWindows(bool fromScene) = 0;
  // The end of a transition releases the script: wait state 0 (kept when the
  // backlog holds it), saving and loading allowed again in text mode 0, the
  // step toggle cleared.
  virtual void ReleaseWait() = 0;
  // The load cross-fade's end: the wait state and text state saved with the
  // game come back (the message window and choices redraw through it).
  // Returns true when the restored wait is a choice (32).
  virtual bool RestoreAfterLoad(int waitState, int textState) = 0;
  // Kinds 1 and 2: a message window being shown or refreshed takes its step
  // (after the idle redraw). Returns true when it drew.
  virtual bool MessageWindowStep(int kind) = 0;
};

}  // namespace shiori
