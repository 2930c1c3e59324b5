// shiori-tool: commands for authors and translators. The executable's main
// only hands its arguments here, so that tests run every command in process.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace shiori::tool {

inline constexpr int kExitOk = 0;
inline constexpr int kExitBadData = 1;  // unreadable, damaged or refused input
inline constexpr int kExitUsage = 2;    // wrong command line

// `args` without the program name. Errors are one line each on `err`.
int RunTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace shiori::tool
