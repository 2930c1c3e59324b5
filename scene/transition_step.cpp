/*
 * Advances the effect in slot 0 of the effect queue by one frame, or ends it. TransitionStep reads
 * the running slot and picks a handler by kind; each handler draws from the previous screen (old)
 * and the base screen (new) into the display. Clock-driven kinds take their progress from the
 * slot's start and duration, while blinds and wipes count steps kept in TransitionState. Most
 * endings copy the final picture into the screens, draw the particles, release the script through
 * the host and pop the slot, so the next queued effect runs. TransitionState also carries the last
 * drawn rectangle and radius, the wave phase and the seed from tick to tick.
 */
#include "scene/transition_step.h"

#include <algorithm>
#include <cstdint>
#include <numbers>

#include "gfx/blit.h"
#include "gfx/stretch.h"
#include "scene/effect_queue.h"
#include "scene/gauge_growth.h"
#include "scene/transition_blend.h"
#include "scene/transition_patterns.h"
#include "scene/transition_progress.h"
#include "scene/transition_stripes.h"

namespace shiori {
namespace {

void DrawParticles(SceneContext& ctx) {
  // Particles go on top of the finished frame, and only while weather is on.
  if (ctx.state.weatherOn) ctx.hooks.DrawWeather(*ctx.screens.display, true);
}

// Steps 5 to 8 of every ending: the script goes on, the next effect runs.
bool Release(SceneContext& ctx, ITransitionHost& host) {
  // The wait is released before the slot is popped; the true result lets handlers return it as
  // "drew".
  host.ReleaseWait();
  ctx.state.effects.PopEffect();
  return true;
}

bool Cut(SceneContext& ctx, ITransitionHost& host) {
  // A cut has no in-between frames: the scene screen, not the base, becomes both the old and the
  // shown picture at once, with the message window redrawn over it when shown.
  CopyScreen(*ctx.screens.previous, *ctx.screens.scene);
  CopyScreen(*ctx.screens.display, *ctx.screens.scene);
  if (ctx.hooks.MessageWindowShown()) ctx.hooks.RedrawMessageWindow();
  return Release(ctx, host);
}

bool Stepped(SceneContext& ctx, TransitionState& ts, ITransitionHost& host, int kind, int n) {
  CBuffer& display = *ctx.screens.display;
  const CBuffer& fresh = *ctx.screens.base;
  if (kind <= 12) {
    // n is the slot's duration field used as the stripe period; the blinds end after steps 0..n-1,
    // or at once for a period of 0 or less, and the counter goes back to 0 for the next run.
    if (host.JumpToEnd() || ts.blindsStep >= n || n <= 0) {
      ts.blindsStep = 0;
      StandardEnding(ctx, host);
      return true;
    }
    // The post-increment draws step s and stores s + 1 for the next tick.
    BlindsStep(display, fresh, kind, n, ts.blindsStep++);
  } else {
    // Wipes count from step -12 and end once WipeRunning finds n * s past the edge; the reset
    // restores that start.
    if (host.JumpToEnd() || !WipeRunning(kind, n, ts.wipeStep)) {
      ts.wipeStep = -12;
      StandardEnding(ctx, host);
      return true;
    }
    WipeStep(display, fresh, kind, n, ts.wipeStep++);
  }
  DrawParticles(ctx);
  return true;
}

// These kinds first degrade the old picture and then restore the new one, over progress 0..512.
bool IsTwoPhase(int kind) {
  return kind == 29 || kind == 30 || (kind >= 32 && kind <= 36);
}

// The endings of the kinds that leave the old picture on the screen: the
// display becomes the previous picture and the scene waits for the next
// display command (`scenePending`), without showing the base screen.
// `p` is the progress of the ending tick, which a skip can end early.
bool HoldingEnding(SceneContext& ctx, TransitionState& ts, ITransitionHost& host, int kind,
                   uint32_t p) {
  CBuffer& display = *ctx.screens.display;
  const CBuffer& old = *ctx.screens.previous;
  // Kind 17's final frame is the old picture at zoom 255.
  if (kind == 17) ScaleAroundCentre(old, display, 255.0, nullptr, 1);
  if (kind == 19) {
    // The last frame left a few pixels of the old picture in the middle;
    // the final picture is the new one whole.
    CopyScreen(display, *ctx.screens.base);
    ts.shrinkRect = {};
  }
  if (kind == 21) {
    // One more frame at the progress reached (at most 256): the whole spin
    // when the time is up, the spin so far when a skip ends it early.
    const int q = static_cast<int>(std::min<uint32_t>(p, 256));
    // q = 256 gives zoom 255 / 1 = 255 and a full 360 degree turn.
    RotateZoom(display, old, 255.0 / (257 - q), q * 360.0 / 256);
  }
  CopyScreen(*ctx.screens.previous, display);
  DrawParticles(ctx);
  // Only the previous screen takes the picture; the scene waits for the next display command.
  ctx.flags.scenePending = 1;
  ts.progress = 256;
  return Release(ctx, host);
}

void PatternFrame(SceneContext& ctx, TransitionState& ts, int kind, uint32_t p) {
  CBuffer& display = *ctx.screens.display;
  const CBuffer& old = *ctx.screens.previous;
  const CBuffer& fresh = *ctx.screens.base;
  // pc stays in 1..255, so 255 / pc and 255 / (256 - pc) below never divide by zero.
  const int pc = ClampedProgress(p);
  // Two-phase kinds: the old picture going (x rising), then the new coming.
  const CBuffer& phase = p < 256 ? old : fresh;
  // amount rises and falls: p = 128 and p = 384 both give 128, p = 0 and p = 512 give 0.
  const int amount = TwoPhaseAmount(p);  // x * 256
  switch (kind) {
    case 17:
      // The zoom rises from 1 at pc = 255 / 255... from 255 / 255 = 1 at pc = 1 towards 255 at pc
      // = 255.
      ScaleAroundCentre(old, display, 255.0 / (256 - pc), nullptr, 1);
      break;
    case 18:
      ScaleAroundCentre(fresh, display, 255.0 / pc, nullptr, 1);
      break;
    case 19: {
      // Only the rectangle the old picture covered last frame is restored from the new picture,
      // then the smaller old picture is drawn and its clipped rectangle kept for the next frame.
      const platform::Rect& last = ts.shrinkRect;
      if (last.Empty())
        CopyScreen(display, fresh);
      else
        BlitCopy(display, last.left, last.top, last.Width(), last.Height(), fresh, last.left,
                 last.top);
      platform::Rect drawn{};
      ScaleAroundCentre(old, display, (255.0 - pc) / 255.0, &drawn, 1);
      ts.shrinkRect = {std::max(drawn.left, 0), std::max(drawn.top, 0), std::min(drawn.right, 1280),
                       std::min(drawn.bottom, 720)};
      break;
    }
    case 20:
      ScaleAroundCentre(fresh, display, pc / 255.0, nullptr, 1);
      break;
    case 21:
      RotateZoom(display, old, 255.0 / (256 - pc), pc * 360.0 / 255);
      break;
    case 22:
      RotateZoom(display, fresh, 255.0 / pc, pc * 360.0 / 255);
      break;
    case 23: {
      // pc = 1 gives r = 254 * 734 / 255 = 731, and pc = 255 gives 0.
      const int r = (255 - pc) * 734 / 255;
      const int last = ts.irisRadius;
      // The square around last frame's circle is restored from the new picture first; the check
      // keeps last at 640 or less, so the square stays within the screen width.
      if (last != 0 && 2 * last < 1281)
        BlitCopy(display, 640 - last, 360 - last, 2 * last + 1, 2 * last + 1, fresh, 640 - last,
                 360 - last);
      DrawIris(display, r, old, fresh);
      ts.irisRadius = r;
      break;
    }
    case 24:
      DrawIris(display, pc * 734 / 255, fresh, old);
      break;
    case 27:
      Bands(display, old, fresh, 720 * pc / 255, false);
      break;
    case 28:
      // An odd extent is rounded up to even: 5 becomes 6, while 4 stays 4.
      Bands(display, old, fresh, (1280 * pc / 255 + 1) & ~1, true);
      break;
    case 29:
      // Blocks grow from 8 pixels at amount 0 to (32 * 256 + 2048) / 256 = 40 at amount 256.
      Mosaic(display, phase, (32 * amount + 8 * 256) / 256);
      break;
    case 30:
      // The blur radius goes from 0 up to 320 at amount 256.
      HorizontalBlur(display, phase, std::min(320 * amount / 256, 320), ts.rowSums);
      break;
    case 31:
      // level = p / 16, so progress 0..255 maps to levels 0..15.
      Dissolve(display, old, fresh, static_cast<int>(16 * p / 256));
      break;
    case 25: {
      // All four quarters sweep together, reaching just under 90 degrees at pc = 255.
      const double all = 90.0 * pc / 256;
      const double quarters[4] = {all, all, all, all};
      ClockWipe(display, old, fresh, quarters);
      break;
    }
    case 26: {
      // One sweep about the centre, quarter after quarter from 12 o'clock.
      const double sweep = 360.0 * pc / 255;
      double quarters[4];
      // Sweep 135 gives quarters 90, 45, 0, 0.
      for (int q = 0; q < 4; ++q) quarters[q] = std::clamp(sweep - 90.0 * q, 0.0, 90.0);
      ClockWipe(display, old, fresh, quarters);
      break;
    }
    case 32:
      Wave(display, phase, amount / 256.0, ts.wavePhase);
      // The phase moves 0.1 per frame and wraps to 0 past 2 pi.
      ts.wavePhase += 0.1f;
      if (ts.wavePhase > 2 * std::numbers::pi_v<float>) ts.wavePhase = 0;
      break;
    case 33:
      Flatten(display, phase, amount / 256.0, false);
      break;
    case 34:
      Flatten(display, phase, amount / 256.0, true);
      break;
    case 35:
      // Run lengths reach up to amount + 16 pixels, so even amount 0 streaks up to 16.
      Streaks(display, phase, amount + 16, true, ts.randomSeed);
      break;
    case 36:
      Streaks(display, phase, amount + 16, false, ts.randomSeed);
      break;
    default:
      ScatterDiscs(display, old, fresh, pc / 256.0);
      break;  // 37
  }
}

bool Pattern(SceneContext& ctx, TransitionState& ts, ITransitionHost& host, const EffectSlot& e) {
  const uint32_t now = ctx.hooks.Now();
  const bool two = IsTwoPhase(e.kind);
  const uint32_t p = two ? TwoPhaseProgress(now, e.start, e.duration)
                         : SinglePhaseProgress(now, e.start, e.duration);
  ts.progress = static_cast<int>(std::min<uint32_t>(p, 512));
  // A two-phase effect ends at half its duration: with duration 1000, 500 ms elapsed gives 2 * 256
  // = 512, while a single-phase effect stands at 128 then.
  if (host.JumpToEnd() || p >= (two ? 512u : 256u)) {
    // These three leave the old picture on screen rather than showing the base screen.
    if (e.kind == 17 || e.kind == 19 || e.kind == 21)
      return HoldingEnding(ctx, ts, host, e.kind, p);
    // The radius is cleared so that the next kind-23 run restores no square on its first frame.
    if (e.kind == 23) ts.irisRadius = 0;
    ts.progress = 256;
    StandardEnding(ctx, host);
    return true;
  }
  PatternFrame(ctx, ts, e.kind, p);
  DrawParticles(ctx);
  return true;
}

bool Fade(SceneContext& ctx, ITransitionHost& host, const EffectSlot& e) {
  // A fade keeps its duration in x and its start in y. A duration of 0
  // completes at the first tick.
  const uint32_t t =
      SinglePhaseProgress(ctx.hooks.Now(), static_cast<uint32_t>(e.y), static_cast<uint32_t>(e.x));
  CBuffer& display = *ctx.screens.display;
  CBuffer& scene = *ctx.screens.scene;
  const bool white = e.kind == kEffectFadeOutWhite || e.kind == kEffectFadeInWhite;
  const bool out = e.kind == kEffectFadeOutBlack || e.kind == kEffectFadeOutWhite;
  if (host.JumpToEnd() || t >= 256) {
    // A fade out fills the scene with black or white, so the final picture stays that colour;
    // `faded` records 1 for black, 2 for white.
    if (out) FillColour(scene, 0, 0, scene.Width(), scene.Height(), white ? 0xFFFFFF : 0);
    CopyScreen(*ctx.screens.previous, scene);
    CopyScreen(display, scene);
    DrawParticles(ctx);
    if (out) ctx.flags.faded = white ? 2 : 1;
    return Release(ctx, host);
  }
  // The amount rises 0..255 for fades out and falls 256..1 for fades in; AddOffset gets it as the
  // same offset for all three channels, positive for white and negative for black, e.g. a black
  // fade out at t = 64 passes -64.
  const int amount = out ? static_cast<int>(t) : 256 - static_cast<int>(t);
  const int offset = white ? amount : -amount;
  AddOffset(0, 0, 1280, 720, display, scene, offset, offset, offset);
  // In-between frames draw particles only during white fades.
  if (white) DrawParticles(ctx);
  return true;
}

bool LoadCrossFade(SceneContext& ctx, ITransitionHost& host, const EffectSlot& e) {
  const uint32_t p = SinglePhaseProgress(ctx.hooks.Now(), e.start, e.duration);
  if (!host.JumpToEnd() && p < 256) {
    CrossFade(*ctx.screens.display, *ctx.screens.previous, *ctx.screens.base, static_cast<int>(p));
    DrawParticles(ctx);
    return true;
  }
  // This ending matches StandardEnding except that RestoreAfterLoad takes the place of
  // ReleaseWait.
  if (!ctx.state.weatherOn) CopyScreen(*ctx.screens.scene, *ctx.screens.base);
  CopyScreen(*ctx.screens.previous, *ctx.screens.base);
  CopyScreen(*ctx.screens.display, *ctx.screens.base);
  DrawParticles(ctx);
  const bool choice = host.RestoreAfterLoad(e.param1, e.param2);
  ctx.state.effects.PopEffect();
  // When the restored wait is not a choice, a text-typing effect with all-zero arguments is set
  // next.
  if (!choice) ctx.state.effects.SetEffect(kEffectTextTyping, 0, 0, 0, 0, 0, 0, 0, 0);
  return true;
}

}  // namespace

void StandardEnding(SceneContext& ctx, ITransitionHost& host) {
  // While weather is on, the scene screen keeps its picture.
  if (!ctx.state.weatherOn) CopyScreen(*ctx.screens.scene, *ctx.screens.base);
  CopyScreen(*ctx.screens.previous, *ctx.screens.base);
  CopyScreen(*ctx.screens.display, *ctx.screens.base);
  DrawParticles(ctx);
  // Release's result is dropped; callers return true themselves.
  Release(ctx, host);
}

bool TransitionStep(SceneContext& ctx, TransitionState& ts, ITransitionHost& host) {
  const EffectSlot e = ctx.state.effects.Running();
  // With any screen missing nothing is drawn, the slot stays and the tick reports false.
  if (!ctx.screens.display || !ctx.screens.previous || !ctx.screens.base || !ctx.screens.scene)
    return false;
  switch (e.kind) {
    case kEffectShowWindow:
    case kEffectRefreshWindow:
      return host.MessageWindowStep(e.kind);
    case kEffectCut:
      return Cut(ctx, host);
    case kEffectCrossFade: {
      const uint32_t p = SinglePhaseProgress(ctx.hooks.Now(), e.start, e.duration);
      if (host.JumpToEnd() || p >= 256) {
        ts.progress = 256;
        StandardEnding(ctx, host);
        return true;
      }
      ts.progress = static_cast<int>(p);
      CrossFade(*ctx.screens.display, *ctx.screens.previous, *ctx.screens.base,
                static_cast<int>(p));
      DrawParticles(ctx);
      return true;
    }
    case kEffectMask: {
      // The first tick shows at least a little of the change.
      const uint32_t p =
          std::max<uint32_t>(TwoPhaseProgress(ctx.hooks.Now(), e.start, e.duration), 1);
      // The mask, like the two-phase patterns, ends at progress 512, half the duration.
      if (host.JumpToEnd() || p >= 512) {
        ts.progress = 256;
        StandardEnding(ctx, host);
        return true;
      }
      ts.progress = static_cast<int>(p);
      MaskTransition(*ctx.screens.display, *ctx.screens.previous, *ctx.screens.base, ts.mask.data(),
                     kScreenWidth, static_cast<int>(p));
      DrawParticles(ctx);
      return true;
    }
    default:
      break;
  }
  // For kinds 9..16 the slot's duration is the stripe period, not a time.
  if (e.kind >= kEffectBlindsFirst && e.kind <= 16)
    return Stepped(ctx, ts, host, e.kind, e.duration);
  if (e.kind >= kEffectPatternFirst && e.kind <= kEffectPatternLast)
    return Pattern(ctx, ts, host, e);
  if (e.kind >= kEffectFadeOutBlack && e.kind <= kEffectFadeInWhite) return Fade(ctx, host, e);
  if (e.kind == kEffectLoadCrossFade) return LoadCrossFade(ctx, host, e);
  if (e.kind == kEffectGauge) return GaugeGrowthStep(ctx, host.JumpToEnd());
  // Any other kind is not a transition: nothing is drawn.
  return false;
}

}  // namespace shiori
