// The lip-sync timing of a voice, worked out from its loudness, and the
// .cog file the engine reads it from.
//
// The engine keeps a character's mouth still inside each listed interval and
// after the end of the last one, and moves it otherwise. The file therefore
// lists the quiet stretches: the silence before the first word, the pauses
// between words and the silence after the last, which always ends at the
// voice's end. Layout: 20 bytes of header (ours: "LIPS", version, voice
// length in ms, interval count, analysis step in ms; the engine skips it),
// then up to 16 intervals of two little-endian 32-bit values (start, end in
// ms), then (-1, -1) when fewer than 16.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/sound_gen/synth.h"

namespace shiori::soundgen {

struct MouthRest {
  uint32_t startMs, endMs;
  bool operator==(const MouthRest&) const = default;
};

inline constexpr int kLipStepMs = 10;
inline constexpr size_t kMaxMouthRests = 16;

// The quiet stretches of `voice`: 20 ms windows every 10 ms; a window opens
// the mouth above 15% of the loudest window's RMS and closes it again below
// 7%. Pauses shorter than 60 ms keep the mouth moving, and when there are
// more than 16 the shortest pauses inside the speech go first.
std::vector<MouthRest> MouthRests(const Sound& voice);

std::vector<uint8_t> CogFile(const std::vector<MouthRest>& rests, uint32_t voiceMs);

}  // namespace shiori::soundgen
