// Plain rectangles and points shared by the platform interfaces.
#pragma once

namespace shiori::platform {

struct Point {
  int x = 0;
  int y = 0;
};

// Half-open: [left, right) x [top, bottom).
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool Empty() const { return right <= left || bottom <= top; }
};

}  // namespace shiori::platform
