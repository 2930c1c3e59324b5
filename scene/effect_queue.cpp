/*
 * Keeps eight effect slots: slot 0 holds the running effect, and the other slots wait in order.
 */
#include "scene/effect_queue.h"

namespace shiori {

void EffectQueue::SetEffect(int kind, int x, int y, int w, int h, int duration, int start, int p1,
                            int p2) {
  slots[0] = EffectSlot{kind, x, y, w, h, duration, start, p1, p2};
  for (int i = 1; i < kEffectSlots; ++i) slots[i].kind = 0;
}

void EffectQueue::QueueEffect(int kind, int x, int y, int w, int h, int duration) {
  const EffectSlot slot{kind, x, y, w, h, duration, 0, 0, 0};
  if (kind <= kLastReplacingKind) {
    slots[0] = slot;
    return;
  }
  // With all seven waiting slots full, the effect is silently dropped.
  for (int i = 1; i < kEffectSlots; ++i)
    if (slots[i].kind == 0) {
      slots[i] = slot;
      return;
    }
}

void EffectQueue::PopEffect() {
  // Shifting every slot down by one keeps the waiting order, so the oldest waiting effect runs
  // next.
  for (int i = 0; i + 1 < kEffectSlots; ++i) slots[i] = slots[i + 1];
  slots[kEffectSlots - 1] = EffectSlot{};
}

}  // namespace shiori
