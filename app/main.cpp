// shiori: plays a game in a window, or headless for tests and tools.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_base.h"
#include "app/options.h"
#include "app/startup.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/input_script.h"
#include "platform/shutdown_signals.h"
#ifdef SHIORI_HAVE_SDL
#include "platform/sdl/sdl_backend.h"
#endif

namespace {

// Resolves the running binary through /proc/self/exe. When that link can't be read, it makes
// argv[0] absolute against the current directory instead. The folder of whichever path results is
// what ParseCommandLine receives.
std::string ExecutableFolder(const char* argv0) {
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) self = std::filesystem::absolute(argv0, ec);
  return self.parent_path().string();
}

// Prints the message after the program's prefix on stderr and returns 2, the exit status main uses
// for every setup failure.
int Fail(const std::string& what) {
  std::fprintf(stderr, "shiori: %s\n", what.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace shiori;
  const std::vector<std::string> args(argv + 1, argv + argc);
  CommandLine cl = ParseCommandLine(args, ExecutableFolder(argv[0]));
  if (!cl.error.empty()) return Fail(cl.error);
  cl.run.exeName = std::filesystem::path(argv[0]).filename().string();
  if (cl.showHelp) {
    std::fputs(UsageText(), stdout);
    return 0;
  }
  if (cl.showVersion) {
    std::printf("shiori %s\n", SHIORI_VERSION);
    return 0;
  }

  // SIGTERM, SIGINT and SIGHUP end the engine in order (the frame loop sees
  // them at its next pump).
  platform::InstallShutdownSignals();
  // Everything the headless backend is given (the input script's events, fail points, audio
  // capture, a missing sound device) is set before CAppBase is built from backend.platform().
  if (cl.headless) {
    platform::headless::HeadlessBackend backend;
    if (!cl.inputScript.empty()) {
      std::ifstream in(cl.inputScript, std::ios::binary);
      if (!in) return Fail("cannot read the input script '" + cl.inputScript + "'");
      std::stringstream text;
      text << in.rdbuf();
      auto script = platform::headless::ParseInputScript(text.str());
      if (!script.error.empty()) {
        std::fprintf(stderr, "input %s:%s\n", cl.inputScript.c_str(), script.error.c_str());
        return 2;
      }
      backend.player().Load(std::move(script.events));
    }
    // Fail points from the command line are registered before the audio.open check below, which
    // reads them.
    for (const auto& point : cl.failPoints) backend.faults().Fail(point);
    if (!cl.audioOut.empty()) backend.audio().RecordTo(cl.audioOut);
    // No sound device, as on a machine without one.
    if (backend.faults().ShouldFail("audio.open")) backend.audio().SetUnavailable(true);
    CAppBase app(backend.platform(), cl.run);
    return EntryPoint(app);
  }

#ifdef SHIORI_HAVE_SDL
  // Without headless mode, the SDL backend runs when the build includes it; otherwise start-up
  // fails with status 2.
  platform::sdl::SdlBackend backend;
  CAppBase app(backend.platform(), cl.run);
  return EntryPoint(app);
#else
  return Fail("this build has no window backend; run with --headless");
#endif
}
