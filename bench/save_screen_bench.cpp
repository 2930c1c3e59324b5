// One opening of the save screen over a full save folder: a hundred written
// slots, the most recent found from their times, the shown page's headers
// read, the screen's three pictures decoded, the page drawn and faded in,
// and the screen's first pass, then closed. The player presses the cancel key
// as the screen opens and lets go once the screen has seen it, so each
// iteration is one whole opening and nothing more. Headless, virtual clock:
// the fade's waits cost no time, only its drawing does.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "app/app_base.h"
#include "app/persistence/persistence_service.h"
#include "app/screens/screens_service_impl.h"
#include "app/startup.h"
#include "app/vom_base.h"
#include "input/key_manager.h"
#include "platform/headless/headless_backend.h"
#include "platform/scan_codes.h"
#include "tools/image_encode.h"

namespace shiori::save_screen_bench {
namespace {

namespace fs = std::filesystem;

constexpr int kRecentSlot = 57;  // No.58, on page 6 (index 5)
constexpr int kThumbBytes = 560 * 315 * 4;

// A picture of `width` x `height` whose pixel (x, y) is paint(x, y, noise)
// as B, G, R, A, with a little noise as drawn pictures have.
std::vector<uint8_t> Picture(int width, int height, int bodyType,
                             const std::function<uint32_t(int, int, int)>& paint) {
  std::mt19937 random(static_cast<uint32_t>(width * 31 + height));
  tool::Pixels p{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint32_t c = paint(x, y, static_cast<int>(random() % 5));
      uint8_t* d = &p.bgra[(static_cast<size_t>(y) * width + x) * 4];
      for (int i = 0; i < 4; ++i) d[i] = static_cast<uint8_t>(c >> (8 * i));
    }
  return tool::EncodeStill(p, bodyType).bytes;
}

uint32_t Bgra(int b, int g, int r, int a) {
  return static_cast<uint32_t>(b & 255) | static_cast<uint32_t>(g & 255) << 8 |
         static_cast<uint32_t>(r & 255) << 16 | static_cast<uint32_t>(a & 255) << 24;
}

void Write(const fs::path& file, const std::vector<uint8_t>& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

void Write(const fs::path& file, const std::string& text) {
  Write(file, std::vector<uint8_t>(text.begin(), text.end()));
}

// The game: its setup, a story that waits over a picture, and the save
// screen's pictures (background, chip sheet, yes/no panel) with the
// transparency and detail of drawn ones.
struct GameFolder {
  std::string path;
  GameFolder() {
    std::string pattern = (fs::temp_directory_path() / "shiori-save-bench-XXXXXX").string();
    path = mkdtemp(pattern.data());
    const fs::path root(path);
    Write(root / "setup.ini", std::string("[Reg]\r\nSubKey=ShioriBench\r\n"));
    Write(root / "txt/START.TXT",
          std::string("::START\r\nvar%skipped\r\nspr(2)\r\nbgon(\"day\", 0, 0)\r\n"
                      "ud(OL_RGB, 100)\r\nwait(100000)\r\n::END\r\n"));
    Write(root / "grp/day.abm", Picture(1280, 720, 32, [](int x, int y, int n) {
            return Bgra(x / 6 + n, 180 - n, y / 3, 255);
          }));
    Write(root / "grp/save_bk.bmp", Picture(1280, 720, 24, [](int x, int y, int n) {
            return Bgra(80 + y / 8 + n, x / 10, 30 + (x ^ y) % 7, 255);
          }));
    // Rows and tabs in three states, the return button, the marker: mostly
    // translucent plates with opaque edges.
    Write(root / "grp/save_cp.abm", Picture(624, 360, 32, [](int x, int y, int n) {
            if (y < 192) {
              if (x >= 608) return 0u;
              const bool edge = y % 64 < 2 || y % 64 > 61 || x < 2 || x > 605;
              return Bgra(60 + n, 40 + y / 4, 40 + x / 8, edge ? 255 : 200);
            }
            if (y < 336) return x < 624 ? Bgra(40 + x / 5, 160 - n, (y - 192) + n, 255) : 0u;
            return x < 56 ? Bgra(0, n, 230, 255) : 0u;
          }));
    // The panel: a translucent plate over a clear screen, then the buttons.
    Write(root / "grp/save_yn.abm", Picture(1280, 872, 32, [](int x, int y, int n) {
            if (y < 632) {
              const bool plate = x >= 340 && x < 940 && y >= 250 && y < 470;
              return plate ? Bgra(40 + n, 40, 120 + y / 8, 200) : 0u;
            }
            return x < 304 ? Bgra(40 + x / 4, 160 + n, 40 + (y - 632) / 2, 255) : 0u;
          }));
  }
  ~GameFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

// A hundred written slots (file01.dat ... file99.dat, file00.dat), each a
// header with a comment, written a minute apart, `kRecentSlot` last, and the
// thumbnails of the recent slot's page.
void WriteSlots(const std::string& folder) {
  const auto base = std::chrono::sys_seconds(std::chrono::seconds(1772357400));
  for (int slot = 0; slot < 100; ++slot) {
    char name[16];
    std::snprintf(name, sizeof name, "file%02d", slot == 99 ? 0 : slot + 1);
    std::vector<uint8_t> header(112, 0);
    header[0] = 1;
    const std::string comment = "comment of slot " + std::to_string(slot);
    std::copy(comment.begin(), comment.end(), header.begin() + 80);
    const fs::path file = fs::path(folder) / (std::string(name) + ".dat");
    Write(file, header);
    const int minutes = slot == kRecentSlot ? 1000 : slot;
    fs::last_write_time(file,
                        fs::file_time_type::clock::from_sys(base + std::chrono::minutes(minutes)));
    if (slot / 10 == kRecentSlot / 10) {
      std::vector<uint8_t> pixels(kThumbBytes);
      for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7 + slot);
      Write(fs::path(folder) / (std::string(name) + "c.dat"), pixels);
    }
  }
}

platform::headless::HeadlessOptions Quiet() {
  platform::headless::HeadlessOptions o;
  o.echoMessageBoxes = false;
  return o;
}

// Argument: the screen effects on (the seven steps of the fade-in) or off.
void BM_SaveScreenOpening(benchmark::State& state) {
  const bool effects = state.range(0) != 0;
  GameFolder game;
  platform::headless::HeadlessBackend backend(Quiet());
  RunOptions options;
  options.gameDir = game.path;
  options.saveDir = game.path + "/save";
  CAppBase app(backend.platform(), options);
  if (Startup(app) != 1) {
    state.SkipWithError("start-up failed");
    return;
  }
  CVomBase& vom = *app.vom;
  // Past the picture's transition, to the wait.
  for (int i = 0; i < 400 && vom.Pump(); ++i) {
    vom.DispatchInput();
    vom.FrameBody();
  }
  WriteSlots(vom.persistence->FolderPath());
  vom.persistence->Settings().noScreenEffects = effects ? 0 : 1;
  auto& screens = static_cast<ScreensServiceImpl&>(*vom.screens);
  CKeyManager& keys = *app.keyManager;
  platform::headless::HeadlessInput& input = backend.input();
  input.MovePointer({10, 700});  // on no item
  // Cancel is let go at the first pump after the screen has seen it held.
  backend.window().SetFrameHook([&] {
    backend.player().NextFrame();
    if (keys.cancelHeld) input.SetKey(scan::kSpace, false);
  });
  for (auto _ : state) {
    keys.cancelHeld = 0;
    input.SetKey(scan::kSpace, true);
    if (screens.OpenSaveScreen() != 1) {
      state.SkipWithError("the save screen did not open");
      break;
    }
  }
  const CSaveMode& screen = screens.SaveMode();
  if (screen.RecentSlot() != kRecentSlot || screen.Page() != kRecentSlot / 10 ||
      screen.RowLine(0).find("--") != std::string::npos || !backend.boxes().Lines().empty())
    state.SkipWithError("the screen did not show the slots written");
  FinalTeardown(app);
}
BENCHMARK(BM_SaveScreenOpening)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("effects")
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace shiori::save_screen_bench
