// The whole engine, headless, on a game the test builds: started as the
// program starts it, played frame by frame with scripted input, and read back
// through what a player sees and what the command-line runner reports
// (variables, message boxes, the picture on the screen, the trace, the sound).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_base.h"
#include "app/vom_base.h"
#include "platform/headless/headless_backend.h"
#include "script/script_node.h"
#include "tests/support/game_builder.h"
#include "tests/support/golden_frame.h"

namespace shiori::testkit {

// What one frame runs. The main loop's frame is a pump pass (window
// messages, scripted input, posted sound ends), the input dispatch and the
// frame body; tests of one part leave the others out. `clockMs` moves the
// virtual clock before the frame body (0: the clock moves only by the pump's
// own pacing).
struct Pace {
  bool pump = true;
  bool dispatch = true;
  bool frameBody = true;
  uint32_t clockMs = 0;
};
inline constexpr Pace kMainLoop{};
// Frame bodies alone: input and posted messages wait.
inline constexpr Pace kFrameBodies{.pump = false, .dispatch = false};
// Frame bodies alone, one millisecond of the engine clock each.
inline constexpr Pace kMillisecondFrames{.pump = false, .dispatch = false, .clockMs = 1};
// Pump passes alone, as a loop waiting for the window's messages.
inline constexpr Pace kPumpPasses{.dispatch = false, .frameBody = false};

class EngineDriver {
 public:
  // Message boxes are recorded, not echoed.
  static platform::headless::HeadlessOptions Quiet();

  explicit EngineDriver(platform::headless::HeadlessOptions options = Quiet());
  // The program's final teardown, whatever was started.
  ~EngineDriver();
  EngineDriver(const EngineDriver&) = delete;
  EngineDriver& operator=(const EngineDriver&) = delete;

  GameBuilder game;
  platform::headless::HeadlessBackend backend;
  CAppBase app;

  // Start-up as the program runs it; true when it succeeded.
  bool Start();
  // The engine core (after a successful start).
  CVomBase& vom() { return *app.vom; }

  // Up to `frames` frames; a pump pass that says the program is quitting
  // ends the play. The frames played.
  int Play(int frames, Pace pace = kMainLoop);
  // Frames until `done` holds, checked before each; whether it holds after
  // `limit` frames or when the program quit.
  bool PlayUntil(const std::function<bool()>& done, int limit = 20000, Pace pace = kMainLoop);

  // Scripted input (docs/scripted-input.md), replacing what was loaded:
  // frames counted from the first pump pass of the run, or from now.
  void Input(std::string_view script);
  void InputFromNow(std::string_view script);

  // A root variable of the script by name (the test may change it); null
  // when it does not exist.
  script::ScriptNode* Variable(const char* name);
  bool Has(const char* name) { return Variable(name) != nullptr; }
  // Its integer value, or `missing`.
  int Int(const char* name, int missing = -99999);
  // Its string value (Shift-JIS), or "<none>".
  std::string Text(const char* name);
  // Its tag ('%', '!', '$'), 0 when missing.
  int Tag(const char* name);

  // The message boxes shown so far, one line each.
  std::vector<std::string> Boxes();
  // The presented picture, as the player sees it now.
  PixelView Screen();
  // The trace lines recorded since tracing was turned on or last cleared.
  std::vector<std::string> Trace();
  // The mix played so far (when the capture was kept from the start).
  const std::vector<int16_t>& Sound();
};

}  // namespace shiori::testkit
