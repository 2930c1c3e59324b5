// The scene of the golden-frame test and the benchmark: a background, six
// characters (three pictures, one per blend mode), a grouped animation and
// two gauges.
#pragma once

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/scene/scene_pictures.h"

namespace shiori::scene_testing {

// A sky from deep blue to orange over a dark green ground.
inline Bgra Sky(int x, int y) {
  if (y >= 560) return Bgra{40, static_cast<uint8_t>(90 + (x * 7 + y) % 23), 30, 255};
  const int t = y * 255 / 560;
  return Bgra{static_cast<uint8_t>(200 - t * 3 / 4), static_cast<uint8_t>(60 + t / 2),
              static_cast<uint8_t>(20 + t * 3 / 4), 255};
}

// A figure: a head over a body, opaque inside, with a soft eight-pixel edge.
inline Bgra Figure(int x, int y, Bgra colour) {
  auto edge = [](double d) { return std::clamp(static_cast<int>((8.0 - d) * 32.0), 0, 255); };
  const double head = std::hypot(x - 80.0, y - 60.0) - 50.0;                     // radius 50
  const double body = std::hypot((x - 80.0) / 70.0, (y - 220.0) / 110.0) - 1.0;  // an ellipse
  const int a = std::max(edge(head + 8.0), edge(body * 70.0 + 8.0));
  if (a == 0) return Bgra{0, 0, 0, 0};
  // Shade the body a little towards the bottom so blends show a gradient.
  const int shade = y / 6;
  return Bgra{static_cast<uint8_t>(std::max(colour.b - shade, 0)),
              static_cast<uint8_t>(std::max(colour.g - shade, 0)),
              static_cast<uint8_t>(std::max(colour.r - shade, 0)), static_cast<uint8_t>(a)};
}

// A 120 x 120 face: a yellow disc (group 0), eyes closed on every third
// draw (group 1) and a mouth that speaks (group 2, resting while no voice
// plays).
inline testkit::Bytes FaceAnimation() {
  using testkit::Bytes;
  auto faceRuns = [] {
    Bytes runs;
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 120; ++x) {
        const double d = std::hypot(x - 59.5, y - 59.5);
        const bool eye = y >= 35 && y < 50 && ((x >= 30 && x < 50) || (x >= 70 && x < 90));
        const bool mouth = y >= 80 && y < 86 && x >= 40 && x < 80;
        if (d > 58)
          AppendPixelRuns(runs, Bgra{0, 0, 0, 0});
        else if (eye || mouth)
          AppendPixelRuns(runs, Bgra{30, 30, 30, 255});
        else
          AppendPixelRuns(runs, Bgra{40, 220, 250, 255});
      }
    return runs;
  };
  const Bytes body = testkit::GroupedFrame(0, 0, 120, 120, 0, faceRuns());
  // Closed eyes: the face colour with a dark line, over the eyes' rectangle.
  Bytes closed;
  for (int y = 35; y < 50; ++y)
    for (int x = 30; x < 90; ++x)
      AppendPixelRuns(closed, y == 44 && !(x >= 50 && x < 70) ? Bgra{30, 30, 30, 255}
                                                              : Bgra{40, 220, 250, 255});
  const Bytes eyes = testkit::GroupedFrame(30, 35, 60, 15, 1, closed);
  const Bytes open =
      testkit::GroupedFrame(40, 76, 40, 14, 2, BlockRuns(40, 14, Bgra{40, 40, 180, 255}));
  return testkit::Animation(2, 120, 120, 3, {body, eyes, open},
                            {{0, {0}}, {0, {0, 0, 1}}, {2, {0, 2}}});
}

// Writes the pictures into `gameDir`/grp.
inline void WriteGoldenScenePictures(const std::string& gameDir) {
  auto write = [&](const std::string& name, const testkit::Bytes& bytes) {
    std::filesystem::create_directories(gameDir + "/grp");
    std::ofstream(gameDir + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  };
  write("grp/sky.bmp", Picture24(1280, 720, Sky));
  const Bgra colours[] = {{180, 120, 250, 255}, {200, 210, 60, 255}, {60, 200, 240, 255}};
  const char* names[] = {"grp/chara.abm", "grp/charb.abm", "grp/charc.abm"};
  for (int i = 0; i < 3; ++i)
    write(names[i], Picture32(160, 340, [&](int x, int y) { return Figure(x, y, colours[i]); }));
  write("grp/face.abm", FaceAnimation());
}

}  // namespace shiori::scene_testing
