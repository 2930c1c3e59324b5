#include "tools/particle_gen/particle_art.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace shiori::tool {
namespace {

Pixels Blank(int w, int h) {
  Pixels p;
  p.width = w;
  p.height = h;
  p.bgra.assign(static_cast<size_t>(w) * h * 4, 0);
  return p;
}

// Straight colour with its coverage as alpha; the strongest cover wins.
void Put(Pixels& p, int x, int y, uint8_t b, uint8_t g, uint8_t r, double cover) {
  if (x < 0 || y < 0 || x >= p.width || y >= p.height || cover <= 0) return;
  uint8_t* px = &p.bgra[(static_cast<size_t>(y) * p.width + x) * 4];
  const auto a = static_cast<uint8_t>(std::clamp(cover, 0.0, 1.0) * 255 + 0.5);
  if (a <= px[3]) return;
  px[0] = b;
  px[1] = g;
  px[2] = r;
  px[3] = a;
}

// A round flake with a soft edge; the big one has a faint six-armed star.
Pixels Snowflake(int size, bool star) {
  Pixels p = Blank(size, size);
  const double c = (size - 1) / 2.0, radius = size * 0.28;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const double dx = x - c, dy = y - c, d = std::hypot(dx, dy);
      double cover = std::clamp(1.2 - d / radius * 0.8, 0.0, 1.0);
      cover *= cover;
      if (star && d < size * 0.46) {
        const double angle = std::atan2(dy, dx);
        const double arm = std::abs(std::sin(3 * angle));
        cover = std::max(cover, (1 - arm * 4) * (1 - d / (size * 0.46)) * 0.8);
      }
      Put(p, x, y, 255, 250, 245, cover);
    }
  return p;
}

// A streak from the top right to the bottom left (the rain moves 24 pixels
// left for every 64 or 128 down), brightest in its middle.
Pixels RainStreak(int w, int h) {
  Pixels p = Blank(w, h);
  const double x0 = w - 3.0, x1 = 2.0;
  for (int y = 0; y < h; ++y) {
    const double t = static_cast<double>(y) / (h - 1);
    const double cx = x0 + (x1 - x0) * t;
    const double along = std::sin(t * std::numbers::pi);  // fades at both ends
    for (int x = 0; x < w; ++x) {
      const double across = std::max(0.0, 1.0 - std::abs(x - cx) / 1.4);
      Put(p, x, y, 255, 235, 215, across * along * 0.75);
    }
  }
  return p;
}

// A cherry petal: an ellipse with a notch at its tip, turned by the frame
// and flattened as it flips over.
Pixels Petals(int size, int frames) {
  Pixels p = Blank(size, size * frames);
  const double c = (size - 1) / 2.0;
  for (int f = 0; f < frames; ++f) {
    const double turn = 2 * std::numbers::pi * f / frames;
    const double flip = 0.35 + 0.65 * std::abs(std::cos(turn));
    const double a = size * 0.42, b = size * 0.24 * flip;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const double dx = x - c, dy = y - c;
        const double u = dx * std::cos(turn / 2) + dy * std::sin(turn / 2);
        const double v = -dx * std::sin(turn / 2) + dy * std::cos(turn / 2);
        const double e = (u * u) / (a * a) + (v * v) / (b * b);
        double cover = std::clamp((1.0 - e) * 3, 0.0, 1.0);
        // The notch at the outer tip.
        if (u > a * 0.7 && std::abs(v) < b * 0.25) cover *= 0.2;
        const double shade = 0.85 + 0.15 * (u / a);
        Put(p, x, f * size + y, static_cast<uint8_t>(205 * shade),
            static_cast<uint8_t>(185 * shade), 255, cover * 0.95);
      }
  }
  return p;
}

}  // namespace

std::vector<ParticleArt> DrawParticleArt() {
  return {
      {"SNOW01", Snowflake(16, false)}, {"SNOW02", Snowflake(24, true)},
      {"RAIN01", RainStreak(16, 64)},   {"RAIN02", RainStreak(24, 128)},
      {"HANA01", Petals(16, 16)},       {"HANA02", Petals(24, 16)},
  };
}

}  // namespace shiori::tool
