// Fuzzes the script linter with arbitrary bytes as a game's script: its own
// reading of every line kind (keywords and their targets, commands and their
// arguments, variables, containers, text and its window), the summary of
// --stats and the JSON output, over the loader the engine uses. The first
// byte picks the options; the script is written as txt/START.TXT of a game
// folder kept for the whole run.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "tools/script_lint.h"

namespace {

const std::string& GameFolder() {
  static const std::string folder = [] {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("shiori-lint-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "txt");
    std::ofstream(dir / "txt" / "OTHER.TXT", std::ios::binary)
        << "::START\r\n^macro(\"m\")\r\nvar%a\r\n^endm\r\n::SUB\r\n^ret\r\n::END\r\n";
    return dir.string();
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint8_t control = size > 0 ? data[0] : 0;
  {
    std::ofstream script(GameFolder() + "/txt/START.TXT", std::ios::binary | std::ios::trunc);
    if (size > 1) script.write(reinterpret_cast<const char*>(data + 1), std::streamsize(size - 1));
  }
  std::vector<std::string> args = {GameFolder()};
  if (control & 1) args.push_back("--stats");
  if (control & 2) args.push_back("--json");
  if (control & 4) args.push_back("START");
  std::ostringstream out, err;
  const int code = shiori::tool::RunScriptLint(args, out, err);
  if (code != 0 && code != 1) __builtin_trap();  // the command line is always good
  return 0;
}
