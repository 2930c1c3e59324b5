// The weather in the engine: the particle pictures made at start-up, `fall`
// and `filter` in the command table, and the drawing the composer, the
// transitions and the sprite effects ask for.
#include <string>

#include "app/app_base.h"
#include "app/script_host.h"
#include "app/shell_error.h"
#include "app/vom_base.h"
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

void CommandFall(script::Interpreter& in, void* user) {
  CVomBase& vom = *static_cast<CVomBase*>(user);
  vom.weather.Fall(IntArg(in.engine.args, 0));
  vom.WeatherChanged();
}

void CommandFilter(script::Interpreter& in, void* user) {
  CVomBase& vom = *static_cast<CVomBase*>(user);
  const script::ArgumentSlots& a = in.engine.args;
  const int n = IntArg(a, 0);
  std::vector<uint8_t> file;
  if (n == 1) file = vom.resources.ReadGraphicFile(std::string(a.String(1)) + ".abm");
  if (!vom.weather.Filter(n, a.String(1), file, IntArg(a, 2), IntArg(a, 3)))
    ShowShellError(vom.app, kOverlayFailed);
  vom.WeatherChanged();
}

}  // namespace

int CVomBase::InitialiseParticles() {
  const int failed = weather.Initialise(app.platform.ShouldFail("particles.small"),
                                        app.platform.ShouldFail("particles.big"));
  if (failed == 0) return 1;
  ShowShellError(app, failed == 1 ? kSmallPicturesFailed : kBigPicturesFailed);
  return 0;
}

void CVomBase::DrawWeather(CBuffer& target, bool advance) {
  weather.DrawParticles(target, advance, persistence->Settings().noScreenEffects == 1);
  WeatherChanged();
}

void CVomBase::WeatherChanged() {
  // The composer and the transitions read the scene's flag.
  scene.weatherOn = weather.Active() ? 1 : 0;
}

void CVomBase::RegisterWeatherCommands() {
  script->interpreter.SetHandler(script::FindWord(script::kCommandNames, "fall"), CommandFall,
                                 this);
  script->interpreter.SetHandler(script::FindWord(script::kCommandNames, "filter"), CommandFilter,
                                 this);
}

}  // namespace shiori
