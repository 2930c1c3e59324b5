// Loose game files under the game folder. Games name them in Shift-JIS with
// '\' separators and in any letter case (`GRP\Bg01.BMP` for grp/bg01.bmp),
// as their original file system allowed; here each path component is
// matched ignoring the case of ASCII letters, and nothing is cached, so a
// file added or deleted while the game runs is seen at the next lookup.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "res/resource_limits.h"

namespace shiori {

// The file-system path of the regular file that the game path `sjisPath`
// names under `root`, or nothing. A path that climbs out of `root` ("..")
// or is absolute names nothing.
std::optional<std::string> FindLooseFile(const std::string& root, std::string_view sjisPath);

// The whole file; nothing when it cannot be opened or read, or is larger
// than `cap` bytes.
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path,
                                                  size_t cap = kMaxResourceBytes);

}  // namespace shiori
