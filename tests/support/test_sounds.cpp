/*
 * Builds sound data in memory for tests. Tone samples a sine into interleaved 16-bit PCM. MakeWav
 * wraps such samples in a little-endian RIFF WAVE file with a fmt chunk and a data chunk.
 * EncodeOggTone turns the same tone into floats and hands them to the project's Vorbis encoder.
 * Rms measures the loudness of samples. Nothing here touches files; callers write the returned
 * bytes.
 */
#include "tests/support/test_sounds.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/sound_gen/ogg_writer.h"

namespace shiori::testkit {
namespace {

// The least significant byte comes first: 0x1234 with 2 bytes gives 34 12.
void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Exactly four characters are copied, with no terminator.
void PutTag(std::vector<uint8_t>& out, const char* tag) {
  out.insert(out.end(), tag, tag + 4);
}

}  // namespace

std::vector<int16_t> Tone(audio::PcmFormat fmt, double seconds, double hz, double amplitude) {
  // The frame count is rounded, so 0.5 s at 44100 Hz gives 22050 frames.
  const size_t frames = static_cast<size_t>(std::lround(seconds * fmt.rate));
  std::vector<int16_t> out;
  out.reserve(frames * static_cast<size_t>(fmt.channels));
  for (size_t i = 0; i < frames; ++i) {
    // The phase starts at 0, so the first frame is silent. An amplitude of 1 peaks at 32767.
    double v = amplitude * 32767.0 * std::sin(2 * std::numbers::pi * hz * double(i) / fmt.rate);
    for (int c = 0; c < fmt.channels; ++c) out.push_back(static_cast<int16_t>(std::lround(v)));
  }
  return out;
}

std::vector<uint8_t> MakeWav(audio::PcmFormat fmt, const std::vector<int16_t>& samples,
                             uint16_t formatTag, std::vector<uint8_t> extra) {
  const bool extended = formatTag != 1 || !extra.empty();
  // Example: three extra bytes give a fmt size of 21. That is odd, so a pad byte follows the
  // chunk.
  const uint32_t fmtSize = extended ? 18 + static_cast<uint32_t>(extra.size()) : 16;
  const uint32_t dataSize = static_cast<uint32_t>(samples.size() * 2);
  std::vector<uint8_t> out;
  PutTag(out, "RIFF");
  // The RIFF size counts "WAVE", the fmt header, its body and pad, the data header and the data.
  // Plain mono with 100 samples gives 4+8+16+0+8+200 = 236.
  PutLe(out, 4 + 8 + fmtSize + (fmtSize & 1) + 8 + dataSize, 4);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutLe(out, fmtSize, 4);
  PutLe(out, formatTag, 2);
  PutLe(out, static_cast<uint32_t>(fmt.channels), 2);
  PutLe(out, static_cast<uint32_t>(fmt.rate), 4);
  PutLe(out, static_cast<uint32_t>(fmt.BytesPerSecond()), 4);
  PutLe(out, static_cast<uint32_t>(fmt.BlockBytes()), 2);
  // Bits per sample are always 16, whatever `fmt` says.
  PutLe(out, 16, 2);
  if (extended) {
    PutLe(out, static_cast<uint32_t>(extra.size()), 2);
    out.insert(out.end(), extra.begin(), extra.end());
    // The pad byte keeps the next chunk on an even offset and is not counted in fmtSize.
    if (fmtSize & 1) out.push_back(0);
  }
  PutTag(out, "data");
  PutLe(out, dataSize, 4);
  // The cast keeps the two's-complement bits, so -1 is written as FF FF.
  for (int16_t s : samples) PutLe(out, static_cast<uint16_t>(s), 2);
  return out;
}

std::vector<uint8_t> EncodeOggTone(audio::PcmFormat fmt, double seconds, double hz,
                                   double amplitude) {
  const std::vector<int16_t> pcm = Tone(fmt, seconds, hz, amplitude);
  std::vector<float> samples(pcm.size());
  // Dividing by 32768 keeps every value within [-1, 1).
  for (size_t i = 0; i < pcm.size(); ++i) samples[i] = pcm[i] / 32768.0f;
  // The serial is fixed by the tone: the same arguments give the same bytes,
  // and two different tones put back to back are two streams of a chain.
  soundgen::VorbisSettings settings;
  settings.channels = fmt.channels;
  settings.rate = fmt.rate;
  // The serial uses the integer part of hz, so 440.2 and 440.7 share a serial.
  settings.serial = 0x5A4F0000 + static_cast<int>(hz);
  settings.quality = 0.4f;
  settings.blockFrames = 1024;
  // The encoder takes frames, not samples: the sample count divided by channels.
  return soundgen::EncodeVorbis(samples.data(), pcm.size() / static_cast<size_t>(fmt.channels),
                                settings);
}

double Rms(const int16_t* samples, size_t count) {
  // An empty range returns 0 instead of dividing by zero.
  if (count == 0) return 0;
  double sum = 0;
  // A full-scale sine gives about 23170, which is 32767 divided by the square root of 2.
  for (size_t i = 0; i < count; ++i) sum += double(samples[i]) * samples[i];
  return std::sqrt(sum / double(count));
}

}  // namespace shiori::testkit
