// Composition of the golden-frame scene (a background, six characters in
// every blend mode, a grouped animation): a full Recompose, and one idle
// redraw of the animated scene (which also copies the scene to the display),
// beside one full-screen memcpy, the floor any redraw of a whole screen pays.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "platform/headless/headless_services.h"
#include "res/resource_lookup.h"
#include "scene/compose.h"
#include "scene/sprite_commands.h"
#include "tests/res/game_folder.h"
#include "tests/scene/golden_scene.h"
#include "tests/support/null_hosts.h"

namespace shiori::scene_bench {
namespace {

constexpr int64_t kScreenBytes = int64_t{1280} * 720 * 4;

struct Screen : CBuffer {
  Screen() { Create(*this, BufferStorage::kHeap, 1280, 720, &MmxSwitch); }
  ~Screen() override { Release(*this); }
};

struct ClockHooks : shiori::testkit::NullSceneHooks {
  uint32_t Now() override { return now += 33; }
  uint32_t now = 0;
};

script::ArgumentSlots Slots(std::initializer_list<int> ints, const char* name = nullptr,
                            int at = 1) {
  script::ArgumentSlots s;
  int i = 0;
  for (int v : ints) {
    if (name && i == at) ++i;
    s.type[i] = script::kArgInt;
    std::memcpy(s.value[i].data(), &v, 4);
    ++i;
  }
  if (name) {
    s.type[at] = script::kArgString;
    std::strncpy(s.value[at].data(), name, 255);
  }
  return s;
}

// The golden scene, built once with the script commands.
struct GoldenScene {
  GoldenScene() {
    MmxSwitch = 1;  // the vector forms, as the engine runs on this processor
    scene_testing::WriteGoldenScenePictures(game.root());
    lookup.SetGameDir(game.root());
    box.SetEcho(false);
    ctx = std::make_unique<SceneContext>(SceneContext{
        state, {&base, &sceneScreen, &previous, &display}, lookup, box, nullptr, hooks, flags});
    CommandSpr(*ctx, Slots({9}));
    CommandBgon(*ctx, Slots({0, 0}, "sky", 0));
    const char* names[] = {"chara", "charb", "charc"};
    for (int k = 1; k <= 6; ++k) {
      CommandChon(*ctx, Slots({k, 20 + (k - 1) * 210, 330, 0, 0}, names[(k - 1) % 3], 1));
      CommandCh(*ctx, Slots({k, kPropAdd, k - 1}));
    }
    CommandChon(*ctx, Slots({7, 1130, 30, 0, 0}, "face", 1));
  }
  res_testing::GameFolder game;
  ResourceLookup lookup;
  platform::headless::HeadlessMessageBox box;
  ClockHooks hooks;
  SceneState state;
  EngineFlags flags;
  Screen base, sceneScreen, previous, display;
  std::unique_ptr<SceneContext> ctx;
};

GoldenScene& Scene() {
  static GoldenScene scene;
  return scene;
}

void BM_SceneRecompose(benchmark::State& state) {
  GoldenScene& s = Scene();
  for (auto _ : state) {
    Recompose(*s.ctx);
    benchmark::DoNotOptimize(s.sceneScreen.pixels[0]);
  }
  state.SetBytesProcessed(state.iterations() * kScreenBytes);
}
BENCHMARK(BM_SceneRecompose)->Unit(benchmark::kMicrosecond);

void BM_SceneIdleRedrawAnimated(benchmark::State& state) {
  GoldenScene& s = Scene();
  for (auto _ : state) {
    if (!IdleRedraw(*s.ctx)) state.SkipWithError("the scene is not animated");
    benchmark::DoNotOptimize(s.display.pixels[0]);
  }
  state.SetBytesProcessed(state.iterations() * kScreenBytes);
}
BENCHMARK(BM_SceneIdleRedrawAnimated)->Unit(benchmark::kMicrosecond);

void BM_SceneFullScreenMemcpy(benchmark::State& state) {
  GoldenScene& s = Scene();
  for (auto _ : state) {
    std::memcpy(s.display.pixels, s.sceneScreen.pixels, kScreenBytes);
    benchmark::DoNotOptimize(s.display.pixels[0]);
  }
  state.SetBytesProcessed(state.iterations() * kScreenBytes);
}
BENCHMARK(BM_SceneFullScreenMemcpy)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace shiori::scene_bench