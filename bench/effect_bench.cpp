// One tick of the whole-screen sprite effects and the raster wave on
// 1280 x 720 screens, beside a full-screen memcpy (the floor of any redraw
// of a whole screen): the squash at its deepest (kind 54), the crack at its
// widest (kind 62), the horizontal ripple at full amplitude, the vertical
// bands, each in the scalar reference form and the best vector form of the
// primitives they are built from.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>

#include "gfx/buffer.h"
#include "gfx/simd/row_kernels.h"
#include "scene/screen_warps.h"

namespace shiori::effect_bench {
namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr int64_t kScreenBytes = int64_t{kWidth} * kHeight * 4;
const int32_t kVectorsOn = 1;

struct Screens {
  CBuffer display, base;
  Screens() {
    std::mt19937 rng(11);
    for (CBuffer* b : {&display, &base}) {
      Create(*b, BufferStorage::kHeap, kWidth, kHeight, nullptr);
      for (int64_t i = 0; i < kScreenBytes; ++i) b->pixels[i] = static_cast<uint8_t>(rng());
    }
  }
  ~Screens() {
    Release(display);
    Release(base);
  }
};

Screens& Pictures() {
  static Screens screens;
  return screens;
}

void ChooseForm(bool vector) {
  Pictures().display.mmxSwitch = vector ? &kVectorsOn : nullptr;
  SetActiveVectorLevel(vector ? BestVectorLevel() : VectorLevel::kScalar);
}

void BM_EffectMemcpy(benchmark::State& state) {
  Screens& s = Pictures();
  for (auto _ : state) {
    std::memcpy(s.display.pixels, s.base.pixels, kScreenBytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kScreenBytes);
}

void BM_EffectSquash(benchmark::State& state) {
  ChooseForm(state.range(0) != 0);
  Screens& s = Pictures();
  for (auto _ : state) {
    SquashScreen(s.display, s.base, 54, 8);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kScreenBytes);
}

void BM_EffectCrack(benchmark::State& state) {
  ChooseForm(state.range(0) != 0);
  Screens& s = Pictures();
  for (auto _ : state) {
    CrackScreen(s.display, s.base, 7);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kScreenBytes);
}

void BM_RasterRender(benchmark::State& state) {
  ChooseForm(state.range(1) != 0);
  Screens& s = Pictures();
  RasterState wave;
  wave.amplitude = 64;
  for (auto _ : state) {
    RasterRender(static_cast<int>(state.range(0)), 1, true, wave, s.display, s.base);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kScreenBytes);
}

BENCHMARK(BM_EffectMemcpy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EffectSquash)->ArgName("vector")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EffectCrack)->ArgName("vector")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
// Kind 0 is the ripple, 1 the bands.
BENCHMARK(BM_RasterRender)
    ->ArgNames({"kind", "vector"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace shiori::effect_bench