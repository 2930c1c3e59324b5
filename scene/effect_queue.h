// The eight-slot effect queue: the one channel through which transitions,
// sprite effects, fades, typing and window refreshes take turns on the 33 ms
// tick. Slot 0 runs; slots 1 to 7 wait.
#pragma once

#include <array>
#include <cstdint>

namespace shiori {

inline constexpr int kEffectSlots = 8;
// Kinds up to this one replace the running effect; later kinds queue.
inline constexpr int kLastReplacingKind = 67;
// Text being typed into a message window.
inline constexpr int kEffectTextTyping = 75;
// `ggon` with a duration.
inline constexpr int kEffectGauge = 76;

struct EffectSlot {
  int32_t kind = 0;  // 0: none
  int32_t x = 0, y = 0, width = 0, height = 0;
  int32_t duration = 0;  // ms
  int32_t start = 0;     // ms of the engine clock
  int32_t param1 = 0, param2 = 0;
};

struct EffectQueue {
  std::array<EffectSlot, kEffectSlots> slots{};

  const EffectSlot& Running() const { return slots[0]; }
  // Replaces the running effect and forgets the waiting ones.
  void SetEffect(int kind, int x, int y, int w, int h, int duration, int start, int p1, int p2);
  // Kinds up to 67 replace slot 0 and leave the waiting ones; later kinds take
  // the first free waiting slot and are dropped when none is free.
  void QueueEffect(int kind, int x, int y, int w, int h, int duration);
  // The next waiting effect runs; slot 7 empties.
  void PopEffect();
  void ClearEffects() { slots.fill(EffectSlot{}); }
};

}  // namespace shiori
