// Huffman decoding of packed images and scripts, beside zlib's inflate of the
// same bytes compressed with zlib, in bytes of output per second.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <vector>

#include "res/huffman.h"

namespace {

// A Shift-JIS script: commands, speaker names and Japanese text lines.
std::vector<uint8_t> ScriptLike(size_t size) {
  // A fixed seed makes the sample the same on every run.
  std::mt19937 random(11);
  const char* pieces[] = {"\x82\xA0",
                          "\x82\xA2",
                          "\x82\xA4",
                          "\x82\xC6",
                          "\x82\xCC",
                          "\x88\xA4",
                          "\x8E\x84",
                          "\x81\x41",
                          "\x81\x42",
                          "\x82\xB7",
                          "bg 1,\"bg01\",0,0\r\n",
                          "[\x90\xE7\x8F\x9F]",
                          "\r\n",
                          "wait 500\r\n",
                          "se 0,\"door\"\r\n",
                          "\\n"};
  std::vector<uint8_t> out;
  while (out.size() < size) {
    // The geometric draw favours early pieces: index 0 with probability 0.2, index 1 with 0.16,
    // and so on. Draws past 15 are clamped to the last piece.
    const char* p = pieces[std::min<size_t>(std::geometric_distribution<int>(0.2)(random), 15)];
    while (*p) out.push_back(static_cast<uint8_t>(*p++));
  }
  // The last piece may overshoot, so the output is cut to exactly size bytes, possibly splitting a
  // piece.
  out.resize(size);
  return out;
}

// A 1280 x 720 32-bit picture: smooth gradients with a little noise.
std::vector<uint8_t> PictureLike() {
  std::mt19937 random(5);
  std::vector<uint8_t> out;
  // 1280 * 720 * 4 = 3,686,400 bytes, reserved so the pushes never reallocate.
  out.reserve(1280 * 720 * 4);
  for (int y = 0; y < 720; ++y) {
    for (int x = 0; x < 1280; ++x) {
      int noise = static_cast<int>(random() % 5);
      out.push_back(static_cast<uint8_t>(x / 5 + noise));
      out.push_back(static_cast<uint8_t>(y / 3 + noise));
      out.push_back(static_cast<uint8_t>((x + y) / 8));
      out.push_back(255);
    }
  }
  return out;
}

// Both samples are built once on first use and shared by every benchmark. 0 selects the 1 MiB
// script; any other value selects the picture.
const std::vector<uint8_t>& Sample(int which) {
  static const std::vector<uint8_t> script = ScriptLike(1 << 20);
  static const std::vector<uint8_t> picture = PictureLike();
  return which == 0 ? script : picture;
}

// Integer arithmetic throughout: 1,048,576 plain bytes packed to 400,000 give "1024 KiB, packed to
// 38%".
void SetLabel(benchmark::State& state, size_t packed, size_t plain) {
  state.SetLabel((state.range(0) == 0 ? "script " : "picture ") + std::to_string(plain / 1024) +
                 " KiB, packed to " + std::to_string(100 * packed / plain) + "%");
}

void BM_HuffmanDecode(benchmark::State& state) {
  const std::vector<uint8_t>& plain = Sample(static_cast<int>(state.range(0)));
  // Encoding happens before the loop, so only decoding is timed, and out is reused across
  // iterations.
  std::vector<uint8_t> packed = shiori::HuffmanEncode(plain);
  std::vector<uint8_t> out;
  for (auto _ : state) {
    shiori::HuffmanDecode(packed, out);
    benchmark::DoNotOptimize(out.data());
  }
  // The result is checked after timing, and a mismatch turns the run into an error.
  if (out != plain) state.SkipWithError("decoded bytes differ");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * plain.size()));
  SetLabel(state, packed.size(), plain.size());
}
BENCHMARK(BM_HuffmanDecode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ZlibInflate(benchmark::State& state) {
  const std::vector<uint8_t>& plain = Sample(static_cast<int>(state.range(0)));
  // compressBound gives the worst-case size. compress2 overwrites packedSize with the real length,
  // which the resize then keeps.
  uLongf packedSize = compressBound(plain.size());
  std::vector<uint8_t> packed(packedSize);
  compress2(packed.data(), &packedSize, plain.data(), plain.size(), Z_DEFAULT_COMPRESSION);
  packed.resize(packedSize);
  std::vector<uint8_t> out(plain.size());
  for (auto _ : state) {
    // Reset each pass, because uncompress reads it as the room in out and overwrites it with the
    // bytes produced.
    uLongf outSize = out.size();
    if (uncompress(out.data(), &outSize, packed.data(), packed.size()) != Z_OK) {
      state.SkipWithError("inflate failed");
      break;
    }
    benchmark::DoNotOptimize(out.data());
  }
  if (out != plain) state.SkipWithError("inflated bytes differ");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * plain.size()));
  SetLabel(state, packed.size(), plain.size());
}
BENCHMARK(BM_ZlibInflate)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_HuffmanEncode(benchmark::State& state) {
  const std::vector<uint8_t>& plain = Sample(static_cast<int>(state.range(0)));
  // Each pass builds a new vector, so the allocation is timed along with the encoding.
  for (auto _ : state) benchmark::DoNotOptimize(shiori::HuffmanEncode(plain));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * plain.size()));
}
BENCHMARK(BM_HuffmanEncode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
