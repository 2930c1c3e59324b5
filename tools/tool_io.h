// Files for shiori-tool: whole reads, and writes that never leave a half
// written file behind (a temporary file renamed into place).
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace shiori::tool {

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path);

// Writes via PATH.tmp and a rename; false (and nothing at PATH) on failure.
bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes);

// Reports one problem as a single line "shiori-tool: ..." and returns `code`.
int Fail(std::ostream& err, int code, std::string_view message);

// `text` as a JSON string: UTF-8 kept, quotes, backslashes and control bytes
// escaped.
std::string JsonString(std::string_view text);

// A float as text that reads back as the same float ("%.9g").
std::string FloatText(float value);

}  // namespace shiori::tool
