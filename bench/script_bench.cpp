// Script loading: a generated script of up to 400,000 lines loaded plain and
// packed (lines per second), and a jump to a far line number. Both are run
// at several sizes with a complexity fit, so quadratic growth shows at once.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/message_box.h"
#include "res/huffman.h"
#include "script/script_engine.h"

namespace {

using namespace shiori;
using namespace shiori::script;

class NoBox : public platform::IMessageBox {
 public:
  int Show(platform::IWindow*, std::string_view, std::string_view, uint32_t) override { return 1; }
};

// A script as games write them: sections, local labels, assignments and
// commands, comments, speaker names, joined text, choice blocks.
std::string MakeScript(int lines) {
  // Shift-JIS: あいうえお, 「はい」, 太郎.
  const std::string kText = "\x82\xA0\x82\xA2\x82\xA4\x82\xA6\x82\xA8";
  const std::string kYes = "\x81u\x82\xCD\x82\xA2\x81v";
  const std::string kName = "\x91\xBE\x98Y";
  std::string s = "::START\r\n";
  int n = 1;
  while (n < lines - 1) {
    switch (n % 10) {
      case 0:
        s += "::S" + std::to_string(n) + "\r\n";
        break;
      case 1:
        s += "  %a = %a + " + std::to_string(n) + "   # count\r\n";
        break;
      case 2:
        s += ":L" + std::to_string(n) + "\r\n";
        break;
      case 3:
        s += "[" + kName + "]\r\n" + kYes + kText + "\r\n";
        break;
      case 4:
        s += "# a comment line\r\n" + kText + "\\n@p\r\n";
        break;
      case 5:
        s += "/ " + kYes + "\r\n / " + kText + " //\r\n";
        break;
      case 6:
        s += "^if(%a>=10)\r\n";
        break;
      case 7:
        s += "bg(\"bg01\",0,0,TRANS)\r\n";
        break;
      case 8:
        s += "\r\n";
        break;
      default:
        s += "^endi\r\n";
        break;
    }
    ++n;
  }
  return s + "::END\r\n";
}

class PackedSource : public IScriptSource {
 public:
  explicit PackedSource(const std::string& text)
      : packed_(HuffmanEncode({reinterpret_cast<const uint8_t*>(text.data()), text.size()})) {}
  ScriptFile FindScript(std::string_view) override {
    ScriptFile file;
    file.source = ScriptFile::Source::kPackedFile;
    file.status = HuffmanDecode(packed_, file.text).status;
    return file;
  }

 private:
  std::vector<uint8_t> packed_;
};

template <typename Source>
void LoadBench(benchmark::State& state, Source& source) {
  NoBox box;
  ScriptEngine engine(source, box);
  size_t lines = 0;
  for (auto _ : state) {
    engine.LoadScript("BENCH");
    lines = engine.lineList.count;
    benchmark::DoNotOptimize(engine.root.currentLine);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * lines));
  state.counters["lines"] = static_cast<double>(lines);
  state.SetComplexityN(static_cast<int64_t>(lines));
}

void BM_LoadPlainScript(benchmark::State& state) {
  MemoryScriptSource source;
  source.Set("BENCH", MakeScript(static_cast<int>(state.range(0))));
  LoadBench(state, source);
}
BENCHMARK(BM_LoadPlainScript)
    ->Arg(25000)
    ->Arg(100000)
    ->Arg(400000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_LoadPackedScript(benchmark::State& state) {
  PackedSource source(MakeScript(static_cast<int>(state.range(0))));
  LoadBench(state, source);
}
BENCHMARK(BM_LoadPackedScript)
    ->Arg(25000)
    ->Arg(100000)
    ->Arg(400000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// A jump converts the line number to its name and finds that line.
void BM_JumpToFarLine(benchmark::State& state) {
  MemoryScriptSource source;
  source.Set("BENCH", MakeScript(static_cast<int>(state.range(0))));
  NoBox box;
  ScriptEngine engine(source, box);
  engine.LoadScript("BENCH");
  int32_t far = static_cast<int32_t>(engine.lineList.count) - 1;
  for (auto _ : state) benchmark::DoNotOptimize(engine.FindLine(far));
  state.SetComplexityN(far);
}
BENCHMARK(BM_JumpToFarLine)->Arg(25000)->Arg(100000)->Arg(400000)->Complexity();

}  // namespace
