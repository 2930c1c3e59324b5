// `shiori-tool text extract` of a 100,000-line game: every script read by the
// engine's loader, its text gathered with places, speakers and windows, and
// the PO template written. A translator runs it after each change to the
// game, so it should take well under a second.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/text_encoding.h"
#include "tools/text_extract.h"

namespace shiori::text_extract_bench {
namespace {

constexpr int kScriptLines = 100000;
constexpr int kScripts = 4;

// A script as games write them, `lines` physical lines: a window set up,
// then sections of speaker lines (some over two physical lines), narration
// with voices and page ends, choice blocks, scene buttons and commands.
// Every text is its own (a number in it), the PO file's worst case.
std::string MakeScript(int lines, int script) {
  std::string s;
  int n = 0;
  auto add = [&](const std::string& line) {
    s += line + "\r\n";
    ++n;
  };
  add("::START");
  add("wnd(0, TXT, 30, 60, 32, 26, 4, 20)");
  add(">0");
  int section = 0;
  while (n < lines - 1) {
    // The number in full-width digits: a single-byte character would end
    // the text line.
    std::string tag;
    for (char c : std::to_string(script) + "-" + std::to_string(n))
      tag += c == '-' ? std::string("ー")
                      : std::string("０１２３４５６７８９").substr((c - '0') * 3, 3);
    switch (n % 10) {
      case 0:
        add("::S" + std::to_string(++section));
        break;
      case 1:
        add("[アキ]「おはよう、" + tag + "。今日はいい天気だね。」");
        break;
      case 2:
        add("続きの行" + tag + "。");  // joins the line above
        break;
      case 4:
        add("\\c" + std::to_string(n % 100) + "星がひとつ、" + tag +
            "またひとつ流れた。\\p光の尾。");
        break;
      case 6:
        add("/行く" + tag + "/残る" + tag + "//");
        break;
      case 7:
        add("btnset(1, \"face\", 50, 60, \"はい" + tag + "\", 3, 4)");
        break;
      case 8:
        add("[ハル]うん、" + tag + "。");
        break;
      default:
        add("bgon(\"bg01\",0,0)");
        break;
    }
  }
  add("::END");
  return platform::Utf8ToSjis(s);
}

class BigGame {
 public:
  BigGame() {
    dir_ = std::filesystem::temp_directory_path() / "shiori-bench-text-extract";
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "txt");
    for (int i = 0; i < kScripts; ++i)
      std::ofstream(dir_ / "txt" / ("PART" + std::to_string(i) + ".TXT"), std::ios::binary)
          << MakeScript(kScriptLines / kScripts, i);
  }
  ~BigGame() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  std::string dir() const { return dir_.string(); }
  std::string pot() const { return (dir_ / "game.pot").string(); }

 private:
  std::filesystem::path dir_;
};

const BigGame& Game() {
  static const BigGame game;
  return game;
}

void BM_TextExtract100k(benchmark::State& state) {
  std::ostringstream out, err;
  for (auto _ : state) {
    out.str("");
    if (tool::RunTextExtract({Game().dir(), "-o", Game().pot()}, out, err) != 0) {
      state.SkipWithError(err.str().c_str());
      break;
    }
  }
  state.counters["lines"] = kScriptLines;
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kScriptLines);
}
BENCHMARK(BM_TextExtract100k)->Unit(benchmark::kMillisecond);

// The same without the writing: the texts gathered and merged into messages.
void BM_TextCollect100k(benchmark::State& state) {
  size_t messages = 0;
  for (auto _ : state) {
    const std::vector<tool::GameScript> scripts = tool::CollectGameText(Game().dir());
    messages = tool::TemplateEntries(scripts).size();
  }
  state.counters["messages"] = static_cast<double>(messages);
}
BENCHMARK(BM_TextCollect100k)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace shiori::text_extract_bench
