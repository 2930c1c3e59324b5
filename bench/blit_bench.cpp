// One full 1280 x 720 screen through each hot primitive, in the reference
// form and each vector form, beside memcpy of the same bytes and the same
// operation in pixman (OVER, ADD, SRC) on the same buffers.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstring>
#include <random>

#include "gfx/blit.h"
#include "gfx/colour_filter.h"
#include "gfx/simd/row_kernels.h"
#include "gfx/stretch.h"

namespace shiori::blit_bench {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int64_t kScreenBytes = int64_t{kWidth} * kHeight * 4;

const int32_t kVectorsOn = 1;

struct Screen {
  CBuffer buffer;
  pixman_image_t* image = nullptr;
  Screen(int width, int height, uint32_t seed) {
    Create(buffer, BufferStorage::kHeap, width, height, nullptr);
    std::mt19937 rng(seed);
    for (int i = 0; i < width * height * 4; ++i) buffer.pixels[i] = static_cast<uint8_t>(rng());
    image = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height,
                                     reinterpret_cast<uint32_t*>(buffer.pixels), buffer.pitch);
  }
  ~Screen() {
    pixman_image_unref(image);
    Release(buffer);
  }
};

// The destination, the source and a quarter-size source for the stretch.
struct Screens {
  Screen dst{kWidth, kHeight, 1}, src{kWidth, kHeight, 2}, small{kWidth / 2, kHeight / 2, 3};
};

Screens& Buffers() {
  static Screens screens;
  return screens;
}

// Points the destination at the chosen form: the reference (switch off) or a
// vector form (switch on, that form active).
bool UseForm(benchmark::State& state, VectorLevel level) {
  if (!VectorLevelAvailable(level)) {
    state.SkipWithError("this processor lacks the form");
    return false;
  }
  CBuffer& dst = Buffers().dst.buffer;
  dst.mmxSwitch = level == VectorLevel::kScalar ? nullptr : &kVectorsOn;
  SetActiveVectorLevel(level);
  return true;
}

template <class Fn>
void RunScreens(benchmark::State& state, Fn fn) {
  fn(Buffers());  // first touch of the pages and caches outside the timing
  for (auto _ : state) {
    fn(Buffers());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kScreenBytes);
}

void BM_Memcpy(benchmark::State& state) {
  RunScreens(state, [](Screens& s) {
    std::memcpy(s.dst.buffer.pixels, s.src.buffer.pixels, kScreenBytes);
  });
}
BENCHMARK(BM_Memcpy);

#define SHIORI_FORMS(bm)                               \
  BENCHMARK_CAPTURE(bm, scalar, VectorLevel::kScalar); \
  BENCHMARK_CAPTURE(bm, sse2, VectorLevel::kSse2);     \
  BENCHMARK_CAPTURE(bm, avx2, VectorLevel::kAvx2)

void BM_BlitCopy(benchmark::State& state, VectorLevel level) {
  if (!UseForm(state, level)) return;
  RunScreens(state,
             [](Screens& s) { BlitCopy(s.dst.buffer, 0, 0, kWidth, kHeight, s.src.buffer, 0, 0); });
}
SHIORI_FORMS(BM_BlitCopy);

void BM_BlitAlpha(benchmark::State& state, VectorLevel level) {
  if (!UseForm(state, level)) return;
  RunScreens(state, [](Screens& s) {
    BlitAlpha(s.dst.buffer, 0, 0, kWidth, kHeight, s.src.buffer, 0, 0);
  });
}
SHIORI_FORMS(BM_BlitAlpha);

void BM_BlitAlphaConst(benchmark::State& state, VectorLevel level) {
  if (!UseForm(state, level)) return;
  RunScreens(state, [](Screens& s) {
    BlitAlphaConst(s.dst.buffer, 0, 0, kWidth, kHeight, s.src.buffer, 0, 0, 128);
  });
}
SHIORI_FORMS(BM_BlitAlphaConst);

void BM_BlitAdd(benchmark::State& state, VectorLevel level) {
  if (!UseForm(state, level)) return;
  RunScreens(state,
             [](Screens& s) { BlitAdd(s.dst.buffer, 0, 0, kWidth, kHeight, s.src.buffer, 0, 0); });
}
SHIORI_FORMS(BM_BlitAdd);

