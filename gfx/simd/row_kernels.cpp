/*
 * Chooses the row kernel table a primitive uses. The processor's best form is probed once, and an
 * override in activeLevel picks among the available forms. The written buffer's switch then
 * decides between that form and the scalar reference.
 */
#include "gfx/simd/row_kernels.h"

#include <atomic>

#include "gfx/buffer.h"
#include "platform/cpu.h"

namespace shiori {
namespace {

// -1 means no override has been set, so the best form is used.
std::atomic<int> activeLevel{-1};

}  // namespace

VectorLevel BestVectorLevel() {
  static const VectorLevel best = [] {
    // A form counts only when it is built into the program and the processor reports support for
    // it.
    if (Avx2RowKernels() && platform::HasAvx2()) return VectorLevel::kAvx2;
    if (Sse2RowKernels() && platform::HasSse2()) return VectorLevel::kSse2;
    return VectorLevel::kScalar;
  }();
  return best;
}

bool VectorLevelAvailable(VectorLevel level) {
  // Relies on the enum order: scalar, then SSE2, then AVX2.
  return static_cast<int>(level) <= static_cast<int>(BestVectorLevel());
}

const RowKernels& KernelsFor(VectorLevel level) {
  if (!VectorLevelAvailable(level)) level = BestVectorLevel();
  switch (level) {
    case VectorLevel::kAvx2:
      return *Avx2RowKernels();
    case VectorLevel::kSse2:
      return *Sse2RowKernels();
    case VectorLevel::kScalar:
      break;
  }
  return ScalarRowKernels();
}

VectorLevel ActiveVectorLevel() {
  const int level = activeLevel.load(std::memory_order_relaxed);
  return level < 0 ? BestVectorLevel() : static_cast<VectorLevel>(level);
}

void SetActiveVectorLevel(VectorLevel level) {
  if (!VectorLevelAvailable(level)) level = BestVectorLevel();
  activeLevel.store(static_cast<int>(level), std::memory_order_relaxed);
}

const RowKernels& KernelsFor(const CBuffer& written) {
  // A null switch, or any value other than 1, gives the scalar reference.
  if (written.mmxSwitch && *written.mmxSwitch == 1) return KernelsFor(ActiveVectorLevel());
  return ScalarRowKernels();
}

}  // namespace shiori
