// One drawing of the weather: 64 particles (snow, rain or petals) and a
// full-screen scrolling overlay onto a 1280 x 720 screen, moving a step,
// beside a full-screen memcpy; in the scalar reference form and the best
// vector form of BlitAlphaScaled.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "gfx/buffer.h"
#include "gfx/simd/row_kernels.h"
#include "scene/weather.h"
#include "tools/image_encode.h"

namespace shiori::weather_bench {
namespace {

constexpr int64_t kScreenBytes = int64_t{1280} * 720 * 4;
const int32_t kVectorsOn = 1;

struct Scene {
  CBuffer screen, copy;
  Weather weather;
  Scene() {
    Create(screen, BufferStorage::kHeap, 1280, 720, nullptr);
    Create(copy, BufferStorage::kHeap, 1280, 720, nullptr);
    std::memset(screen.pixels, 90, static_cast<size_t>(kScreenBytes));
    weather.Initialise();
    tool::Pixels mist;
    mist.width = 1600;
    mist.height = 900;
    mist.bgra.resize(static_cast<size_t>(mist.width) * mist.height * 4);
    for (size_t i = 0; i < mist.bgra.size(); i += 4) {
      mist.bgra[i] = 200;
      mist.bgra[i + 1] = 210;
      mist.bgra[i + 2] = 220;
      mist.bgra[i + 3] = static_cast<uint8_t>(40 + i / 4 % 97);
    }
    weather.Filter(1, "mist", tool::EncodeStill(mist, 32).bytes, 3, 1);
  }
  ~Scene() {
    Release(screen);
    Release(copy);
  }
};

Scene& Shared() {
  static Scene scene;
  return scene;
}

void BM_WeatherMemcpy(benchmark::State& state) {
  Scene& s = Shared();
  for (auto _ : state) {
    std::memcpy(s.copy.pixels, s.screen.pixels, static_cast<size_t>(kScreenBytes));
    benchmark::ClobberMemory();
  }
}

// range(0): the weather kind (1 snow, 2 rain, 3 petals); range(1): vector form.
void BM_DrawParticles(benchmark::State& state) {
  Scene& s = Shared();
  s.screen.mmxSwitch = state.range(1) ? &kVectorsOn : nullptr;
  SetActiveVectorLevel(state.range(1) ? BestVectorLevel() : VectorLevel::kScalar);
  s.weather.Fall(static_cast<int>(state.range(0)));
  // Every particle on the screen, and the overlay at full strength.
  for (Particle& p : s.weather.particles()) p.y = 100 + (p.startX * 7) % 500;
  s.weather.overlay().opacity = 255;
  s.weather.overlay().state = 1;
  for (auto _ : state) {
    s.weather.DrawParticles(s.screen, true, false);
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_WeatherMemcpy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawParticles)
    ->ArgNames({"kind", "vector"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Args({3, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace shiori::weather_bench