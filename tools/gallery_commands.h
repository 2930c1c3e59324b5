// `shiori-tool gallery show|make`: the galleries' list files (cglistNN.dat,
// hmlistNN.dat) printed readably in UTF-8, and written from a text list.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace shiori::tool {

int RunGalleryCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace shiori::tool
