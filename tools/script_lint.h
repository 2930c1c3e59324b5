// `shiori-tool script lint GAMEDIR [NAME...] [--json]`: the faults a script
// writer can see without running the game — jumps to labels, sections or
// files that do not exist, blocks that do not close or close the wrong
// block, unknown commands, macros and keywords, container commands of
// another kind's or on what is no container (errors); pictures and sounds
// named by literal strings that the game does not have, variables no script
// declares or declares with another type, and texts longer than their
// window holds (warnings).
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace shiori::tool {

// `args`: GAMEDIR, the stems to check (all of the game's when none) and
// `--json` anywhere. Exit 1 when a finding is an error, else 0.
int RunScriptLint(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace shiori::tool
