// Finding game files the way the games were made: on a file system that
// ignores the case of letters. "GRP\Bg01.BMP" finds grp/bg01.bmp.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace shiori::platform {

// Resolves `relative` (UTF-8, parts separated by / or \) under `root`, part by
// part: an exact match wins, else the first entry (in name order) that equals
// it ignoring ASCII case. nullopt when some part does not exist.
std::optional<std::string> FindCaseInsensitive(const std::string& root, std::string_view relative);

}  // namespace shiori::platform
