/*
 * Grows one bounding box in source coordinates and one in target coordinates as rectangles are
 * added, until Take hands both boxes out and empties the accumulator.
 */
#include "gfx/draw_rect.h"

#include <algorithm>

namespace shiori {
namespace {

void Unite(platform::Rect& into, const platform::Rect& r) {
  into.left = std::min(into.left, r.left);
  into.top = std::min(into.top, r.top);
  into.right = std::max(into.right, r.right);
  into.bottom = std::max(into.bottom, r.bottom);
}

}  // namespace

void CDrawRect::Clear() {
  source_ = {};
  target_ = {};
  hasArea_ = false;
}

void CDrawRect::Add(int sourceX, int sourceY, int targetX, int targetY, int width, int height) {
  if (width <= 0 || height <= 0) return;
  const platform::Rect source{sourceX, sourceY, sourceX + width, sourceY + height};
  const platform::Rect target{targetX, targetY, targetX + width, targetY + height};
  // The first rectangle replaces the zeroed boxes instead of uniting with them, because uniting
  // with the zero rectangle would stretch both boxes to the origin.
  if (!hasArea_) {
    source_ = source;
    target_ = target;
    hasArea_ = true;
    return;
  }
  Unite(source_, source);
  Unite(target_, target);
}

bool CDrawRect::Take(platform::Rect& source, platform::Rect& target) {
  if (!hasArea_) return false;
  source = source_;
  target = target_;
  Clear();
  return true;
}

}  // namespace shiori
