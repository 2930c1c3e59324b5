// What sound reads of the player's settings: which kinds of sound play, how
// loud each is, and the per-speaker voice choices. The engine hands over a
// view of its live settings, so the configuration screen's changes take
// effect with the next request.
#pragma once

#include <cstdint>
#include <span>

#include "common/speaker_count.h"

namespace shiori::audio {

struct SoundSettings {
  int32_t musicOn;
  int32_t voiceOn;
  int32_t effectsOn;  // ambience and sound effects
  // Percentages taken off each kind's volume.
  int32_t musicAttenuation;
  int32_t voiceAttenuation;
  int32_t effectsAttenuation;
  int32_t fadeOption;
  int32_t duckingOption;
  int32_t voiceFilter;  // bit 0 speaker table A, bit 1 table B
  std::span<const int32_t, kSpeakerCount> speakerAttenuation;
  std::span<const int32_t, kSpeakerCount> speakerOn;
};

}  // namespace shiori::audio
