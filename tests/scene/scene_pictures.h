// Picture files for the scene tests, written with the file format's own
// codes so that the loader's real path is taken.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "tests/gfx/image_bytes.h"

namespace shiori::scene_testing {

using testkit::Bytes;

// B, G, R, A of a pixel.
struct Bgra {
  uint8_t b, g, r, a;
};

// Component run-length codes for one pixel: opaque pixels as a literal run,
// transparent ones as zero components, the rest one code per component
// carrying the alpha.
inline void AppendPixelRuns(Bytes& out, Bgra p) {
  if (p.a == 255) {
    testkit::Append(out, {255, 3, p.b, p.g, p.r});
  } else if (p.a == 0) {
    testkit::Append(out, {0, 3});
  } else {
    testkit::Append(out, {p.a, p.b, p.a, p.g, p.a, p.r});
  }
}

// A type-32 picture whose pixel (x, y) is paint(x, y).
inline Bytes Picture32(int w, int h, const std::function<Bgra(int, int)>& paint) {
  Bytes b = testkit::Header(32, w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) AppendPixelRuns(b, paint(x, y));
  return b;
}

// A type-24 picture, stored bottom-up with padded rows as bitmap files are.
inline Bytes Picture24(int w, int h, const std::function<Bgra(int, int)>& paint) {
  Bytes b = testkit::Header(24, w, h);
  const int pitch = (w * 3 + 3) & ~3;
  for (int fileRow = 0; fileRow < h; ++fileRow) {
    const int y = h - 1 - fileRow;
    for (int x = 0; x < w; ++x) {
      const Bgra p = paint(x, y);
      testkit::Append(b, {p.b, p.g, p.r});
    }
    for (int i = w * 3; i < pitch; ++i) b.push_back(0);
  }
  return b;
}

// Component runs of a w x h block of one colour and alpha.
inline Bytes BlockRuns(int w, int h, Bgra p) {
  Bytes runs;
  for (int i = 0; i < w * h; ++i) AppendPixelRuns(runs, p);
  return runs;
}

}  // namespace shiori::scene_testing
