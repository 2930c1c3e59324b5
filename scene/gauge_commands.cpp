// `gg`, `ggon` and `ggoff`: the gauge table and the bars drawn from it.
#include <cstdio>

#include "gfx/blit.h"
#include "platform/message_box.h"
#include "scene/rect_tint.h"
#include "scene/scene_messages.h"
#include "scene/sprite_commands.h"

namespace shiori {
namespace {

// `gg` takes integers only: any other argument, a number with a point
// included, reads as 0.
int GgArg(const ArgumentSlots& args, int i) {
  return args.type[i] == script::kArgInt ? args.Int(i) : 0;
}

void Change(Gauge& g, int property, int a, int b) {
  switch (property) {
    case kPropSize:
      g.width = static_cast<int16_t>(a);
      g.height = static_cast<int16_t>(b);
      break;
    case kPropPos:
      g.x = static_cast<int16_t>(a);
      g.y = static_cast<int16_t>(b);
      break;
    case kPropTrans:
      g.tintPercent = static_cast<int8_t>(a);
      break;
    case kPropMax:
      g.maximum = static_cast<int16_t>(a);
      break;
    case kPropDir:
      g.direction = static_cast<uint16_t>(a);
      break;
    case kPropColor:
      g.red = static_cast<uint8_t>((a >> 16) & 255);
      g.green = static_cast<uint8_t>((a >> 8) & 255);
      g.blue = static_cast<uint8_t>(a & 255);
      break;
    case kPropValue:
      g.value = static_cast<int16_t>(a);
      break;
    case kPropPer: {
      // The product is taken in 32 bits and wraps, as the engine always did.
      const auto product = static_cast<int32_t>(static_cast<uint32_t>(a) *
                                                static_cast<uint32_t>(int32_t{g.maximum}));
      g.value = static_cast<int16_t>(product / 100);
      break;
    }
    default:
      break;
  }
}

}  // namespace

void CommandGg(SceneContext& ctx, const ArgumentSlots& args) {
  GaugeTable& t = ctx.state.gauges;
  const int g = GgArg(args, 0), property = GgArg(args, 1);
  if (property < 1 || property > 8) {
    if (g > kMaxGauges) {
      scene_text::ShowDebug(ctx, scene_text::kGgTooMany);
      return;
    }
    t.Create(g);
    return;
  }
  if (t.Count() == 0 || (g != -1 && !t.Has(g))) {
    scene_text::ShowDebug(ctx, scene_text::kGgBadGauge);
    return;
  }
  const int a = GgArg(args, 2), b = GgArg(args, 3);
  if (g == -1) {
    for (Gauge& gauge : t.gauges) Change(gauge, property, a, b);
  } else {
    Change(t[g], property, a, b);
  }
}

void CommandGgon(SceneContext& ctx, const ArgumentSlots& args) {
  GaugeTable& t = ctx.state.gauges;
  const int g = IntArg(args, 0), duration = IntArg(args, 1);
  if (!t.Has(g)) {
    scene_text::ShowDebug(ctx, scene_text::kGgBadGauge);
    return;
  }
  Gauge& gauge = t[g];
  if (gauge.direction > 3) {
    char text[128];
    std::snprintf(text, sizeof text, scene_text::kGgonBadDirection, g);
    scene_text::ShowDebug(ctx, text);
    return;
  }
  if (gauge.direction != 0) return;  // only horizontal bars are drawn
  CBuffer* scene = ctx.screens.scene;
  if (scene && ctx.screens.display)
    BlitCopy(*ctx.screens.display, gauge.x, gauge.y, gauge.width, gauge.height, *scene, gauge.x,
             gauge.y);
  if (duration != 0) {
    ctx.state.effects.SetEffect(kEffectGauge, gauge.x, gauge.y, gauge.width, gauge.height, duration,
                                static_cast<int>(ctx.hooks.Now()), 0, 0);
  } else {
    DrawGaugeBar(ctx, gauge);
  }
  gauge.shown = 1;
}

void DrawGaugeBar(SceneContext& ctx, const Gauge& gauge) {
  CBuffer* scene = ctx.screens.scene;
  if (!scene) return;
  // A gauge without a maximum has no bar (rather than a division by zero).
  const int length = gauge.maximum != 0 ? gauge.width * gauge.value / gauge.maximum : 0;
  if (length > 0 && gauge.height > 0)
    RectTint(gauge.x, gauge.y, gauge.x + length - 1, gauge.y + gauge.height - 1, gauge.red,
             gauge.green, gauge.blue, gauge.tintPercent, *scene, *scene);
  // The bar must reach the screen now: a still scene is not redrawn, and
  // the next display command recomposes the scene without it.
  if (ctx.screens.display) {
    BlitCopy(*ctx.screens.display, gauge.x, gauge.y, gauge.width, gauge.height, *scene, gauge.x,
             gauge.y);
    ctx.hooks.Present();
  }
}

void CommandGgoff(SceneContext& ctx, const ArgumentSlots& args) {
  GaugeTable& t = ctx.state.gauges;
  const int g = IntArg(args, 0);
  if (g == -1) {
    for (Gauge& gauge : t.gauges) gauge.shown = 0;
  } else if (!t.Has(g)) {
    scene_text::ShowDebug(ctx, scene_text::kGgoffBadGauge);
  } else {
    t[g].shown = 0;
  }
}

}  // namespace shiori
