// Which speaker a voice belongs to, by the prefix of its file name, and the
// music loop points by file name.
#pragma once

#include <cstdint>
#include <string_view>

namespace shiori::audio {

inline constexpr int kNoSpeaker = 127;
// Table B holds speakers 0 to 31, table A speakers 32 to 85.
inline constexpr int kFirstTableASpeaker = 32;

struct SpeakerMatch {
  int speaker = kNoSpeaker;
  bool inTableA = false;
  bool inTableB = false;
};

// Case-insensitive over each prefix's length; table A is searched first and
// the first matching row wins.
SpeakerMatch FindSpeaker(std::string_view voiceName);

struct LoopPoints {
  int64_t start = -1;
  int64_t end = -1;  // -1: the music loops from its beginning
};

// The loop points of music `oggName` (bgm01.ogg to bgm16.ogg have rows;
// a row whose end is 0 or not above its start has none).
LoopPoints MusicLoopPoints(std::string_view oggName);

}  // namespace shiori::audio
