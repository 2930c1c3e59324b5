/*
 * Turns the program's arguments into a CommandLine and holds the help text. Options are read left
 * to right. The first bad one stops parsing and leaves its one-line message in error, with the
 * fields read so far kept. After the loop, the options that only a headless run accepts are
 * checked, and the game and save folders get their defaults.
 */
#include "app/options.h"

#include <charconv>
#include <filesystem>

namespace shiori {

const char* UsageText() {
  return "usage: shiori [--game DIR] [--save-dir DIR] [--headless] [--frames N]\n"
         "              [--screenshot FILE.png] [--screenshot-at N FILE.png]\n"
         "              [--input FILE] [--trace FILE]\n"
         "              [--dump-vars FILE] [--audio-out FILE.wav] [--version] [--help]\n"
         "\n"
         "  --game DIR          the game's folder (default: the folder of this program)\n"
         "  --save-dir DIR      where saves and settings go (default: save inside the game)\n"
         "  --headless          run without a window, on a virtual clock\n"
         "  --frames N          close in order after N frames\n"
         "  --screenshot FILE   write the screen as PNG when the program ends\n"
         "  --screenshot-at N FILE\n"
         "                      write the screen as PNG after frame N (repeatable)\n"
         "  --input FILE        scripted input for a headless run\n"
         "  --trace FILE        write every executed script line and what the frame loop\n"
         "                      did to FILE when the program ends\n"
         "  --dump-vars FILE    write the script variables and globals to FILE at exit\n"
         "  --audio-out FILE    (headless) record the whole sound mix to FILE as WAV\n"
         "                      (16-bit stereo, 44,100 Hz, in step with the virtual clock)\n"
         "  --fail POINT        (headless tests) make the named operation fail\n";
}

CommandLine ParseCommandLine(const std::vector<std::string>& args, const std::string& exeFolder) {
  CommandLine cl;
  // Stores the message and returns cl as it stands, so each caller ends parsing with `return
  // fail(...)`.
  auto fail = [&](std::string what) {
    cl.error = std::move(what);
    return cl;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as the option's value and moves i past it. It returns false, leaving
    // out untouched, when the option is the last argument.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    if (a == "--help" || a == "-h") {
      cl.showHelp = true;
    } else if (a == "--version") {
      cl.showVersion = true;
    } else if (a == "--headless") {
      cl.headless = true;
    } else if (a == "--trace") {
      if (!value(cl.run.traceFile)) return fail("--trace needs a file name");
    } else if (a == "--dump-vars") {
      if (!value(cl.run.dumpVarsFile)) return fail("--dump-vars needs a file name");
    } else if (a == "--game") {
      if (!value(cl.run.gameDir)) return fail("--game needs a folder");
    } else if (a == "--save-dir") {
      if (!value(cl.run.saveDir)) return fail("--save-dir needs a folder");
    } else if (a == "--audio-out") {
      if (!value(cl.audioOut)) return fail("--audio-out needs a file name");
    } else if (a == "--screenshot") {
      if (!value(cl.run.screenshotPath)) return fail("--screenshot needs a file name");
    } else if (a == "--screenshot-at") {
      // Both values are read in turn; a frame with no path after it fails with the same message.
      std::string n, path;
      uint64_t frame = 0;
      if (!value(n) || !value(path)) return fail("--screenshot-at needs a frame and a file name");
      // from_chars must use every character and give a nonzero value: "12" passes; "12x", "-3",
      // "0" and a number too large for uint64_t fail.
      auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), frame);
      if (ec != std::errc() || end != n.data() + n.size() || frame == 0)
        return fail("--screenshot-at needs a positive frame number, not '" + n + "'");
      // Repeatable: each frame and path pair is appended in the order given, and duplicates are
      // kept.
      cl.run.screenshotsAt.emplace_back(frame, path);
    } else if (a == "--input") {
      if (!value(cl.inputScript)) return fail("--input needs a file name");
    } else if (a == "--fail") {
      std::string point;
      if (!value(point)) return fail("--fail needs an operation name");
      // Repeatable as well; every named point is kept.
      cl.failPoints.push_back(point);
    } else if (a == "--frames") {
      std::string n;
      if (!value(n)) return fail("--frames needs a number");
      uint64_t frames = 0;
      auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), frames);
      if (ec != std::errc() || end != n.data() + n.size() || frames == 0)
        return fail("--frames needs a positive number, not '" + n + "'");
      // A later --frames replaces an earlier one.
      cl.run.frameLimit = frames;
    } else {
      return fail("unknown option '" + a + "' (see --help)");
    }
  }
  // Help and version return before the checks below, so they work even when the game folder is
  // missing.
  if (cl.showHelp || cl.showVersion) return cl;
  // These checks run after the loop, so --headless may stand anywhere on the line, even after the
  // options that need it.
  if (!cl.headless && !cl.inputScript.empty()) return fail("--input needs --headless");
  if (!cl.headless && !cl.failPoints.empty()) return fail("--fail needs --headless");
  if (!cl.headless && !cl.audioOut.empty()) return fail("--audio-out needs --headless");
  // With no --game, the program's own folder is the game folder.
  if (cl.run.gameDir.empty()) cl.run.gameDir = exeFolder;
  std::error_code ec;
  // The error_code form returns false instead of throwing. Only the game folder has to exist; the
  // save folder is neither checked nor created here.
  if (!std::filesystem::is_directory(cl.run.gameDir, ec))
    return fail("game folder '" + cl.run.gameDir + "' does not exist");
  if (cl.run.saveDir.empty())
    cl.run.saveDir = (std::filesystem::path(cl.run.gameDir) / "save").string();
  return cl;
}

}  // namespace shiori
