// shiori-tool image: look at pictures and convert them to and from PNG.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace shiori::tool {

int RunImageCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace shiori::tool
