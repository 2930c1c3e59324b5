// The weather in the engine: the particle pictures made at start-up, `fall`
// and `filter` in the command table, and the drawing the composer, the
// transitions and the sprite effects ask for.
#include <string>

#include "app/persistence/persistence_service.h"
#include "app/scene/scene_service_impl.h"
#include "res/resource_lookup.h"
#include "save/system_settings.h"
#include "scene/sprite_commands.h"
#include "script/command_table.h"
#include "script/interpreter.h"

namespace shiori {
namespace {

// m_pcPix の作成に失敗しました。
constexpr char kSmallPicturesFailed[] =
    "m_pcPix \x82\xCC\x8D\xEC\x90\xAC\x82\xC9\x8E\xB8\x94s\x82\xB5\x82\xDC\x82\xB5\x82\xBD\x81"
    "B";
// m_pcPixBig の作成に失敗しました。
constexpr char kBigPicturesFailed[] =
    "m_pcPixBig \x82\xCC\x8D\xEC\x90\xAC\x82\xC9\x8E\xB8\x94s\x82\xB5\x82\xDC\x82\xB5\x82\xBD\x81"
    "B";
// m_pcPixFr の作成に失敗しました。
constexpr char kOverlayFailed[] =
    "m_pcPixFr \x82\xCC\x8D\xEC\x90\xAC\x82\xC9\x8E\xB8\x94s\x82\xB5\x82\xDC\x82\xB5\x82\xBD\x81"
    "B";

// The first argument goes straight to Weather::Fall. WeatherChanged then makes the scene's
// weatherOn match the new state.
void CommandFall(script::Interpreter& in, void* user) {
  SceneServiceImpl& scene = *static_cast<SceneServiceImpl*>(user);
  scene.WeatherNow().Fall(IntArg(in.engine.args, 0));
  scene.WeatherChanged();
}

// The "<name>.abm" file is read only for mode 1; every other mode passes Filter an empty file.
// When Filter fails, the overlay error box is shown. WeatherChanged runs in either case.
void CommandFilter(script::Interpreter& in, void* user) {
  SceneServiceImpl& scene = *static_cast<SceneServiceImpl*>(user);
  const script::ArgumentSlots& a = in.engine.args;
  const int n = IntArg(a, 0);
  std::vector<uint8_t> file;
  if (n == 1) file = scene.Needs().resources.ReadGraphicFile(std::string(a.String(1)) + ".abm");
  if (!scene.WeatherNow().Filter(n, a.String(1), file, IntArg(a, 2), IntArg(a, 3)))
    scene.Needs().errorBox(kOverlayFailed);
  scene.WeatherChanged();
}

}  // namespace

// The shouldFail hooks let tests force either picture set to fail. A result of 1 shows the
// small-pictures message, and any other non-zero result shows the big-pictures one. Start-up then
// gets false.
bool SceneServiceImpl::Initialise() {
  const int failed =
      weather_.Initialise(needs_.shouldFail("particles.small"), needs_.shouldFail("particles.big"));
  if (failed == 0) return true;
  needs_.errorBox(failed == 1 ? kSmallPicturesFailed : kBigPicturesFailed);
  return false;
}

// A noScreenEffects setting of 1 is passed through to the particle drawing. The flag is refreshed
// after each draw, as after every other weather call in this file.
void SceneServiceImpl::DrawWeather(CBuffer& target, bool advance) {
  weather_.DrawParticles(target, advance, needs_.persistence.Settings().noScreenEffects == 1);
  WeatherChanged();
}

void SceneServiceImpl::ParticleOverlayOff() {
  weather_.OverlayOff();
  WeatherChanged();
}

void SceneServiceImpl::StopWeather() {
  weather_.Reset();
  WeatherChanged();
}

void SceneServiceImpl::WeatherChanged() {
  // The composer and the transitions read the scene's flag.
  state_.weatherOn = weather_.Active() ? 1 : 0;
}

// Both handlers get this service as their user pointer and cast it back.
void RegisterWeatherCommands(script::Interpreter& interpreter, SceneServiceImpl& scene) {
  interpreter.SetHandler(script::FindWord(script::kCommandNames, "fall"), CommandFall, &scene);
  interpreter.SetHandler(script::FindWord(script::kCommandNames, "filter"), CommandFilter, &scene);
}

}  // namespace shiori
