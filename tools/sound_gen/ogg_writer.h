// Ogg Vorbis encoding of sounds made in-process: the sound generator's
// music, effects and voices, and the tests' tones. The stream serial is
// given, so the same samples and serial always give the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/sound_gen/synth.h"

namespace shiori::soundgen {

struct VorbisSettings {
  int channels = 2;
  int rate = kRate;
  int serial = 0;
  float quality = 0.3f;
  const char* encoderTag = nullptr;  // an ENCODER comment, when given
  size_t blockFrames = 4096;         // frames handed to the encoder at a time
};

// `samples`: `frames` interleaved frames, each sample in -1..1 (clamped).
// Empty when the encoder refuses the format.
std::vector<uint8_t> EncodeVorbis(const float* samples, size_t frames,
                                  const VorbisSettings& settings);

// A generated sound at the generator's rate, tagged as the generator's.
inline std::vector<uint8_t> EncodeOgg(const Sound& sound, int serial, float quality = 0.3f) {
  return EncodeVorbis(sound.samples.data(), sound.Frames(),
                      {sound.channels, kRate, serial, quality, "shiori-sound-gen", 4096});
}

}  // namespace shiori::soundgen
