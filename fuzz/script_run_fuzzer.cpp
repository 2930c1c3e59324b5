// A whole script run by the engine: the input is txt/START.TXT of a small
// game folder, run by a headless engine (virtual clock, recorded message
// boxes) for a bounded number of frames, with the real interpreter, command
// table and scene handlers (sprites, gauges, `anmnum`, `ud`, the fades). The
// folder, made once, holds a picture of each body type under short names
// ("a" to "g", listed below) so that `bgon`, `chon` and `ud 2` find
// something.
//
// Starting an engine costs far more than a run (the blend tables, the
// screens), so one engine serves every input: each input gets a new script
// runtime (as at start-up) over a scene, transition and flag state set back
// to what start-up leaves. An engine that closed (the script asked to quit)
// is made again. A crash found this way is checked by running its input
// alone, which starts a fresh engine.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/app_base.h"
#include "app/scene/scene_service_impl.h"
#include "app/script/script_service.h"
#include "app/startup.h"
#include "app/vom_base.h"
#include "platform/headless/headless_backend.h"

#ifndef SHIORI_FUZZ_PICTURES
#error "SHIORI_FUZZ_PICTURES names the folder of the valid pictures"
#endif

namespace {

namespace fs = std::filesystem;
using namespace shiori;

// At most this many frame-loop passes (1 ms of virtual time each, plus the
// engine's own sleeps) and script lines per script step.
constexpr int kMaxFrames = 120;
constexpr uint32_t kMaxLinesPerStep = 2000;

void Write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const std::string& GameFolder() {
  static const std::string folder = [] {
    std::string pattern = (fs::temp_directory_path() / "shiori-fuzz-game-XXXXXX").string();
    if (!mkdtemp(pattern.data())) __builtin_trap();
    const fs::path game(pattern);
    Write(game / "setup.ini", "[Reg]\r\nSubKey=ShioriFuzz\r\n");
    const fs::path pictures(SHIORI_FUZZ_PICTURES);
    const struct {
      const char* from;
      const char* to;
    } files[] = {
        {"valid-type32.bmp", "a.bmp"},  {"valid-type24.bmp", "b.bmp"}, {"valid-type1.abm", "c.abm"},
        {"valid-type2.abm", "d.abm"},   {"valid-type3.abm", "e.abm"},  {"valid-type8.bmp", "f.bmp"},
        {"valid-type248.bmp", "g.bmp"},
    };
    for (const auto& f : files) {
      const std::string bytes = Read(pictures / f.from);
      if (bytes.empty()) __builtin_trap();
      Write(game / "grp" / f.to, bytes);
    }
    // Removed when the fuzzer ends (a crash leaves it for the reproduction);
    // the path is kept apart, as the string below is gone by then.
    static const std::string* const kept = new std::string(game.string());
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(*kept, ec);
    });
    return game.string();
  }();
  return folder;
}

struct Engine {
  Engine() : backend(Quiet()), app(backend.platform(), Options()) { started = Startup(app) == 1; }
  ~Engine() { FinalTeardown(app); }
  static platform::headless::HeadlessOptions Quiet() {
    platform::headless::HeadlessOptions o;
    o.echoMessageBoxes = false;
    return o;
  }
  static RunOptions Options() {
    RunOptions o;
    o.gameDir = GameFolder();
    o.saveDir = GameFolder() + "/save";
    return o;
  }
  bool Usable() const { return started && app.vom && app.state == APP_ACTIVE; }

  platform::headless::HeadlessBackend backend;
  CAppBase app;
  bool started = false;
};

// What start-up leaves, for the next script.
void ResetForScript(CVomBase& vom) {
  vom.Flags().waitState = 0;
  vom.Flags().skipState = 0;
  vom.Flags().textMode = 0;
  vom.Flags().runAgain = 0;
  vom.Flags().stepToggle = 0;
  vom.FrameLoop().quitRequested = 0;
  vom.FrameLoop().titleRequested = 0;
  vom.scene->ResetForScript();
  SceneServiceImpl& scene = static_cast<SceneServiceImpl&>(*vom.scene);
  scene.State().backgroundColour = 0;
  scene.State().filterKind = 0;
  vom.Flags().scenePending = 0;
  vom.Flags().faded = 0;
  scene.State().rasterOn = 0;
  scene.State().rasterKind = 0;
  scene.State().weatherOn = 0;
  scene.Transitions() = TransitionState{};
  vom.persistence->Globals().clear();
  vom.script->Initialise();
  vom.script->LimitLinesPerStep(kMaxLinesPerStep);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path game(GameFolder());
  // Never destroyed at exit: the backend's process-wide lock table may be
  // gone by then.
  static Engine* engine = nullptr;
  if (!engine || !engine->Usable()) {
    delete engine;
    std::error_code ec;
    fs::remove_all(game / "save", ec);
    Write(game / "txt" / "START.TXT", "::START\r\n::END\r\n");
    engine = new Engine();
    if (!engine->started) __builtin_trap();  // the folder is made to start
  }
  Write(game / "txt" / "START.TXT", std::string(reinterpret_cast<const char*>(data), size));
  CVomBase& vom = *engine->app.vom;
  ResetForScript(vom);
  for (int frame = 0; frame < kMaxFrames && vom.Pump(); ++frame) {
    vom.DispatchInput();
    vom.FrameBody();
  }
  return 0;
}
