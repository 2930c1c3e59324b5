/*
 * Implements EngineDriver, which runs the whole engine headless for tests. The constructor builds
 * the backend from the options and the app from the backend's platform and the test game's
 * options. Start runs the program's startup, and Play and PlayUntil step frames as pump, input
 * dispatch, clock advance and frame body. The accessors read root variables, message boxes, the
 * display, the trace and the captured sound. The destructor always runs the final teardown.
 */
#include "tests/support/engine_driver.h"

#include <gtest/gtest.h>

#include "app/script/script_service.h"
#include "app/startup.h"
#include "platform/headless/input_script.h"

namespace shiori::testkit {

platform::headless::HeadlessOptions EngineDriver::Quiet() {
  platform::headless::HeadlessOptions o;
  o.echoMessageBoxes = false;
  return o;
}

// game and backend are declared before app, so both are built by the time app is made from them.
EngineDriver::EngineDriver(platform::headless::HeadlessOptions options)
    : backend(options), app(backend.platform(), game.Options()) {}

EngineDriver::~EngineDriver() {
  FinalTeardown(app);
}

bool EngineDriver::Start() {
  // Startup reports success as 1.
  return Startup(app) == 1;
}

int EngineDriver::Play(int frames, Pace pace) {
  CVomBase& core = vom();
  for (int i = 0; i < frames; ++i) {
    // A pump pass that returns false ends the play, and the number of frames finished before it is
    // returned.
    if (pace.pump && !core.Pump()) return i;
    if (pace.dispatch) core.DispatchInput();
    // The clock moves before the frame body, so the body sees the advanced time.
    if (pace.clockMs) backend.clock().Advance(pace.clockMs);
    if (pace.frameBody) core.FrameBody();
  }
  return frames;
}

bool EngineDriver::PlayUntil(const std::function<bool()>& done, int limit, Pace pace) {
  for (int i = 0; i < limit; ++i) {
    if (done()) return true;
    // Play returns 0 only when the pump said the program is quitting; done gets one last check and
    // that answer is returned.
    if (Play(1, pace) == 0) return done();
  }
  // The limit is used up; the result is whether done holds now.
  return done();
}

void EngineDriver::Input(std::string_view script) {
  const platform::headless::InputScript parsed = platform::headless::ParseInputScript(script);
  // A parse error fails the test, but the parsed events are still loaded.
  EXPECT_EQ(parsed.error, "") << script;
  backend.player().Load(parsed.events);
}

void EngineDriver::InputFromNow(std::string_view script) {
  platform::headless::InputScript parsed = platform::headless::ParseInputScript(script);
  EXPECT_EQ(parsed.error, "") << script;
  // Moves each event by the player's current frame, so event frames count from now.
  for (auto& event : parsed.events) event.frame += backend.player().Frame();
  backend.player().Load(parsed.events);
}

script::ScriptNode* EngineDriver::Variable(const char* name) {
  return vom().script->RootVariable(name);
}

int EngineDriver::Int(const char* name, int missing) {
  const script::ScriptNode* n = Variable(name);
  // Any tag is read through NodeInt; a missing variable gives `missing`.
  return n ? script::NodeInt(*n) : missing;
}

std::string EngineDriver::Text(const char* name) {
  const script::ScriptNode* n = Variable(name);
  // Returns the Shift-JIS bytes as stored, unconverted.
  return n ? std::string(script::NodeString(*n)) : "<none>";
}

int EngineDriver::Tag(const char* name) {
  const script::ScriptNode* n = Variable(name);
  return n ? n->tag : 0;
}

std::vector<std::string> EngineDriver::Boxes() {
  return backend.boxes().Lines();
}

PixelView EngineDriver::Screen() {
  const CBuffer& display = *vom().Display().Display();
  return {display.pixels, display.Width(), display.Height(), display.pitch};
}

std::vector<std::string> EngineDriver::Trace() {
  return vom().Trace().Lines();
}

const std::vector<int16_t>& EngineDriver::Sound() {
  return backend.audio().Captured();
}

}  // namespace shiori::testkit
