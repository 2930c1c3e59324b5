// `shiori-tool text render|fonts`: the engine's text renderer for authors and
// translators (how a line will look, which faces the configuration offers).
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace shiori::tool {

int RunTextCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace shiori::tool
