#include "input/mouse_glide.h"

namespace shiori {

namespace {
constexpr uint32_t kPeriod = 33;
}

int GlideAxis(int current, int target) {
  const float d = static_cast<float>(target - current) * 0.466f;
  if (d >= 1.0f || d <= -1.0f) return current + static_cast<int>(d);
  return target;
}

void CMouse::Begin(platform::Point from, platform::Point to) {
  // Written without the lock, as the thread only reads these under it: a
  // glide that starts mid-step takes effect on the next period.
  targetX_ = to.x;
  targetY_ = to.y;
  {
    platform::ScopedLock lock(section_);
    currentX_ = from.x;
    currentY_ = from.y;
  }
  gliding_ = true;
}

void CMouse::Step() {
  platform::ScopedLock lock(section_);
  if (!gliding_) return;
  currentX_ = GlideAxis(currentX_, targetX_);
  currentY_ = GlideAxis(currentY_, targetY_);
  if (currentX_ == targetX_ && currentY_ == targetY_) gliding_ = false;
  warp_({currentX_, currentY_});
}

void CMouse::StepIfDue(uint32_t now) {
  if (now - lastStep_ < kPeriod) return;
  lastStep_ = now;
  Step();
}

int CMouse::Run() {
  for (;;) {
    const uint32_t start = now_();
    Step();
    const uint32_t elapsed = now_() - start;
    if (WaitForStop(elapsed >= kPeriod ? 1 : kPeriod - elapsed)) return 0;
  }
}

}  // namespace shiori
