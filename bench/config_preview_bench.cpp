// The configuration screen's preview while the player drags the window
// opacity: each step of the knob redraws the knob and the preview (the
// message window at the new opacity, the sample text in the chosen face)
// and paints both. Headless, on a running engine with the screen's real
// pictures.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/app_base.h"
#include "app/persistence/persistence_service.h"
#include "app/screens/screens_service_impl.h"
#include "app/startup.h"
#include "app/vom_base.h"
#include "gfx/presenter.h"
#include "platform/headless/headless_backend.h"
#include "tools/image_encode.h"

namespace shiori::config_preview_bench {
namespace {

namespace fs = std::filesystem;

// Calls paint once per pixel and stores the 32-bit result low byte first, so 0xFF102030 lands as
// 0x30, 0x20, 0x10, 0xFF. The buffer is then encoded by tool::EncodeStill at bodyType bits per
// pixel.
std::vector<uint8_t> Picture(int width, int height, int bodyType,
                             const std::function<uint32_t(int, int)>& paint) {
  tool::Pixels p{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint32_t c = paint(x, y);
      uint8_t* d = &p.bgra[(static_cast<size_t>(y) * width + x) * 4];
      for (int i = 0; i < 4; ++i) d[i] = static_cast<uint8_t>(c >> (8 * i));
    }
  return tool::EncodeStill(p, bodyType).bytes;
}

// Creates the parent directories first, since the members sit under txt/ and grp/.
void Write(const fs::path& file, const std::vector<uint8_t>& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// Builds a minimal game in a temporary directory: a setup.ini, a start script, and the three
// pictures the configuration screen loads. The destructor removes the whole tree.
struct GameFolder {
  std::string path;
  GameFolder() {
    // mkdtemp replaces the trailing XXXXXX in place, so it needs the writable buffer of a local
    // string, and the result names a new, empty directory for each run.
    std::string pattern = (fs::temp_directory_path() / "shiori-config-bench-XXXXXX").string();
    path = mkdtemp(pattern.data());
    const fs::path root(path);
    const std::string setup = "[Reg]\r\nSubKey=ShioriBench\r\n";
    Write(root / "setup.ini", std::vector<uint8_t>(setup.begin(), setup.end()));
    const std::string start = "::START\r\nvar%skipped\r\nwait(100000)\r\n::END\r\n";
    Write(root / "txt/START.TXT", std::vector<uint8_t>(start.begin(), start.end()));
    // A 1280 x 720, 24-bit background whose bytes stay in range: 1279 / 5 is 255 and 719 / 3 is
    // 239.
    Write(root / "grp/cfm_bk0.bmp", Picture(1280, 720, 24, [](int x, int y) {
            return 0xFF000000u | static_cast<uint32_t>((x / 5) << 16 | (y / 3) << 8 | 90);
          }));
    // The sheet takes its size from CConfigMode's constants. Each 720-row band adds 80 to the
    // second byte, and the low byte steps once every 20 columns.
    Write(root / "grp/cfm_cp.abm",
          Picture(CConfigMode::kSheetWidth, CConfigMode::kSheetHeight, 32, [](int x, int y) {
            return 0xFF000000u | static_cast<uint32_t>((y / 720) * 80 << 8 | (x / 20));
          }));
    Write(root / "grp/msgwnd1.abm", Picture(372, 80, 32, [](int x, int y) {
            // A 3-pixel frame: 369 is 372 - 3 and 77 is 80 - 3.
            const bool edge = x < 3 || y < 3 || x >= 369 || y >= 77;
            return edge ? 0xFFE6E6FFu : 0xE0142850u;
          }));
  }
  ~GameFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

// Starts the engine headless and enters the configuration screen by hand. Only the slider steps
// are timed.
void BM_ConfigOpacityPreviewStep(benchmark::State& state) {
  GameFolder game;
  platform::headless::HeadlessOptions quiet;
  quiet.echoMessageBoxes = false;
  platform::headless::HeadlessBackend backend(quiet);
  RunOptions options;
  options.gameDir = game.path;
  options.saveDir = game.path + "/save";
  CAppBase app(backend.platform(), options);
  if (Startup(app) != 1) {
    state.SkipWithError("start-up failed");
    return;
  }
  CVomBase& vom = *app.vom;
  vom.persistence->Settings().noScreenEffects = 1;
  auto& screens = static_cast<ScreensServiceImpl&>(*vom.screens);
  CConfigMode& screen = screens.ConfigMode();
  // The screen as its launch sets it up, without its loop.
  screen.screen = vom.Display().Display();
  if (screen.Prepare(false) != nullptr) {
    state.SkipWithError("the screen's buffers");
    return;
  }
  screen.Enter();
  // Enter reports a failure through m_nResult and not through a return value.
  if (screen.m_nResult != 0) {
    state.SkipWithError("the screen's pictures");
    return;
  }
  const int track = CConfigMode::TrackLength(CConfigMode::kOpacity);
  int offset = 0;
  for (auto _ : state) {
    // Offsets wrap over 0 to track inclusive. With a track of 100 they run 3, 6, ..., 99, then (99
    // + 3) % 101 = 1.
    offset = (offset + 3) % (track + 1);
    screen.SetSlider(CConfigMode::kOpacity, offset);
  }
  // Keeps the opacity the steps produced observable after the loop.
  benchmark::DoNotOptimize(screen.Working().windowOpacity);
  screen.Finish();
  screen.screen = nullptr;
  FinalTeardown(app);
}
// Wall time is reported, and CPU time counts every thread of the process.
BENCHMARK(BM_ConfigOpacityPreviewStep)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace shiori::config_preview_bench
