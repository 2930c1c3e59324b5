/*
 * Runs the timed sprite effects held in the running slot of the scene's effect queue.
 * StartSpriteEffect and Efex fill slots and hold the script. Each call to SpriteEffectStep then
 * sends the running slot by its kind to the move, shake, quake, squeeze or efex stepper. A stepper
 * draws one frame from the sprite table and the screens and counts its progress in effectStep or
 * as time since the slot's start. When an effect ends, the stepper sets the sprites' final state,
 * rebuilds the screens, releases the script and pops or clears the queue.
 */
#include "scene/sprite_effects.h"

#include <algorithm>

#include "gfx/blit.h"
#include "gfx/decode_graphic.h"
#include "gfx/stretch.h"
#include "scene/compose.h"
#include "scene/draw_graphic.h"
#include "scene/screen_warps.h"
#include "scene/sprite_commands.h"

namespace shiori {
namespace {

// The amount climbs 0..7 over the first eight steps and then falls from 8 to 1.
constexpr int kSqueezeSteps = 16;
// Shakes: their ticks and offsets.
struct ShakeTable {
  int ticks;
  int offsets[6][2];
};
// Indexed by kind - 48. Only the first `ticks` offsets are used, one per tick.
constexpr ShakeTable kShakes[] = {
    {6, {{-8, 0}, {8, 0}, {-8, 0}, {8, 0}, {-8, 0}, {8, 0}}},  // 48 EF_SLR
    {6, {{0, -8}, {0, 8}, {0, -8}, {0, 8}, {0, -8}, {0, 8}}},  // 49 EF_STB
    {4, {{0, 8}, {8, 0}, {0, -8}, {-8, 0}}},                   // 50 EF_RLR
    {4, {{0, 8}, {-8, 0}, {0, -8}, {8, 0}}},                   // 51 EF_RRL
};

// Positions and distances from a script, kept where their sums cannot
// overflow (far beyond any screen).
int Coord(int v) {
  return std::clamp(v, -(1 << 20), 1 << 20);
}

GraphicRecord* Sprite(SceneContext& ctx, int k) {
  return ctx.state.sprites.Has(k) ? &ctx.state.sprites[k] : nullptr;
}

// x as `chon` places it: the sprite's anchor taken off (named positions are
// not translated here).
int AnchoredX(const GraphicRecord* r, int x) {
  x = Coord(x);
  if (r == nullptr) return x;
  // Example: a width of 200 placed at 640 gives 540 when centred and 440 when right-anchored.
  if (r->anchor == kAnchorCentre) return x - r->width / 2;
  if (r->anchor == kAnchorRight) return x - r->width;
  return x;
}

uint32_t Elapsed(SceneContext& ctx, const EffectSlot& e) {
  // Unsigned subtraction stays correct when the clock wraps past the start, as long as fewer than
  // 2^32 units have passed.
  return ctx.hooks.Now() - static_cast<uint32_t>(e.start);
}

void DrawParticles(SceneContext& ctx, CBuffer& target) {
  if (ctx.state.weatherOn) ctx.hooks.DrawWeather(target, true);
}

// Every shown normal sprite into the display, in number order (the
// background colour where no background is shown), each where it stands
// unless `special` draws it (and says so); then the particles.
// (Templates, so that the tick's drawing allocates nothing for its lambdas.)
template <typename Special>
void DrawLayer(SceneContext& ctx, const Special& special) {
  CBuffer& display = *ctx.screens.display;
  SpriteTable& t = ctx.state.sprites;
  // The fill stands in for a hidden or missing background. Only normal-layer sprites are drawn, so
  // other layer kinds do not appear in an effect frame.
  if (t.Count() == 0 || !t[0].Shown())
    FillColour(display, 0, 0, display.Width(), display.Height(), ctx.state.backgroundColour);
  for (int i = 0; i < t.Count(); ++i) {
    GraphicRecord& r = t[i];
    if (!r.Shown() || r.layerKind != kLayerNormal) continue;
    if (!special(i, r))
      DrawGraphic(ctx, r, r.x, r.y, &display, r.cell, r.cellsMinusOne, 255, false);
  }
  DrawParticles(ctx, display);
}

// The layer with sprite k drawn by `drawK`.
template <typename DrawK>
void DrawNormalLayer(SceneContext& ctx, int k, const DrawK& drawK) {
  DrawLayer(ctx, [&](int i, GraphicRecord& r) {
    if (i != k) return false;
    drawK(r);
    return true;
  });
}

// The normal layer rebuilt into the base and scene screens and shown.
void ShowRebuiltLayer(SceneContext& ctx) {
  ComposeNormalLayer(ctx);
  CBuffer& scene = *ctx.screens.scene;
  // The rebuilt scene becomes the previous screen, for the next transition, and is also what is
  // shown.
  BlitCopy(*ctx.screens.previous, 0, 0, scene.Width(), scene.Height(), scene, 0, 0);
  BlitCopy(*ctx.screens.display, 0, 0, scene.Width(), scene.Height(), scene, 0, 0);
}

void Release(SceneContext& ctx, ITransitionHost& host) {
  ctx.state.effectStep = 0;
  host.ReleaseWait();
  ctx.state.effects.PopEffect();
}

// The ending of moves, fades, squashes, the crack and the spin: the normal
// layer rebuilt into the base and scene screens, shown, the script released.
void LayerEnding(SceneContext& ctx, ITransitionHost& host) {
  ShowRebuiltLayer(ctx);
  Release(ctx, host);
}

// ---- Moves, fades and the spin (39 to 47, 64).
bool MoveStep(SceneContext& ctx, ITransitionHost& host, const EffectSlot& e) {
  const int k = e.param1;
  GraphicRecord* r = Sprite(ctx, k);
  const int d = e.duration;
  const uint32_t elapsedNow = Elapsed(ctx, e);
  // A duration of zero or less, or a jump to the end, goes straight to the final state without
  // dividing by d.
  const bool done = host.JumpToEnd() || d <= 0 || elapsedNow >= static_cast<uint32_t>(d);
  if (done) {
    // Final places: 39..42 move by width to the right, left, down or up from (x, y); 43 and 44
    // stand at (x, y); 45 stands there hidden; 47 and 64 end hidden; 46 stays where it was loaded.
    if (r != nullptr) {
      switch (e.kind) {
        case 39:
          r->x = static_cast<int16_t>(e.x + e.width);
          break;
        case 40:
          r->x = static_cast<int16_t>(e.x - e.width);
          break;
        case 41:
          r->y = static_cast<int16_t>(e.y + e.width);
          break;
        case 42:
          r->y = static_cast<int16_t>(e.y - e.width);
          break;
        case 43:
        case 44:
          r->x = static_cast<int16_t>(e.x);
          r->y = static_cast<int16_t>(e.y);
          break;
        case 45:
          r->x = static_cast<int16_t>(e.x);
          r->y = static_cast<int16_t>(e.y);
          r->name[0] = 0;
          break;
        case 47:
        case 64:
          r->name[0] = 0;
          break;
        default:
          break;
      }
    }
    LayerEnding(ctx, host);
    return true;
  }
  const int elapsed = static_cast<int>(elapsedNow);
  // u is the opacity progress, 0..255, and o is the distance covered. Example: d 1000, elapsed 250
  // and width 200 give u 63 and o 50.
  const int u = static_cast<int>(int64_t{elapsed} * 255 / d);
  const int o = static_cast<int>(int64_t{elapsed} * e.width / d);
  auto between = [&](int from, int to) {
    return from + static_cast<int>(int64_t{to - from} * elapsed / d);
  };
  CBuffer& display = *ctx.screens.display;
  DrawNormalLayer(ctx, k, [&](GraphicRecord& s) {
    auto draw = [&](int x, int y, int opacity) {
      DrawGraphic(ctx, s, x, y, &display, s.cell, s.cellsMinusOne, opacity, false);
    };
    switch (e.kind) {
      case 39:
        return draw(e.x + o, e.y, 255);
      case 40:
        return draw(e.x - o, e.y, 255);
      case 41:
        return draw(e.x, e.y + o, 255);
      case 42:
        return draw(e.x, e.y - o, 255);
      case 43:
        // For kinds 43 to 45, width and height hold the sprite's start position, so `between` runs
        // from there to (x, y).
        return draw(between(e.width, e.x), between(e.height, e.y), 255);
      case 44:
        return draw(between(e.width, e.x), between(e.height, e.y), u);
      case 45:
        return draw(between(e.width, e.x), between(e.height, e.y), 255 - u);
      case 46:
      case 47: {
        // Two copies split about the sprite's own x. Kind 46 closes from width apart to a single
        // image while fading in; kind 47 opens from one image to width apart while fading out.
        const int split = e.kind == 46 ? e.width - o : o;
        const int opacity = e.kind == 46 ? u : 255 - u;
        draw(s.x + split, s.y, opacity);
        return draw(s.x - split, s.y, opacity);
      }
      case 64: {
        // Width 0 turns 0 to 180 degrees, width 1 turns the other way, and any other value stays
        // unturned; (e.x, e.y) is the pivot in the picture. Only 24-bit and 32-bit pictures are
        // drawn during the spin.
        const double degrees = e.width == 0 ? u * 180.0 / 255 : e.width == 1 ? -u * 180.0 / 255 : 0;
        const int cellHeight = s.height / (s.cellsMinusOne + 1);
        if (s.bodyType == 32 || s.bodyType == 24)
          DrawTurnedPicture(display, s, s.cell * cellHeight, cellHeight, s.x, s.y, e.x, e.y,
                            degrees);
        return;
      }
      default:
        return draw(s.x, s.y, 255);
    }
  });
  return true;
}

// ---- Shakes and quakes (48 to 53, 63).
// The scene and base rebuilt from black with the chosen sprites offset,
// shown with the current message window.
template <typename OffsetOf>
void DrawShaken(SceneContext& ctx, int k, const OffsetOf& offsetOf) {
  CBuffer& scene = *ctx.screens.scene;
  FillColour(scene, 0, 0, scene.Width(), scene.Height(), 0);
  // Both screens are cleared to black, so an offset uncovers black. The sprites are drawn into the
  // scene, which is then copied to the display.
  FillColour(*ctx.screens.base, 0, 0, scene.Width(), scene.Height(), 0);
  SpriteTable& t = ctx.state.sprites;
  int shown = 0;
  auto draw = [&](int i) {
    GraphicRecord& r = t[i];
    if (!r.Shown()) return;
    // With k = -1 the background and every normal-layer sprite move; otherwise only sprite k
    // moves. `shown` counts the moving sprites that are shown, in draw order.
    const bool moves = k == -1 ? (i == 0 || r.layerKind == kLayerNormal) : i == k;
    int dx = 0, dy = 0;
    if (moves) offsetOf(shown++, dx, dy);
    DrawGraphic(ctx, r, r.x + dx, r.y + dy, &scene, r.cell, r.cellsMinusOne, 255, true);
  };
  // The background and the normal layer are drawn first and the other layer kinds after them, so
  // those stay on top.
  for (int i = 0; i < t.Count(); ++i)
    if (i == 0 || t[i].layerKind == kLayerNormal) draw(i);
  for (int i = 1; i < t.Count(); ++i)
    if (t[i].layerKind != kLayerNormal) draw(i);
  BlitCopy(*ctx.screens.display, 0, 0, scene.Width(), scene.Height(), scene, 0, 0);
  if (ctx.hooks.MessageWindowShown()) ctx.hooks.RedrawMessageWindow();
}

void ShakeEnding(SceneContext& ctx, ITransitionHost& host, int k) {
  DrawShaken(ctx, k, [](int, int&, int&) {});
  Release(ctx, host);
  if (ctx.hooks.MessageWindowShown()) ctx.hooks.RedrawMessageWindow();
}

bool ShakeStep(SceneContext& ctx, ITransitionHost& host, const EffectSlot& e) {
  // Only kinds 48 to 51 reach this stepper.
  const ShakeTable& table = kShakes[e.kind - 48];
  const int step = ctx.state.effectStep;
  if (host.JumpToEnd() || step >= table.ticks) {
    ShakeEnding(ctx, host, e.param1);
    return true;
  }
  DrawShaken(ctx, e.param1, [&](int, int& dx, int& dy) {
    dx = table.offsets[step][0];
    dy = table.offsets[step][1];
  });
  ++ctx.state.effectStep;
  return true;
}

bool QuakeStep(SceneContext& ctx, ITransitionHost& host, const EffectSlot& e) {
  // About one step per 33 units of time. A duration under 33 gives no steps and ends on the first
  // tick, before any division by n.
  const int n = e.duration / 33;
  const int c = ctx.state.effectStep;
  if (host.JumpToEnd() || c >= n ||
      Elapsed(ctx, e) >= static_cast<uint32_t>(std::max(e.duration, 0))) {
    ShakeEnding(ctx, host, e.param1);
    return true;
  }
  // The amplitude falls linearly to 0: x 16, n 30 and step 15 give 8.
  const int ax = static_cast<int>(e.x - int64_t{e.x} * c / n);
  const int ay = static_cast<int>(e.y - int64_t{e.y} * c / n);
  // The step's signs: x first, then y.
  static constexpr int kFlat[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
  static constexpr int kTall[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
  // When the shake is at least as wide as it is tall, x flips every step and y every second step;
  // otherwise y flips every step.
  const int(&sign)[2] = (e.y <= e.x ? kFlat : kTall)[c % 4];
  const int ox = sign[0] * ax, oy = sign[1] * ay;
  // Kind 53 over all sprites gives each moving sprite one of four mirrored directions, chosen by
  // its order; otherwise all sprites move together.
  const bool perSprite = e.kind == 53 && e.param1 == -1;
  DrawShaken(ctx, e.param1, [&](int shown, int& dx, int& dy) {
    static constexpr int kTurn[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    const int q = perSprite ? shown % 4 : 0;
    dx = kTurn[q][0] * ox;
    dy = kTurn[q][1] * oy;
  });
  ++ctx.state.effectStep;
  return true;
}

// ---- Squash and stretch (54 to 61) and the crack (62).
void DrawStretched(SceneContext& ctx, GraphicRecord& r, int x, int y, int w, int h) {
  CBuffer& display = *ctx.screens.display;
  const int cellHeight = r.height / (r.cellsMinusOne + 1);
  const size_t need = static_cast<size_t>(r.width) * r.height * 4;
  if ((r.bodyType != 32 && r.bodyType != 24) || r.pixels.size() < need || cellHeight <= 0) {
    // Other kinds of picture are not scaled: drawn where they stand.
    DrawGraphic(ctx, r, r.x, r.y, &display, r.cell, r.cellsMinusOne, 255, false);
    return;
  }
  CBuffer view;
  // A 32-bit view over the sprite's pixel block. The cell's rows are stretched to w x h and
  // blended only for 32-bit pictures.
  MakeView(view, r.width, 32, r.height, r.pixels.data());
  StretchBlit(display, x, y, w, h, view, 0, r.cell * cellHeight, r.width, cellHeight,
              r.bodyType == 32);
}

bool SqueezeStep(SceneContext& ctx, ITransitionHost& host, const EffectSlot& e) {
  const int s = ctx.state.effectStep;
  if (host.JumpToEnd() || s >= kSqueezeSteps) {
    LayerEnding(ctx, host);
    return true;
  }
  const int k = e.param1;
  if (e.kind == 62) {
    // The crack stops growing at 7 while the steps run on to 16.
    CrackScreen(*ctx.screens.display, *ctx.screens.base, s == 0 ? 0 : std::min(s, 7));
  } else {
    const int a = s < 8 ? s : kSqueezeSteps - s;
    // -1 warps the whole base screen. A sprite number stretches only that sprite, drawn within the
    // normal layer.
    if (k == -1) {
      SquashScreen(*ctx.screens.display, *ctx.screens.base, e.kind, a);
    } else {
      DrawNormalLayer(ctx, k, [&](GraphicRecord& r) {
        const int w = r.width, h = r.height / (r.cellsMinusOne + 1);
        // v and c are a/8 of half the width and of half the cell height. Example: w 200, h 400, a
        // 8 give v 100 and c 200. Kind 54 then gives 400 x 200 with the same bottom edge, and kind
        // 56 gives 100 x 800, grown 200 above and 200 below with the left edge kept.
        const int v = a * (w / 2) / 8, c = a * (h / 2) / 8;
        int x = r.x, y = r.y, nw = w, nh = h;
        switch (e.kind) {
          case 54:
            x -= v, nw = w + w * a / 8, y += c, nh = h - c;
            break;
          case 55:
            x -= v, nw = w + w * a / 8, nh = h - c;
            break;
          case 56:
            y -= c, nw = w - v, nh = h + h * a / 8;
            break;
          case 57:
            x += v, y -= c, nw = w - v, nh = h + h * a / 8;
            break;
          case 58:
            y -= c, nh = h + c;
            break;
          case 59:
            nh = h + c;
            break;
          case 60:
            nw = w + v;
            break;
          case 61:
            x -= v, nw = w + v;
            break;
          default:
            break;
        }
        DrawStretched(ctx, r, x, y, nw, nh);
      });
    }
  }
  ++ctx.state.effectStep;
  return true;
}

// ---- efex: the queue run together (65 to 67).
bool IsQueuedMove(int kind) {
  return kind >= kEfexQueuedMove && kind <= kEfexQueuedHide;
}

bool EfexStep(SceneContext& ctx, ITransitionHost& host, const EffectSlot& e) {
  // In the efex slot, x is the duration and y the start time. elapsed is clamped to d, and a d of
  // zero or less ends the run at once, before any division by d.
  const int d = e.x;
  const uint32_t elapsedNow = ctx.hooks.Now() - static_cast<uint32_t>(e.y);
  const int elapsed = d <= 0 ? 0 : static_cast<int>(std::min<uint32_t>(elapsedNow, d));
  const int u = d <= 0 ? 255 : static_cast<int>(int64_t{elapsed} * 255 / d);
  auto& slots = ctx.state.effects.slots;
  if (u >= 255 || host.JumpToEnd()) {
    // Every queued slot is applied in slot order, so a sprite queued twice ends at the target of
    // its later slot.
    for (int i = 1; i < kEffectSlots; ++i) {
      const EffectSlot& q = slots[static_cast<size_t>(i)];
      GraphicRecord* r = IsQueuedMove(q.kind) ? Sprite(ctx, q.param1) : nullptr;
      if (r == nullptr) continue;
      r->x = static_cast<int16_t>(q.x);
      r->y = static_cast<int16_t>(q.y);
      if (q.kind == kEfexQueuedHide) r->name[0] = 0;
    }
    ShowRebuiltLayer(ctx);
    ctx.state.effectStep = 0;
    // The whole queue is cleared instead of popped, because slots 1 and up held this run's moves.
    ctx.state.effects.ClearEffects();
    host.ReleaseWait();
    return true;
  }
  // 65 keeps full opacity, 66 fades the queued sprites in and 67 fades them out; sprites with no
  // queued move are drawn where they stand.
  const int opacity = e.kind == 65 ? 255 : e.kind == 66 ? u : 255 - u;
  CBuffer& display = *ctx.screens.display;
  DrawLayer(ctx, [&](int i, GraphicRecord& r) {
    for (int j = 1; j < kEffectSlots; ++j) {
      const EffectSlot& move = slots[static_cast<size_t>(j)];
      // Only the first slot naming this sprite is drawn. Its position runs from the start held in
      // width and height to the target held in x and y.
      if (!IsQueuedMove(move.kind) || move.param1 != i) continue;
      const int x = move.width + static_cast<int>(int64_t{move.x - move.width} * elapsed / d);
      const int y = move.height + static_cast<int>(int64_t{move.y - move.height} * elapsed / d);
      DrawGraphic(ctx, r, x, y, &display, r.cell, r.cellsMinusOne, opacity, false);
      return true;
    }
    return false;
  });
  return true;
}

void QueueMove(SceneContext& ctx, int kind, int k, int x, int y) {
  const GraphicRecord* r = Sprite(ctx, k);
  for (int i = 1; i < kEffectSlots; ++i) {
    EffectSlot& slot = ctx.state.effects.slots[static_cast<size_t>(i)];
    if (slot.kind != 0) continue;
    // The start is the sprite's position at the time it is queued.
    slot = EffectSlot{kind, x, y, r ? r->x : 0, r ? r->y : 0, 0, 0, k, 0};
    return;
  }
  // An eighth move finds no slot and is dropped.
}

}  // namespace

int SpriteEffectKind(int type) {
  // Types 1..9 become kinds 39..47 and 20..27 become 54..61, so type 5 is kind 43. Types that are
  // not listed give 0, which starts nothing.
  if (type >= 1 && type <= 9) return 38 + type;
  switch (type) {
    case 11:
      return 48;
    case 12:
      return 49;
    case 16:
      return 50;
    case 17:
      return 51;
    case 18:
      return 52;
    case 19:
      return 53;
    case 28:
      return 62;
    case 29:
      return 63;
    case 30:
      return 64;
    default:
      return type >= 20 && type <= 27 ? type + 34 : 0;
  }
}

bool KeepsWindowShown(int type) {
  // The shake and quake types. 13 to 15 are included even though they map to no effect.
  return (type >= 11 && type <= 19) || type == 29;
}

bool StartSpriteEffect(SceneContext& ctx, ITransitionHost& host, const script::ArgumentSlots& a) {
  const int k = IntArg(a, 0), type = IntArg(a, 1);
  const int kind = SpriteEffectKind(type);
  if (kind == 0) return false;
  int arg[8];
  for (int i = 0; i < 8; ++i) arg[i] = IntArg(a, i);
  // A duration of 0 becomes 1000; the quakes and the spin take theirs from other arguments below.
  const int d = arg[5] != 0 ? arg[5] : 1000;
  const uint32_t now = ctx.hooks.Now();
  // r points at the record that LoadSpriteAt fills, so for kinds 44 and 46 it reads the newly
  // loaded picture's width and position.
  GraphicRecord* r = Sprite(ctx, k);
  EffectSlot e{kind, 0, 0, 0, 0, d, static_cast<int32_t>(now), k, 0};
  switch (kind) {
    case 39:
    case 40:
    case 41:
    case 42:
      e.x = AnchoredX(r, arg[2]);
      e.y = Coord(arg[3]);
      e.width = Coord(std::max(arg[4], 0));
      break;
    case 44:
      // Kind 44 loads the new picture at (arg 6, arg 7) first and then moves it from there to (x,
      // y), as 43 does.
      LoadSpriteAt(ctx, k, a.String(4), arg[6], arg[7]);
      [[fallthrough]];
    case 43:
    case 45:
      e.x = AnchoredX(r, arg[2]);
      e.y = Coord(arg[3]);
      e.width = r ? r->x : 0;
      e.height = r ? r->y : 0;
      break;
    case 46:
      // Kind 46 loads at (x, y) and keeps arg 6 as the split distance; kind 47 splits the picture
      // already shown.
      LoadSpriteAt(ctx, k, a.String(4), arg[2], arg[3]);
      e.width = Coord(arg[6]);
      break;
    case 47:
      e.width = Coord(arg[6]);
      break;
    case 52:
    case 53:
    case 63:
      e.x = Coord(arg[2]);
      e.y = Coord(arg[3]);
      e.duration = arg[4];
      break;
    case 64:
      e.x = AnchoredX(r, arg[2]);
      e.y = Coord(arg[3]);
      e.width = arg[4];
      e.duration = arg[5];  // not defaulted: 0 ends at the first tick
      break;
    default:
      break;
  }
  ctx.state.effectStep = 0;
  ctx.state.effects.SetEffect(e.kind, e.x, e.y, e.width, e.height, e.duration, e.start, e.param1,
                              e.param2);
  host.HoldScript();
  return true;
}

EfexResult Efex(SceneContext& ctx, ITransitionHost& host, const script::ArgumentSlots& a) {
  const int k = IntArg(a, 0), type = IntArg(a, 1);
  GraphicRecord* r = Sprite(ctx, k);
  switch (type) {
    case 11: {
      // kPosNon keeps the current x.
      const int x = IntArg(a, 2) == kPosNon ? (r ? r->x : 0) : AnchoredX(r, IntArg(a, 2));
      QueueMove(ctx, kEfexQueuedMove, k, x, Coord(IntArg(a, 3)));
      return EfexResult::kQueued;
    }
    case 12:
      // The picture is loaded before the move is queued, so the move starts where the picture was
      // placed and AnchoredX uses the new width.
      LoadSpriteAt(ctx, k, a.String(4), IntArg(a, 5), IntArg(a, 6));
      QueueMove(ctx, kEfexQueuedLoad, k, AnchoredX(r, IntArg(a, 2)), Coord(IntArg(a, 3)));
      return EfexResult::kQueued;
    case 13:
      QueueMove(ctx, kEfexQueuedHide, k, AnchoredX(r, IntArg(a, 2)), Coord(IntArg(a, 3)));
      return EfexResult::kQueued;
    // 1 to 3 start the run as kinds 65 to 67 in slot 0, with x holding the duration from arg 2 and
    // y the start time. Queued moves on their own do not hold the script.
    case 1:
    case 2:
    case 3:
      ctx.state.effectStep = 0;
      ctx.state.effects.slots[0] = EffectSlot{
          64 + type, IntArg(a, 2), static_cast<int32_t>(ctx.hooks.Now()), 0, 0, 0, 0, 0, 0};
      host.HoldScript();
      return EfexResult::kStarted;
    default:
      return EfexResult::kNothing;
  }
}

bool SpriteEffectStep(SceneContext& ctx, ITransitionHost& host, int kind) {
  // If any of the four screens is missing, no step runs and false is returned.
  if (!ctx.screens.display || !ctx.screens.scene || !ctx.screens.base || !ctx.screens.previous)
    return false;
  // A copy, so its values stay usable after the stepper pops or clears the queue.
  const EffectSlot e = ctx.state.effects.Running();
  if ((kind >= 39 && kind <= 47) || kind == 64) return MoveStep(ctx, host, e);
  if (kind >= 48 && kind <= 51) return ShakeStep(ctx, host, e);
  if (kind == 52 || kind == 53 || kind == 63) return QuakeStep(ctx, host, e);
  if (kind >= 54 && kind <= 62) return SqueezeStep(ctx, host, e);
  if (kind >= 65 && kind <= 67) return EfexStep(ctx, host, e);
  return false;
}

void CommandFill(SceneContext& ctx, const script::ArgumentSlots& args) {
  CommandBgoff(ctx, args);
  // Argument 0 goes to bits 16..23, argument 1 to 8..15 and argument 2 to 0..7, so (255, 128, 0)
  // gives 0xFF8000. The background is hidden first, with the usual snapshot.
  ctx.state.backgroundColour = static_cast<uint32_t>(
      (IntArg(args, 0) & 0xFF) << 16 | (IntArg(args, 1) & 0xFF) << 8 | (IntArg(args, 2) & 0xFF));
}

void CommandMono(SceneContext& ctx, const script::ArgumentSlots& args) {
  const int n = IntArg(args, 0);
  // -1 stores 0 and leaves the pictures already shown as they are. Any other value also filters
  // every shown normal-layer picture that is not indexed, and pictures loaded later take the
  // filter as they load.
  ctx.state.filterKind = n + 1;
  if (n == -1) return;
  SpriteTable& t = ctx.state.sprites;
  for (int i = 0; i < t.Count(); ++i) {
    GraphicRecord& r = t[i];
    if (!r.Shown() || r.layerKind != kLayerNormal) continue;
    if (r.bodyType == kBodyIndexed || r.bodyType == kBodyIndexedAlpha) continue;
    ApplyColourFilter(r, n + 1);
  }
}

}  // namespace shiori
