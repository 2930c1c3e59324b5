// Finding game files the way the games were made: on a file system that
// ignores the case of letters. "GRP\Bg01.BMP" finds grp/bg01.bmp.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace shiori::platform {

enum class FileKind { kAny, kRegularFile };

// Resolves `relative` (UTF-8, parts separated by / or \) under `root`, part by
// part, matching each part ignoring ASCII case: the exact name first, then the
// others in byte order. On a case-sensitive file system `Grp` and `grp` may
// both exist, so every folder that matches is tried. A path that is absolute
// or climbs out of `root` ("..") names nothing; nothing is cached, so files
// added or removed meanwhile are seen at the next lookup.
std::optional<std::string> FindCaseInsensitive(const std::string& root, std::string_view relative,
                                               FileKind kind = FileKind::kAny);

}  // namespace shiori::platform
