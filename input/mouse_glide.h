// CMouse: glides the system pointer towards a target, covering about half the
// remaining distance every 33 ms.
#pragma once

#include <atomic>
#include <functional>

#include "platform/critical_section.h"
#include "platform/geometry.h"

namespace shiori {

// One glide step of one axis: d = (target - current) * 0.466 in single
// precision; a step of at least one pixel moves by d truncated, a smaller one
// arrives.
int GlideAxis(int current, int target);

class CMouse : public platform::CThread {
 public:
  // `now` reads the program's clock; `warp` moves the pointer (client coordinates).
  CMouse(std::function<uint32_t()> now, std::function<void(platform::Point)> warp)
      : now_(std::move(now)), warp_(std::move(warp)) {}
  ~CMouse() override { Stop(); }

  // Starts a glide from `from` to `to` (client coordinates).
  void Begin(platform::Point from, platform::Point to);
  bool Gliding() const { return gliding_; }
  // One period of the thread: moves the pointer one step if gliding.
  void Step();
  // For clocks that move only when the engine sleeps (headless runs): steps
  // when a period has passed since the last step, instead of the thread.
  void StepIfDue(uint32_t now);
  platform::Point Current() const { return {currentX_, currentY_}; }

 protected:
  int Run() override;

 private:
  std::function<uint32_t()> now_;
  std::function<void(platform::Point)> warp_;
  std::atomic<bool> gliding_{false};
  std::atomic<int> targetX_{0}, targetY_{0};
  int currentX_ = 0, currentY_ = 0;
  uint32_t lastStep_ = 0;
};

}  // namespace shiori
