// Find in a 20,000-member archive: members asked for in directory order (the
// search starts at the last hit) and in random order (a scan per lookup).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "res/arc.h"
#include "res/arc_writer.h"

namespace {

constexpr int kMembers = 20000;

// Names as a game has them: a few prefixes shared by thousands of members.
std::vector<std::string> MemberNames() {
  const char* prefixes[] = {"bg", "ev", "st", "aa", "se", "cv"};
  std::vector<std::string> names;
  for (int i = 0; i < kMembers; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "%s%05d_%02d.bmp", prefixes[i % 6], i / 6, i % 7);
    names.push_back(name);
  }
  return names;
}

void FindAll(benchmark::State& state, bool shuffled) {
  std::vector<std::string> names = MemberNames();
  std::vector<shiori::ArcMemberBytes> members;
  for (const std::string& n : names) members.push_back({n, {}});
  std::vector<uint8_t> image = shiori::BuildArchive(members);
  shiori::CArc arc;
  arc.SetFileOpener(
      [&image](const std::string&) { return std::make_unique<shiori::MemoryArcFile>(image); });
  if (arc.Open("GRP.AOS") != 1) {
    state.SkipWithError("open failed");
    return;
  }
  // Asked for in upper case, as scripts often do.
  for (std::string& n : names) std::transform(n.begin(), n.end(), n.begin(), ::toupper);
  if (shuffled) std::shuffle(names.begin(), names.end(), std::mt19937(3));
  size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(arc.Find(names[next]));
    if (++next == names.size()) next = 0;
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void BM_FindInDirectoryOrder(benchmark::State& state) {
  FindAll(state, false);
}
void BM_FindInRandomOrder(benchmark::State& state) {
  FindAll(state, true);
}
BENCHMARK(BM_FindInDirectoryOrder);
BENCHMARK(BM_FindInRandomOrder);

}  // namespace
