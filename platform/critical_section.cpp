/*
 * Provides a recursive lock that records its owning thread and lock count around a mutex, and a
 * thread wrapper whose stop flag and condition variable let Run wait for and notice a stop
 * request. Start clears the flag before launching Run; Stop sets it, wakes waiters and joins.
 */
#include "platform/critical_section.h"

#include <atomic>
#include <system_error>

namespace shiori::platform {

uint32_t CurrentThreadId() {
  static std::atomic<uint32_t> next{1};
  // Each thread gets its own number on its first call, counting up from 1.
  thread_local uint32_t id = next.fetch_add(1);
  return id;
}

CCriticalSection::~CCriticalSection() {
  LeaveAll();
}

void CCriticalSection::LeaveAll() {
  if (owner_ != CurrentThreadId()) return;
  while (recursion_ > 0) Unlock();
}

uint32_t CCriticalSection::Lock() {
  mutex_.lock();
  owner_ = CurrentThreadId();
  ++recursion_;
  return owner_;
}

void CCriticalSection::Unlock() {
  // Only the owner may leave; the count is only touched while the mutex is held.
  if (owner_ != CurrentThreadId() || recursion_ == 0) return;
  if (--recursion_ == 0) owner_ = kNoThread;
  mutex_.unlock();
}

int CCriticalSection::IsLockedByCurrentThread() {
  return owner_ == CurrentThreadId() ? 1 : 0;
}

CThread::~CThread() {
  // A subclass must have stopped the thread; never leave one running on a dead object.
  if (thread_.joinable()) Stop();
}

int CThread::Start() {
  {
    std::lock_guard lock(stopMutex_);
    stopRequested_ = false;
    hasStopEvent_ = true;
  }
  try {
    thread_ = std::thread([this] {
      // Set on the new thread itself, before Run.
      threadId_ = CurrentThreadId();
      Run();
    });
  } catch (const std::system_error&) {
    std::lock_guard lock(stopMutex_);
    hasStopEvent_ = false;
    return 1;
  }
  return 0;
}

void CThread::Stop() {
  {
    std::lock_guard lock(stopMutex_);
    // Stop without a successful Start does nothing.
    if (!hasStopEvent_) return;
    stopRequested_ = true;
  }
  stopSignal_.notify_all();
  if (thread_.joinable()) thread_.join();
  std::lock_guard lock(stopMutex_);
  hasStopEvent_ = false;
}

bool CThread::WaitForStop(uint32_t ms) {
  std::unique_lock lock(stopMutex_);
  // True when a stop is requested within `ms`; false on timeout.
  return stopSignal_.wait_for(lock, std::chrono::milliseconds(ms),
                              [this] { return stopRequested_; });
}

}  // namespace shiori::platform
