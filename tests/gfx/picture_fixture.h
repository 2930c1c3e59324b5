// Small owned pictures for the pixel tests.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <random>

#include "gfx/buffer.h"

namespace shiori::testkit {

// A heap buffer released at the end of its scope. `vectorSwitch` null keeps
// the primitives on the per-byte reference forms.
struct Picture : CBuffer {
  Picture(int width, int height, const int32_t* vectorSwitch = nullptr) {
    EXPECT_EQ(Create(*this, BufferStorage::kHeap, width, height, vectorSwitch), kBufferOk);
  }
  ~Picture() override { Release(*this); }

  uint8_t* At(int x, int y) { return Row(y) + x * 4; }
  std::array<uint8_t, 4> Pixel(int x, int y) const {
    std::array<uint8_t, 4> p;
    std::memcpy(p.data(), Row(y) + x * 4, 4);
    return p;
  }
  void Set(int x, int y, std::array<uint8_t, 4> bgra) { std::memcpy(At(x, y), bgra.data(), 4); }
  void FillWith(std::array<uint8_t, 4> bgra) {
    for (int y = 0; y < Height(); ++y)
      for (int x = 0; x < Width(); ++x) Set(x, y, bgra);
  }
  // Random bytes, with 0 and 255 over-represented: the ends are where
  // rounding and saturation go wrong.
  void Randomise(std::mt19937& rng) {
    std::uniform_int_distribution<int> byte(0, 255), pick(0, 7);
    for (int y = 0; y < Height(); ++y)
      for (int i = 0; i < Width() * 4; ++i) {
        const int p = pick(rng);
        Row(y)[i] = static_cast<uint8_t>(p == 0 ? 0 : p == 1 ? 255 : byte(rng));
      }
  }
  void CopyFrom(const CBuffer& other) {
    for (int y = 0; y < Height(); ++y) std::memcpy(Row(y), other.Row(y), Width() * 4);
  }
  bool SamePixels(const CBuffer& other) const {
    for (int y = 0; y < Height(); ++y)
      if (std::memcmp(Row(y), other.Row(y), Width() * 4) != 0) return false;
    return true;
  }
};

using Bgra = std::array<uint8_t, 4>;

}  // namespace shiori::testkit
