// `shiori-tool save show|check FILE`: a saved-game slot file (file01.dat,
// file101.dat, ...) shown section by section in UTF-8, or checked the way
// the engine checks it before a load.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace shiori::tool {

int RunSaveCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace shiori::tool
