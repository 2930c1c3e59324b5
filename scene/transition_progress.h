// How far a running effect has come. Durations are ms of the engine clock
// and the arithmetic is unsigned 32-bit, so a clock that wraps between the
// start and now still gives the right elapsed time.
#pragma once

#include <algorithm>
#include <cstdint>

namespace shiori {

// 0 at the start, 256 at the end (and beyond): elapsed * 256 / duration.
// A duration of 0 is already at its end.
inline uint32_t SinglePhaseProgress(uint32_t now, uint32_t start, uint32_t duration) {
  if (duration == 0) return 256;
  return (now - start) * 256u / duration;
}

// 0..512 over half the duration: 2 * (elapsed * 512 / duration). The first
// half (below 256) shows the old picture going, the second the new coming.
inline uint32_t TwoPhaseProgress(uint32_t now, uint32_t start, uint32_t duration) {
  if (duration == 0) return 512;
  return 2u * ((now - start) * 512u / duration);
}

// The factor renderers receive while a single-phase effect runs.
inline int ClampedProgress(uint32_t p) {
  return static_cast<int>(std::clamp<uint32_t>(p, 1, 255));
}

// The two-phase factor x (0..1) of 0..512 progress, as 0..256.
inline int TwoPhaseAmount(uint32_t p) {
  return p < 256 ? static_cast<int>(p) : static_cast<int>(512 - std::min<uint32_t>(p, 512));
}

}  // namespace shiori
