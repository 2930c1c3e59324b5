// Speech-like murmurs for the demo's three speakers: voiced pulses through
// vowel formants, in syllables grouped into words. No words are spoken; the
// sound only carries a speaker's pitch, timbre and rhythm.
#pragma once

#include <cstdint>

#include "tools/sound_gen/synth.h"

namespace shiori::soundgen {

inline constexpr int kSpeakers = 3;

// Speaker 0 is high and bright, 1 in the middle, 2 low and dark. The seed
// picks the length (1.2 to 2.7 s), the syllables and the intonation. Mono.
// `speaker` must be below kSpeakers.
Sound Voice(int speaker, uint64_t seed);

}  // namespace shiori::soundgen
