// Fuzzes the WAV reader: the input is a whole .wav file. An accepted file is
// read to its end in requests of varying size, rewound and read again (which
// must give the same bytes), and read once more through the format converter.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "audio/sound_source.h"

namespace {

using namespace shiori::audio;

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

std::vector<uint8_t> ReadAll(ISoundSource& source, size_t firstAsk) {
  const size_t block = static_cast<size_t>(source.Format().BlockBytes());
  std::vector<uint8_t> out;
  std::vector<uint8_t> buffer(4096 * block);
  size_t ask = firstAsk % 4096 + 1;
  for (;;) {
    size_t n = source.Read(buffer.data(), ask * block);
    Check(n <= ask * block && n % block == 0);
    out.insert(out.end(), buffer.begin(), buffer.begin() + static_cast<ptrdiff_t>(n));
    if (n < ask * block) break;
    ask = ask * 7 % 4096 + 1;
  }
  Check(source.Read(buffer.data(), block) == 0);
  Check(static_cast<size_t>(source.PositionFrames()) == out.size() / block);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto source = OpenWavBytes(std::vector<uint8_t>(data, data + size), {});
  if (!source) return 0;
  PcmFormat f = source->Format();
  Check((f.channels == 1 || f.channels == 2) && f.rate > 0);
  std::vector<uint8_t> first = ReadAll(*source, size);
  // No more samples than the file holds: 16-bit data as it is, 8-bit data
  // widened to twice its bytes.
  Check(first.size() <= 2 * size);
  Check(source->SeekFrame(0) && source->PositionFrames() == 0);
  Check(ReadAll(*source, size / 3) == first);

  // Another rate and channel count: the converter's buffering and flush.
  PcmFormat other{f.rate == 44100 ? 22050 : 44100, 3 - f.channels};
  auto converted = ConvertTo(std::move(source), other);
  Check(converted != nullptr);
  std::vector<uint8_t> out = ReadAll(*converted, 1000);
  // The output length follows the rate ratio (plus the resampler's rounding).
  uint64_t inFrames = first.size() / f.BlockBytes();
  uint64_t expected = inFrames * other.rate / f.rate;
  Check(out.size() / other.BlockBytes() <= expected + 64);
  Check(converted->SeekFrame(0));
  return 0;
}
