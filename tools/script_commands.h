// `shiori-tool script`: what the engine makes of a script.
//   script lines GAMEDIR NAME        the numbered logical lines, labels and macros
//   script check GAMEDIR [NAME...]   every preprocessing message, at its source line
//   script lint GAMEDIR [NAME...]    jumps, blocks, commands, resources, variables and
//                                    texts (script_lint.h)
//   script pack IN.TXT OUT.scr       compress a plain script
//   script unpack IN.scr OUT.TXT     decompress a packed script
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace shiori::tool {

int RunScriptCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace shiori::tool
