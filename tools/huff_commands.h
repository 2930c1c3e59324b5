// `shiori-tool huff encode|decode IN OUT`.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace shiori::tool {

int RunHuffCommand(const std::vector<std::string>& args, std::ostream& err);

}  // namespace shiori::tool
