// Ogg Vorbis encoding of a generated sound. The stream serial is given, so
// the same sound and serial always give the same bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/sound_gen/synth.h"

namespace shiori::soundgen {

// Empty when the encoder refuses the format.
std::vector<uint8_t> EncodeOgg(const Sound& sound, int serial, float quality = 0.3f);

}  // namespace shiori::soundgen
