// The demo game's music, ambience and effects, synthesised from fixed note
// lists and fixed seeds: the same call always gives the same samples.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "tools/sound_gen/synth.h"

namespace shiori::soundgen {

// A 32-second piece for pluck, pad, bass and brushed percussion, 44.1 kHz
// stereo. Its last frame leads into its first: played in a loop it has no seam.
Sound Music();
// Sixteen seconds of wind with light rain, looping like the music.
Sound Ambience();

// The effect names: chime, door, step, whoosh.
const std::vector<std::string_view>& EffectNames();
// A short stereo effect (under two seconds); none for an unknown name.
std::optional<Sound> Effect(std::string_view name);

}  // namespace shiori::soundgen
