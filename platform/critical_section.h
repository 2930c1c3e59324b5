// A re-entrant lock that knows its owner, and the worker-thread base class.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace shiori::platform {

// A small number that names the calling thread (stable for its life).
uint32_t CurrentThreadId();
inline constexpr uint32_t kNoThread = 0xFFFFFFFF;

class ICriticalSection {
 public:
  virtual ~ICriticalSection() = default;
  virtual uint32_t Lock() = 0;
  virtual void Unlock() = 0;
  virtual int IsLockedByCurrentThread() = 0;
};

class CCriticalSection : public ICriticalSection {
 public:
  CCriticalSection() = default;
  CCriticalSection(const CCriticalSection&) = delete;
  CCriticalSection& operator=(const CCriticalSection&) = delete;
  // Leaves the section as often as the owning thread entered it, so a holder
  // that is destroyed never leaves it locked.
  ~CCriticalSection() override;

  // Enters (re-entrantly) and returns the caller's thread id.
  uint32_t Lock() override;
  // Does nothing when the section is not entered.
  void Unlock() override;
  int IsLockedByCurrentThread() override;

  int RecursionCount() const { return recursion_; }
  // Leaves the section as often as the calling thread entered it (what the
  // destructor does).
  void LeaveAll();

 private:
  std::recursive_mutex mutex_;
  // Read without the mutex by threads asking whether they own it.
  std::atomic<uint32_t> owner_{kNoThread};
  int recursion_ = 0;
};

// Holds a section for one scope.
class ScopedLock {
 public:
  explicit ScopedLock(ICriticalSection& section) : section_(section) { section_.Lock(); }
  ~ScopedLock() { section_.Unlock(); }
  ScopedLock(const ScopedLock&) = delete;
  ScopedLock& operator=(const ScopedLock&) = delete;

 private:
  ICriticalSection& section_;
};

class IThread {
 public:
  virtual ~IThread() = default;
  virtual int Start() = 0;
  virtual void Stop() = 0;
  virtual int Run() = 0;
};

// A worker with a stop event. Run() loops on WaitForStop(period) and returns
// when it reports the event; subclasses call Stop() in their own destructors.
class CThread : public IThread {
 public:
  CThread() = default;
  CThread(const CThread&) = delete;
  CThread& operator=(const CThread&) = delete;
  ~CThread() override;

  // 0 on success, 1 when the thread cannot be started.
  int Start() override;
  // Signals the stop event and waits for the thread to end. Safe when not started.
  void Stop() override;

  bool Running() const { return thread_.joinable(); }
  uint32_t ThreadId() const { return threadId_; }

 protected:
  // Waits up to `ms` for the stop event: true when it is signalled, false on time-out.
  bool WaitForStop(uint32_t ms);
  // Guards the data a subclass shares with the main thread.
  CCriticalSection section_;

 private:
  std::thread thread_;
  std::mutex stopMutex_;
  std::condition_variable stopSignal_;
  bool stopRequested_ = false;
  bool hasStopEvent_ = false;
  std::atomic<uint32_t> threadId_{0};
};

}  // namespace shiori::platform
