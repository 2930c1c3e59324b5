#include "scene/gauge_growth.h"

#include <algorithm>

#include "gfx/blit.h"
#include "scene/rect_tint.h"
#include "scene/transition_progress.h"

namespace shiori {

int GaugeBarLength(const Gauge& gauge, int p) {
  // A gauge without a maximum has no bar, as in the immediate form.
  if (gauge.maximum == 0) return 0;
  const int full = gauge.width * gauge.value / gauge.maximum;
  return full * std::clamp(p, 0, 256) / 256;
}

bool GaugeGrowthStep(SceneContext& ctx, bool jumpToEnd) {
  const EffectSlot e = ctx.state.effects.Running();
  Gauge* gauge = nullptr;
  for (Gauge& g : ctx.state.gauges.gauges)
    if (g.x == e.x && g.y == e.y && g.width == e.width && g.height == e.height) {
      gauge = &g;
      break;
    }
  CBuffer* scene = ctx.screens.scene;
  CBuffer* display = ctx.screens.display;
  if (!gauge || !scene || !display) {
    ctx.state.effects.PopEffect();  // nothing to grow: let the queue go on
    return false;
  }
  const uint32_t p =
      SinglePhaseProgress(ctx.hooks.Now(), static_cast<uint32_t>(e.start), e.duration);
  const bool done = p >= 256 || jumpToEnd;
  const int length = GaugeBarLength(*gauge, done ? 256 : static_cast<int>(p));
  // The display shows the scene under the bar, then the bar so far; the
  // finished bar goes into the scene as the immediate form draws it.
  BlitCopy(*display, gauge->x, gauge->y, gauge->width, gauge->height, *scene, gauge->x, gauge->y);
  CBuffer& target = done ? *scene : *display;
  if (length > 0 && gauge->height > 0)
    RectTint(gauge->x, gauge->y, gauge->x + length - 1, gauge->y + gauge->height - 1, gauge->red,
             gauge->green, gauge->blue, gauge->tintPercent, target, target);
  if (done) {
    BlitCopy(*display, gauge->x, gauge->y, gauge->width, gauge->height, *scene, gauge->x, gauge->y);
    ctx.state.effects.PopEffect();
  }
  return true;
}

}  // namespace shiori
