// The voice lip-sync buffer: the loaded timing data of the current voice,
// the time the voice started, and the mouth frames' base indices.
#pragma once

#include <cstdint>
#include <vector>

namespace shiori {

struct LipSyncBuffer {
  std::vector<uint8_t> data;  // empty until a voice with timing data plays
  uint32_t voiceStart = 0;
  int baseIndices[3] = {32, 54, 86};

  void Free() {
    data.clear();
    data.shrink_to_fit();
  }
};

}  // namespace shiori
