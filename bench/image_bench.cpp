// Picture decoding: a 1280 x 720 type-32 picture, and a type-24 background
// packed as .cmp, beside libpng decoding the same pictures as PNG. Rates
// are bytes of 32-bit output per second.
#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdint>
#include <random>
#include <vector>

#include "gfx/decode_graphic.h"
#include "gfx/image_set.h"
#include "res/huffman.h"
#include "tools/image_encode.h"

namespace {

// The product is taken in 64 bits, so kOutputBytes is 1280 * 720 * 4 = 3,686,400 bytes, the size
// of one 32-bit picture and the unit every rate below counts.
constexpr int kWidth = 1280, kHeight = 720;
constexpr int64_t kOutputBytes = int64_t{kWidth} * kHeight * 4;

// A standing character over a transparent screen: clear margins, a soft
// half-transparent outline, and a body of gradients with a little noise.
shiori::tool::Pixels SpriteLike() {
  // A fixed seed gives the same noise, and so the same file sizes, on every run.
  std::mt19937 random(9);
  shiori::tool::Pixels p{kWidth, kHeight, std::vector<uint8_t>(kOutputBytes)};
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      uint8_t* d = &p.bgra[(static_cast<size_t>(y) * kWidth + x) * 4];
      // edge is the distance to the nearer of columns 380 and 900, so only columns 380 to 900 are
      // painted. For example, x = 383 gives edge 3 and alpha 105, and from edge 8 inwards alpha is
      // 255.
      const int edge = std::min(x - 380, 900 - x);
      if (edge < 0) continue;  // transparent black
      const int noise = static_cast<int>(random() % 6);
      // The casts keep the low byte, so x / 5 + noise past 255 wraps around.
      d[0] = static_cast<uint8_t>(x / 5 + noise);
      d[1] = static_cast<uint8_t>(y / 3 + noise);
      d[2] = static_cast<uint8_t>((x + y) / 8);
      d[3] = static_cast<uint8_t>(edge < 8 ? 30 * edge + 15 : 255);
    }
  }
  return p;
}

// A background: the same gradients over the whole screen, opaque.
shiori::tool::Pixels BackgroundLike() {
  std::mt19937 random(4);
  shiori::tool::Pixels p{kWidth, kHeight, std::vector<uint8_t>(kOutputBytes)};
  for (size_t i = 0; i < p.bgra.size(); i += 4) {
    const int x = static_cast<int>(i / 4 % kWidth), y = static_cast<int>(i / 4 / kWidth);
    const int noise = static_cast<int>(random() % 6);
    p.bgra[i] = static_cast<uint8_t>(x / 5 + noise);
    p.bgra[i + 1] = static_cast<uint8_t>(y / 3 + noise);
    // The largest value, 1279 * 719 / 4000, is 229, so this channel never wraps.
    p.bgra[i + 2] = static_cast<uint8_t>((x * y) / 4000);
    p.bgra[i + 3] = 255;
  }
  return p;
}

std::vector<uint8_t> ToPng(const shiori::tool::Pixels& p, bool alpha) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(p.width);
  image.height = static_cast<png_uint_32>(p.height);
  image.format = PNG_FORMAT_BGRA;
  // The copy is sent to libpng as it is for BGRA, or rebuilt below as three bytes a pixel.
  std::vector<uint8_t> source = p.bgra;
  if (!alpha) {  // as a background is stored: three bytes a pixel
    image.format = PNG_FORMAT_BGR;
    source.clear();
    // Each pixel's fourth byte is dropped. With the row stride of 0 below, libpng takes three
    // bytes a pixel for rows.
    for (size_t i = 0; i < p.bgra.size(); i += 4)
      source.insert(source.end(), &p.bgra[i], &p.bgra[i] + 3);
  }
  png_alloc_size_t size = 0;
  // The first call, with no buffer, only reports the size the PNG needs, and the second writes
  // into a buffer of that size.
  png_image_write_to_memory(&image, nullptr, &size, 0, source.data(), 0, nullptr);
  std::vector<uint8_t> out(size);
  png_image_write_to_memory(&image, out.data(), &size, 0, source.data(), 0, nullptr);
  // Shrinks the buffer to the size the second call reports.
  out.resize(size);
  return out;
}

