// The sound mix: one second of output with all nineteen channels playing
// (music and voice at 44,100 Hz, ambience and effects at 22,050 Hz,
// resampled), as a fraction of one second of real time; and, for scale,
// decoding one second of Ogg Vorbis music as a channel's worker does.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio/stream_player.h"
#include "tests/support/test_sounds.h"

namespace shiori::audio::sound_bench {
namespace {

class QuietHost final : public IStreamHost {
 public:
  void Report(std::string_view, std::string_view) override {}
  void PostEnded(int) override {}
  uint32_t Now() override { return 0; }
  void Sleep(uint32_t) override {}
  int AttenuationSetting(int) override { return 30; }
  bool FadeOption() override { return true; }
  bool DuckingOption() override { return false; }
  void FadeFinished(int) override {}
};

std::string WriteTemp(const std::string& name, const std::vector<uint8_t>& bytes) {
  const auto path = std::filesystem::temp_directory_path() / ("shiori-bench-" + name);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  return path.string();
}

void BM_MixOneSecondOfNineteenChannels(benchmark::State& state) {
  QuietHost host;
  StreamPlayer player(host);
  player.Start();
  for (int c = 0; c < kChannelCount; ++c) {
    const PcmFormat f = ChannelFormat(c);
    PlayRequest r;
    r.channel = c;
    r.name = "ch" + std::to_string(c) + ".wav";
    r.fsPath = WriteTemp(r.name, testkit::MakeWav(f, testkit::Tone(f, 3, 200 + 50 * c, 0.1)));
    r.loop.loops = true;
    player.Play(r);
  }
  std::vector<int16_t> out(1024 * 2);
  for (auto _ : state) {
    for (int done = 0; done < 44100; done += 1024) {
      player.Settle();  // refills run on the workers, outside the mix
      player.Mix(out.data(), 1024);
    }
    benchmark::DoNotOptimize(out.data());
  }
  player.Shutdown();
  state.counters["cpu_seconds_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MixOneSecondOfNineteenChannels)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DecodeOneSecondOfOggMusic(benchmark::State& state) {
  const PcmFormat f = ChannelFormat(kMusicChannel);
  const std::string path = WriteTemp("music.ogg", testkit::EncodeOggTone(f, 10, 440, 0.5));
  std::vector<uint8_t> second(static_cast<size_t>(f.BytesPerSecond()));
  std::unique_ptr<ISoundSource> source = OpenOggFile(path, nullptr);
  for (auto _ : state) {
    if (source->Read(second.data(), second.size()) < second.size()) source->SeekFrame(0);
    benchmark::DoNotOptimize(second.data());
  }
}
BENCHMARK(BM_DecodeOneSecondOfOggMusic)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace shiori::audio::sound_bench