void BM_FillColour(benchmark::State& state, VectorLevel level) {
  if (!UseForm(state, level)) return;
  RunScreens(state, [](Screens& s) { FillColour(s.dst.buffer, 0, 0, kWidth, kHeight, 0x123456); });
}
SHIORI_FORMS(BM_FillColour);

// 640 x 360 doubled to the whole screen.
void BM_StretchBlit(benchmark::State& state, VectorLevel level) {
  if (!UseForm(state, level)) return;
  RunScreens(state, [](Screens& s) {
    StretchBlit(s.dst.buffer, 0, 0, kWidth, kHeight, s.small.buffer, 0, 0, kWidth / 2, kHeight / 2,
                false);
  });
}
SHIORI_FORMS(BM_StretchBlit);

void BM_ColourFilter(benchmark::State& state, VectorLevel level) {
  if (!UseForm(state, level)) return;
  const int kind = static_cast<int>(state.range(0));
  RunScreens(state, [kind](Screens& s) { ColourFilter(s.dst.buffer, kind); });
}
BENCHMARK_CAPTURE(BM_ColourFilter, scalar, VectorLevel::kScalar)->Arg(0)->Arg(2);
BENCHMARK_CAPTURE(BM_ColourFilter, sse2, VectorLevel::kSse2)->Arg(0)->Arg(2);
BENCHMARK_CAPTURE(BM_ColourFilter, avx2, VectorLevel::kAvx2)->Arg(0)->Arg(2);

// pixman on the same pixels (it reads them as premultiplied, which changes
// the numbers but not the work).
void Composite(pixman_op_t op, pixman_image_t* src, pixman_image_t* mask, pixman_image_t* dst) {
  pixman_image_composite32(op, src, mask, dst, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
}

void BM_PixmanSrc(benchmark::State& state) {
  RunScreens(state,
             [](Screens& s) { Composite(PIXMAN_OP_SRC, s.src.image, nullptr, s.dst.image); });
}
BENCHMARK(BM_PixmanSrc);

void BM_PixmanOver(benchmark::State& state) {
  RunScreens(state,
             [](Screens& s) { Composite(PIXMAN_OP_OVER, s.src.image, nullptr, s.dst.image); });
}
BENCHMARK(BM_PixmanOver);

// OVER through a solid mask: pixman's form of a constant-opacity blend.
void BM_PixmanOverSolidMask(benchmark::State& state) {
  const pixman_color_t half{0, 0, 0, 0x8080};
  pixman_image_t* mask = pixman_image_create_solid_fill(&half);
  RunScreens(state,
             [mask](Screens& s) { Composite(PIXMAN_OP_OVER, s.src.image, mask, s.dst.image); });
  pixman_image_unref(mask);
}
BENCHMARK(BM_PixmanOverSolidMask);

void BM_PixmanAdd(benchmark::State& state) {
  RunScreens(state,
             [](Screens& s) { Composite(PIXMAN_OP_ADD, s.src.image, nullptr, s.dst.image); });
}
BENCHMARK(BM_PixmanAdd);

void BM_PixmanFill(benchmark::State& state) {
  RunScreens(state, [](Screens& s) {
    pixman_fill(reinterpret_cast<uint32_t*>(s.dst.buffer.pixels), s.dst.buffer.pitch / 4, 32, 0, 0,
                kWidth, kHeight, 0x00123456);
  });
}
BENCHMARK(BM_PixmanFill);

// SRC with a nearest-filtered 2x transform: pixman's nearest-neighbour stretch.
void BM_PixmanStretch(benchmark::State& state) {
  pixman_transform_t half;
  pixman_transform_init_scale(&half, pixman_double_to_fixed(0.5), pixman_double_to_fixed(0.5));
  pixman_image_t* small = Buffers().small.image;
  pixman_image_set_transform(small, &half);
  pixman_image_set_filter(small, PIXMAN_FILTER_NEAREST, nullptr, 0);
  RunScreens(state, [small](Screens& s) { Composite(PIXMAN_OP_SRC, small, nullptr, s.dst.image); });
  pixman_image_set_transform(small, nullptr);
}
BENCHMARK(BM_PixmanStretch);

}  // namespace
}  // namespace shiori::blit_bench