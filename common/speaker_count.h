// How many speakers the per-speaker voice settings hold: the settings file
// stores that many, and the sound code looks a voice's speaker up in them.
#pragma once

namespace shiori {

inline constexpr int kSpeakerCount = 128;

}  // namespace shiori
