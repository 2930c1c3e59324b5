#include "gfx/heart_symbols.h"

#include <array>

namespace shiori {
namespace {

using Plane = std::array<uint8_t, kHeartSymbolSize * kHeartSymbolSize>;

// Fills the heart (x² + y² - 1)³ <= x² y³ (y upwards) of `width` pixels
// across, its middle at (cx, cy), sampled at pixel centres.
void DrawHeart(Plane& plane, double cx, double cy, double width) {
  // The curve spans about 2.28 units across and 2.2 from tip to lobes, with
  // its middle 0.1 above the origin.
  const double scale = width / 2.28;
  for (int y = 0; y < kHeartSymbolSize; ++y) {
    for (int x = 0; x < kHeartSymbolSize; ++x) {
      const double u = (x + 0.5 - cx) / scale;
      const double v = -(y + 0.5 - cy) / scale + 0.1;
      const double a = u * u + v * v - 1.0;
      if (a * a * a - u * u * v * v * v <= 0.0) plane[y * kHeartSymbolSize + x] = 255;
    }
  }
}

Plane MakeOne() {
  Plane plane{};
  DrawHeart(plane, 44.0, 45.0, 80.0);
  return plane;
}

Plane MakeTwo() {
  Plane plane{};
  DrawHeart(plane, 63.0, 24.0, 40.0);
  DrawHeart(plane, 33.0, 54.0, 62.0);
  return plane;
}

}  // namespace

const uint8_t* HeartSymbol(bool twoHearts) {
  static const Plane one = MakeOne();
  static const Plane two = MakeTwo();
  return twoHearts ? two.data() : one.data();
}

}  // namespace shiori
