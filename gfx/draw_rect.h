// The changed-rectangle accumulator: what must reach the display next.
#pragma once

#include "platform/geometry.h"

namespace shiori {

class CDrawRect {
 public:
  virtual ~CDrawRect() = default;
  virtual void Clear();
  // Grows the accumulated area by a rectangle of `width` x `height` pixels
  // taken from (sourceX, sourceY) and shown at (targetX, targetY).
  virtual void Add(int sourceX, int sourceY, int targetX, int targetY, int width, int height);
  // Hands out the accumulated rectangles and clears them; false when empty.
  virtual bool Take(platform::Rect& source, platform::Rect& target);

  bool HasArea() const { return hasArea_; }

 private:
  platform::Rect source_;
  platform::Rect target_;
  bool hasArea_ = false;
};

}  // namespace shiori
