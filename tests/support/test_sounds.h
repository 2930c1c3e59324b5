// Sounds made by the tests themselves: sine tones as 16-bit PCM, as RIFF WAV
// files and as Ogg Vorbis streams, so that no recording has to be committed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "audio/sound_source.h"

namespace shiori::testkit {

// `seconds` of a sine of `hz` at `amplitude` (0..1 of full scale), the same
// on every channel, interleaved.
std::vector<int16_t> Tone(audio::PcmFormat fmt, double seconds, double hz, double amplitude);

// A WAV file of 16-bit `samples`. A tag other than 1, or `extra` bytes, gives
// the 18-byte format with its extra size followed by `extra`.
std::vector<uint8_t> MakeWav(audio::PcmFormat fmt, const std::vector<int16_t>& samples,
                             uint16_t formatTag = 1, std::vector<uint8_t> extra = {});

// The tone encoded as Ogg Vorbis (quality 0.4; the stream serial follows
// `hz`, so the same arguments give the same bytes).
std::vector<uint8_t> EncodeOggTone(audio::PcmFormat fmt, double seconds, double hz,
                                   double amplitude);

// Root mean square of `count` samples, in sample units.
double Rms(const int16_t* samples, size_t count);

}  // namespace shiori::testkit
