// The engine's time source. The real backend reads the system's monotonic
// millisecond clock; the headless backend keeps a virtual clock that moves
// only when the engine sleeps, so runs are reproducible.
#pragma once

#include <cstdint>

namespace shiori::platform {

class IClock {
 public:
  virtual ~IClock() = default;
  // Smallest and largest period the multimedia timer supports, in ms.
  virtual uint32_t MinTimerPeriod() const = 0;
  virtual uint32_t MaxTimerPeriod() const = 0;
  // Ask for (and give back) a finer timer resolution.
  virtual void BeginPeriod(uint32_t ms) = 0;
  virtual void EndPeriod(uint32_t ms) = 0;
  // The coarse system tick and the fine multimedia time, both wrapping 32-bit milliseconds.
  virtual uint32_t TickCount() const = 0;
  virtual uint32_t MultimediaTime() const = 0;
  virtual void Sleep(uint32_t ms) = 0;
  // True when time moves only as the engine sleeps: work that a real clock
  // would give to a timed worker thread then runs from the frame loop.
  virtual bool IsVirtual() const { return false; }
};

}  // namespace shiori::platform
