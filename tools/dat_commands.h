// `shiori-tool dat show|check FILE`: the player's persistent files
// (system.dat, global.dat, readal.dat) shown readably in UTF-8, or checked
// the way the engine checks them at start.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace shiori::tool {

int RunDatCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace shiori::tool
