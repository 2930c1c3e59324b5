// The cost of the engine's spine: one pass of the frame loop with nothing to
// do, and the whole start-up up to the first frame (headless, virtual clock).
#include <benchmark/benchmark.h>

#include "app/app_base.h"
#include "app/startup.h"
#include "app/vom_base.h"
#include "platform/headless/headless_backend.h"

namespace {

using namespace shiori;

platform::headless::HeadlessOptions Quiet() {
  platform::headless::HeadlessOptions o;
  o.echoMessageBoxes = false;
  return o;
}

void BM_EmptyFrameLoopPass(benchmark::State& state) {
  platform::headless::HeadlessBackend backend(Quiet());
  CAppBase app(backend.platform(), RunOptions{});
  if (!Startup(app)) {
    state.SkipWithError("start-up failed");
    return;
  }
  CVomBase& vom = *app.vom;
  for (auto _ : state) {
    vom.Pump();
    vom.DispatchInput();
    vom.FrameBody();
  }
  benchmark::DoNotOptimize(vom.FrameCounts().frameBodies);
  FinalTeardown(app);
}
BENCHMARK(BM_EmptyFrameLoopPass);

void BM_StartupToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    platform::headless::HeadlessBackend backend(Quiet());
    CAppBase app(backend.platform(), RunOptions{});
    if (!Startup(app)) {
      state.SkipWithError("start-up failed");
      return;
    }
    app.vom->Pump();
    app.vom->FrameBody();
    state.PauseTiming();
    FinalTeardown(app);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
