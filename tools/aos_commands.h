// `shiori-tool aos list|extract|cat|pack`: AOS archives for authors and
// translators. Member names are Shift-JIS inside archives and UTF-8 on disk
// and on the terminal.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace shiori::tool {

int RunAosCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace shiori::tool