const std::vector<uint8_t>& Type32() {
  // The encoding runs once, at the first call, and every later caller shares the same bytes.
  static const std::vector<uint8_t> file = shiori::tool::EncodeStill(SpriteLike(), 32).bytes;
  return file;
}
const std::vector<uint8_t>& PackedType24() {
  static const std::vector<uint8_t> file =
      shiori::HuffmanEncode(shiori::tool::EncodeStill(BackgroundLike(), 24).bytes);
  return file;
}

void DecodeType32(benchmark::State& state) {
  const std::vector<uint8_t>& file = Type32();
  shiori::ImageSet set;
  // The set is decoded once outside the timed loop, so the loop times only DecodeRunLength32
  // writing into set.picture.
  shiori::DecodeImageSet(set, file);
  for (auto _ : state) {
    if (!shiori::DecodeRunLength32(file, set.picture)) {
      state.SkipWithError("not decoded");
      break;
    }
    benchmark::DoNotOptimize(set.picture.pixels);
  }
  // Rates count decoded 32-bit output, not input, and the file's own size is shown as a counter.
  state.SetBytesProcessed(state.iterations() * kOutputBytes);
  state.counters["file_bytes"] = static_cast<double>(file.size());
}
BENCHMARK(DecodeType32)->Unit(benchmark::kMillisecond);

// The graphic loader's path: the record's block is reused from load to load.
void LoadGraphicType32(benchmark::State& state) {
  const std::vector<uint8_t>& file = Type32();
  shiori::GraphicRecord record;
  for (auto _ : state) {
    // The same record is passed every time, so any storage it kept from the last load is reused.
    shiori::DecodeGraphic(record, file, {});
    benchmark::DoNotOptimize(record.pixels.data());
  }
  state.SetBytesProcessed(state.iterations() * kOutputBytes);
}
BENCHMARK(LoadGraphicType32)->Unit(benchmark::kMillisecond);

void DecodePackedType24(benchmark::State& state) {
  const std::vector<uint8_t>& packed = PackedType24();
  shiori::ImageSet set;
  std::vector<uint8_t> file;
  for (auto _ : state) {
    // Both the unpacking into the reused buffer and the picture decoding are timed.
    shiori::HuffmanDecode(packed, file);
    shiori::DecodeImageSet(set, file);
    benchmark::DoNotOptimize(set.picture.pixels);
  }
  state.SetBytesProcessed(state.iterations() * kOutputBytes);
  state.counters["file_bytes"] = static_cast<double>(packed.size());
}
BENCHMARK(DecodePackedType24)->Unit(benchmark::kMillisecond);

void DecodePng(benchmark::State& state, bool alpha) {
  // The PNG is built once before timing: the sprite keeps its alpha, and the background is stored
  // as BGR.
  const std::vector<uint8_t> png = ToPng(alpha ? SpriteLike() : BackgroundLike(), alpha);
  std::vector<uint8_t> out(kOutputBytes);
  for (auto _ : state) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    png_image_begin_read_from_memory(&image, png.data(), png.size());
    // Setting the format after the header is read asks libpng for BGRA, so the background's
    // three-byte pixels also come out at four bytes, filling out.
    image.format = PNG_FORMAT_BGRA;
    if (!png_image_finish_read(&image, nullptr, out.data(), 0, nullptr)) {
      state.SkipWithError("libpng could not read the picture");
      break;
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * kOutputBytes);
  state.counters["file_bytes"] = static_cast<double>(png.size());
}
BENCHMARK_CAPTURE(DecodePng, sprite_rgba, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DecodePng, background_rgb, false)->Unit(benchmark::kMillisecond);

}  // namespace
