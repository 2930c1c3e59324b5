// A virtual millisecond clock: it stands still until the engine sleeps, so a
// headless run gives the same frames every time.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <utility>

#include "platform/clock.h"

namespace shiori::platform::headless {

class HeadlessClock : public IClock {
 public:
  explicit HeadlessClock(uint32_t minPeriod = 1) : minPeriod_(minPeriod) {}

  uint32_t MinTimerPeriod() const override { return minPeriod_; }
  uint32_t MaxTimerPeriod() const override { return 1000000; }
  void BeginPeriod(uint32_t ms) override {
    begunPeriod_ = ms;
    ++beginCalls_;
  }
  void EndPeriod(uint32_t) override { ++endCalls_; }
  uint32_t TickCount() const override { return now_; }
  uint32_t MultimediaTime() const override { return now_; }
  void Sleep(uint32_t ms) override {
    now_ += ms;
    ++sleeps_;
    sleptTotal_ += ms;
    Moved();
  }

  bool IsVirtual() const override { return true; }

  // Test controls and observations.
  void Advance(uint32_t ms) {
    now_ += ms;
    Moved();
  }
  void Set(uint32_t ms) {
    now_ = ms;
    Moved();
  }
  // Called on the thread that moved the clock, after it moved (the headless
  // audio device mixes up to the new time).
  void SetMovedListener(std::function<void(uint32_t)> listener) { moved_ = std::move(listener); }
  int BeginCalls() const { return beginCalls_; }
  int EndCalls() const { return endCalls_; }
  uint32_t BegunPeriod() const { return begunPeriod_; }
  uint64_t Sleeps() const { return sleeps_; }
  uint64_t SleptTotal() const { return sleptTotal_; }

 private:
  void Moved() {
    if (moved_) moved_(now_);
  }

  uint32_t minPeriod_;
  std::function<void(uint32_t)> moved_;
  std::atomic<uint32_t> now_{0};
  uint32_t begunPeriod_ = 0;
  int beginCalls_ = 0;
  int endCalls_ = 0;
  uint64_t sleeps_ = 0;
  uint64_t sleptTotal_ = 0;
};

}  // namespace shiori::platform::headless
