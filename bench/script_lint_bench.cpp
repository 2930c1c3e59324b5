// The engine's load of a 100,000-line script next to `script lint` of the
// same script: the lint loads it with the same loader and then walks every
// line, so the two times side by side show what the checks add. The script
// is written once into a temporary game folder (txt/BIG.TXT).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "res/resource_lookup.h"
#include "script/script_engine.h"
#include "script/script_source.h"
#include "tools/script_lint.h"
#include "tools/script_stats.h"

namespace {

using namespace shiori;

constexpr int kScriptLines = 100000;

class QuietBox : public platform::IMessageBox {
 public:
  int Show(platform::IWindow*, std::string_view, std::string_view, uint32_t) override { return 1; }
};

// Output nobody reads.
class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// A script as games write them, `lines` physical lines in Shift-JIS: sections
// of 200 lines, each opening with its variables and a local label, then
// speaker lines, narration, commands, if/else and while blocks, a choice
// block and jumps back to the label.
std::string MakeLintScript(int lines) {
  const std::string kTaro = "\x91\xBE\x98Y";                                      // 太郎
  const std::string kHana = "\x89\xD4";                                           // 花
  const std::string kSay = "\x81u\x82\xCD\x82\xA2\x81\x41\x82\xBB\x82\xA4\x81v";  // 「はい、そう」
  const std::string kTold = "\x82\xA0\x82\xA2\x82\xA4\x82\xA6\x82\xA8\x81\x42";  // あいうえお。
  const std::string kGo = "\x8D\x73\x82\xAD";                                    // 行く
  const std::string kStay = "\x8E\x63\x82\xE9";                                  // 残る
  // One line each; @T is a speaker line with a voice, @H a speaker line,
  // @N narration, @C a choice block.
  static const char* const kBody[] = {
      "%a=%a+1",      "^if(%a>=10)",
      "@T",           "%a=0",
      "^elif(%a==5)", "@N",
      "^else",        "seon(\"step\",0,0)",
      "^endi",        "bgon(\"bg01\",0,0)",
      "^wh(%i<3)",    "%i=%i+1",
      "@H",           "^endw",
      "wait(500)",    "@C",
      "^if(%a==99)",  "^jp(L)",
      "^endi",        "@N",
      "# a comment",  "",
  };
  std::string s;
  int n = 0;
  auto add = [&](const std::string& line) {
    s += line + "\r\n";
    ++n;
  };
  int section = 0;
  while (n < lines - 1) {
    add(section == 0 ? std::string("::START") : "::S" + std::to_string(section));
    ++section;
    add("var%a,%i");
    add(":L");
    for (int i = 0; n < lines - 1 && i < 197; ++i) {
      const std::string line = kBody[static_cast<size_t>(i) % std::size(kBody)];
      if (line == "@T") {
        add("\\ct" + std::to_string(n) + "[" + kTaro + "]" + kSay);
      } else if (line == "@H") {
        add("[" + kHana + "]" + kSay + kTold);
      } else if (line == "@N") {
        add(kTold + kTold);
      } else if (line == "@C") {
        add("/" + kGo + "/" + kStay + "//");
      } else {
        add(line);
      }
    }
  }
  add("::END");
  return s;
}

// The game folder with txt/BIG.TXT, written at the first use and removed at
// exit.
class BigGame {
 public:
  BigGame() {
    dir_ = std::filesystem::temp_directory_path() / "shiori-bench-lint";
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "txt");
    std::filesystem::create_directories(dir_ / "grp");
    std::filesystem::create_directories(dir_ / "se");
    std::ofstream(dir_ / "txt" / "BIG.TXT", std::ios::binary) << MakeLintScript(kScriptLines);
    std::ofstream(dir_ / "grp" / "bg01.bmp", std::ios::binary) << "picture";
    std::ofstream(dir_ / "se" / "step.ogg", std::ios::binary) << "sound";
  }
  ~BigGame() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  std::string dir() const { return dir_.string(); }

 private:
  std::filesystem::path dir_;
};

const BigGame& Game() {
  static const BigGame game;
  return game;
}

// The engine's load: the script found through the game's resources (read
// from the file each time) and built into its line, label and macro lists.
void BM_ScriptLoad100k(benchmark::State& state) {
  ResourceLookup lookup(Game().dir());
  lookup.OpenArchives("", false);
  script::ResourceScriptSource source(lookup);
  QuietBox box;
  script::ScriptEngine engine(source, box);
  size_t lines = 0;
  for (auto _ : state) {
    engine.LoadScript("BIG");
    lines = engine.lineList.count;
    benchmark::DoNotOptimize(engine.root.currentLine);
  }
  state.counters["lines"] = static_cast<double>(lines);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * lines));
}
BENCHMARK(BM_ScriptLoad100k)->Unit(benchmark::kMillisecond);

// `shiori-tool script lint GAMEDIR BIG`, its findings printed to nowhere.
void BM_ScriptLint100k(benchmark::State& state) {
  NullBuffer nothing;
  std::ostream out(&nothing);
  const std::vector<std::string> args = {Game().dir(), "BIG"};
  int code = 0;
  for (auto _ : state) {
    code = tool::RunScriptLint(args, out, out);
    benchmark::DoNotOptimize(code);
  }
  state.counters["exit"] = code;
}
BENCHMARK(BM_ScriptLint100k)->Unit(benchmark::kMillisecond);

// The summary alone: its own load of the script, then one pass over the
// lines and a lookup of each voice (none of them is there).
void BM_ScriptStats100k(benchmark::State& state) {
  const std::vector<std::string> stems = {"BIG"};
  for (auto _ : state) {
    tool::ScriptStats stats = tool::CollectScriptStats(Game().dir(), stems);
    benchmark::DoNotOptimize(stats.readingMs);
  }
}
BENCHMARK(BM_ScriptStats100k)->Unit(benchmark::kMillisecond);

// Lint with --stats: the summary reads the script a second time.
void BM_ScriptLintStats100k(benchmark::State& state) {
  NullBuffer nothing;
  std::ostream out(&nothing);
  const std::vector<std::string> args = {Game().dir(), "BIG", "--stats"};
  for (auto _ : state) benchmark::DoNotOptimize(tool::RunScriptLint(args, out, out));
}
BENCHMARK(BM_ScriptLintStats100k)->Unit(benchmark::kMillisecond);

}  // namespace
