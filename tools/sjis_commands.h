// `shiori-tool sjis encode|decode IN OUT`: script text between UTF-8 (how
// authors keep it) and Shift-JIS (what the engine reads).
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace shiori::tool {

int RunSjisCommand(const std::vector<std::string>& args, std::ostream& err);

}  // namespace shiori::tool
