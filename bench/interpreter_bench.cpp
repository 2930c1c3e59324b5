// The interpreter's speed: a tight loop of integer arithmetic, and a script
// that jumps back and forth across a 50,000-line file. Both report executed
// script lines per second.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/headless/headless_services.h"
#include "script/interpreter.h"
#include "script/script_engine.h"
#include "script/script_source.h"
#include "tests/support/null_hosts.h"

namespace {

using namespace shiori;
using namespace shiori::script;

struct BenchHost : shiori::testkit::NullScriptHost {
  uint32_t Now() override { return 0; }
};

// Runs the script START until it ends, one frame's run of lines at a time.
void RunScript(benchmark::State& state, const std::string& text) {
  platform::headless::HeadlessMessageBox box;
  box.SetEcho(false);
  MemoryScriptSource source;
  source.Set("START", text);
  uint64_t lines = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ScriptEngine engine(source, box);
    BenchHost host;
    EngineFlags flags;
    Interpreter in(engine, host, flags);
    in.Start();
    state.ResumeTiming();
    while (!in.Ended()) {
      do {
        flags.runAgain = 0;
        in.Step();
      } while (flags.runAgain == 1);
    }
    lines += in.linesExecuted;
  }
  state.counters["lines/s"] =
      benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
}

void BM_TightLoop(benchmark::State& state) {
  RunScript(state,
            "::START\r\n"
            "var%i,%sum\r\n"
            "^wh(%i<100000)\r\n"
            "%sum+=%i*3%7\r\n"
            "%i+=1\r\n"
            "^endw\r\n"
            "::END\r\n");
}
BENCHMARK(BM_TightLoop)->Unit(benchmark::kMillisecond);

// 50,000 lines; the loop jumps from the top to a label near the end and back
// 2,000 times, so a jump that scanned the script would dominate.
void BM_FarJumps(benchmark::State& state) {
  std::string text =
      "::START\r\nvar%n\r\n:top\r\n%n+=1\r\n^if(%n<2000)\r\n^jp(far)\r\n^endi\r\n^jp(done)\r\n";
  for (int i = 0; i < 50000; ++i) text += "%pad=" + std::to_string(i) + "\r\n";
  text += ":far\r\n^jp(top)\r\n:done\r\n::END\r\n";
  RunScript(state, text);
}
BENCHMARK(BM_FarJumps)->Unit(benchmark::kMillisecond);

}  // namespace
