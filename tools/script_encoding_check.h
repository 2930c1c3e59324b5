// Whether a script's bytes are what the engine reads: Shift-JIS. A script
// saved as UTF-8 (as editors do by default) shows as garbage in the game;
// each of its characters that Shift-JIS has no form for could not be shown
// even after the conversion. Bytes that are neither show as odd glyphs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace shiori::tool {

struct EncodingFinding {
  uint32_t line;  // physical, from 1
  bool error;
  std::string message;  // UTF-8
};

std::vector<EncodingFinding> CheckScriptEncoding(std::string_view text);

}  // namespace shiori::tool
