// One tick of the heavy whole-screen transitions on 1280 x 720 screens, in
// the scalar reference form and the vector form: the cross-fade (kind 6),
// the mask transition (kind 7), the horizontal blur (kind 30) at its widest
// radius, and the fade's offset (kinds 71 to 74).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "gfx/buffer.h"
#include "gfx/simd/row_kernels.h"
#include "scene/transition_blend.h"
#include "scene/transition_patterns.h"

namespace shiori::transition_bench {
namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr int64_t kScreenBytes = int64_t{kWidth} * kHeight * 4;
const int32_t kVectorsOn = 1;

struct Pictures {
  CBuffer display, old, fresh;
  std::vector<uint8_t> mask;
  std::vector<int32_t> sums;
  Pictures() : mask(static_cast<size_t>(kWidth) * kHeight), sums((kWidth + 1) * 4) {
    std::mt19937 rng(7);
    for (CBuffer* b : {&display, &old, &fresh}) {
      Create(*b, BufferStorage::kHeap, kWidth, kHeight, nullptr);
      for (int i = 0; i < kWidth * kHeight * 4; ++i) b->pixels[i] = static_cast<uint8_t>(rng());
    }
    for (auto& m : mask) m = static_cast<uint8_t>(rng());
  }
  ~Pictures() {
    for (CBuffer* b : {&display, &old, &fresh}) Release(*b);
  }
};

Pictures& Screens() {
  static Pictures pictures;
  return pictures;
}

// The display takes the reference form (switch off) or the best vector form.
void ChooseForm(bool vector) {
  Screens().display.mmxSwitch = vector ? &kVectorsOn : nullptr;
  SetActiveVectorLevel(vector ? BestVectorLevel() : VectorLevel::kScalar);
}

void BM_TransitionCrossFade(benchmark::State& state) {
  ChooseForm(state.range(0) != 0);
  Pictures& p = Screens();
  for (auto _ : state) {
    CrossFade(p.display, p.old, p.fresh, 128);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kScreenBytes);
}

void BM_TransitionMask(benchmark::State& state) {
  ChooseForm(state.range(0) != 0);
  Pictures& p = Screens();
  for (auto _ : state) {
    MaskTransition(p.display, p.old, p.fresh, p.mask.data(), kWidth, 256);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kScreenBytes);
}

void BM_TransitionBlur(benchmark::State& state) {
  ChooseForm(state.range(0) != 0);
  Pictures& p = Screens();
  for (auto _ : state) {
    HorizontalBlur(p.display, p.old, 320, p.sums);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kScreenBytes);
}

void BM_TransitionFadeOffset(benchmark::State& state) {
  ChooseForm(state.range(0) != 0);
  Pictures& p = Screens();
  for (auto _ : state) {
    AddOffset(0, 0, kWidth, kHeight, p.display, p.old, -100, -100, -100);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kScreenBytes);
}

// Argument 0: scalar reference; 1: vector form.
BENCHMARK(BM_TransitionCrossFade)->ArgName("vector")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TransitionMask)->ArgName("vector")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TransitionBlur)->ArgName("vector")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TransitionFadeOffset)
    ->ArgName("vector")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace shiori::transition_bench