// The real audio device under SDL's disk driver, which writes what the
// device plays to a file: the stream player, its workers and SDL's callback
// play a generated tone, and the file holds it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "audio/stream_player.h"
#include "platform/sdl/sdl_audio.h"
#include "tests/support/test_sounds.h"

namespace shiori::audio::sdl_audio_test {
namespace {

// A stream host that uses SDL's clock and sleep, drops reports and end notifications, and answers
// the option queries with fixed values.
class Host final : public IStreamHost {
 public:
  void Report(std::string_view, std::string_view) override {}
  void PostEnded(int) override {}
  uint32_t Now() override { return SDL_GetTicks(); }
  void Sleep(uint32_t ms) override { SDL_Delay(ms); }
  int AttenuationSetting(int) override { return 0; }
  bool FadeOption() override { return true; }
  bool DuckingOption() override { return false; }
  void FadeFinished(int) override {}
};

TEST(SdlAudio, TheDiskDriverRecordsATonePlayedThroughTheEngine) {
  const std::filesystem::path dir =
      std::filesystem::path(::testing::TempDir()) / "shiori-sdl-audio";
  std::filesystem::create_directories(dir);
  const std::string raw = (dir / "out.raw").string();
  std::filesystem::remove(raw);
  // Set before the device is opened, so SDL picks the disk driver and writes to raw. The old raw
  // file was removed first so stale output cannot pass.
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);

  const PcmFormat music = ChannelFormat(kMusicChannel);
  const std::string wav = (dir / "tone.wav").string();
  // The tone is saved as a WAV file in the music channel's format and played through the engine by
  // path.
  const std::vector<uint8_t> bytes = testkit::MakeWav(music, testkit::Tone(music, 3, 440, 0.5));
  std::ofstream(wav, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));

  Host host;
  StreamPlayer player(host);
  platform::sdl::SdlAudio device;
  ASSERT_TRUE(device.Open(player)) << SDL_GetError();
  player.Start();
  PlayRequest r;
  r.channel = kMusicChannel;
  r.name = "tone.wav";
  r.fsPath = wav;
  // Play returns 1 when the request is accepted.
  ASSERT_EQ(player.Play(r), 1);
  // The workers and SDL's callback play for 800 milliseconds; the player is shut down before the
  // device is closed.
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  player.Shutdown();
  device.Close();

  std::ifstream in(raw, std::ios::binary);
  std::vector<char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(data.size(), 44100u);  // a quarter of a second at least
  const auto* samples = reinterpret_cast<const int16_t*>(data.data());
  // The raw file is read as 16-bit samples; an odd trailing byte is ignored.
  const size_t count = data.size() / 2;
  const double rms = testkit::Rms(samples, count);
  // The RMS covers every recorded sample, so the tone must be loud across the whole recording.
  EXPECT_GT(rms, 1000) << "the recorded sound is silent";
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace shiori::audio::sdl_audio_test
