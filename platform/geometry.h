// Plain rectangles and points shared by the platform interfaces.
#pragma once

namespace shiori::platform {

struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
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
  bool operator==(const Rect&) const = default;
};

// Where a copy of `source` to (targetX, targetY) lands inside an area of
// areaWidth x areaHeight: the part of the source that fits, and its target.
// `source` is empty when nothing fits.
struct ClippedCopy {
  Rect source;
  int targetX = 0;
  int targetY = 0;
};

inline ClippedCopy ClipCopy(Rect source, int targetX, int targetY, int areaWidth, int areaHeight) {
  if (targetX < 0) {
    source.left -= targetX;
    targetX = 0;
  }
  if (targetY < 0) {
    source.top -= targetY;
    targetY = 0;
  }
  if (source.right - source.left > areaWidth - targetX)
    source.right = source.left + areaWidth - targetX;
  if (source.bottom - source.top > areaHeight - targetY)
    source.bottom = source.top + areaHeight - targetY;
  return {source, targetX, targetY};
}

}  // namespace shiori::platform
