// `shiori-tool script lint GAMEDIR [NAME...] [--json] [--stats]`: the
// faults a script writer can see without running the game. Errors: jumps to
// labels, sections or files that do not exist, blocks that do not close or
// close the wrong block, unknown commands, macros, keywords and constants,
// argument values of a type the command cannot read (from the command
// table), strings never closed, comparisons and assignments the engine reads
// otherwise than written, container commands on what is no container,
// scripts saved as UTF-8 and characters Shift-JIS has no form for.
// Warnings: pictures, sounds and voices named by literal strings that the
// game does not have, values left out or past the last a command reads,
// variables no script declares or declares with another type, and texts
// longer than their window holds; and, when the whole game is linted, the
// records of the galleries' lists whose pictures the game does not have
// (tools/gallery_lint.h).
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace shiori::tool {

// `args`: GAMEDIR, the stems to check (all of the game's when none) and
// `--json` anywhere. Exit 1 when a finding is an error, else 0.
int RunScriptLint(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace shiori::tool
