/*
 * Checks the re-entrant critical section and the thread base class. The tests cover ownership and
 * recursion counts, other threads kept out until every level is left, and LeaveAll called by the
 * owner and by a thread that does not own the section. A periodic thread is also started, counts
 * its waits, stops on its event and restarts.
 */
#include "platform/critical_section.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace shiori::platform::critical_section_test {
namespace {

TEST(CriticalSection, IsReEntrantAndKnowsItsOwner) {
  CCriticalSection cs;
  EXPECT_EQ(cs.IsLockedByCurrentThread(), 0);
  // Lock hands back the id of the thread that now holds the section.
  EXPECT_EQ(cs.Lock(), CurrentThreadId());
  cs.Lock();
  EXPECT_EQ(cs.RecursionCount(), 2);
  EXPECT_EQ(cs.IsLockedByCurrentThread(), 1);
  cs.Unlock();
  EXPECT_EQ(cs.IsLockedByCurrentThread(), 1);
  cs.Unlock();
  EXPECT_EQ(cs.IsLockedByCurrentThread(), 0);
  // Unlocking a section nobody holds does nothing.
  cs.Unlock();
  EXPECT_EQ(cs.RecursionCount(), 0);
}

TEST(CriticalSection, KeepsOtherThreadsOutUntilFullyLeft) {
  CCriticalSection cs;
  cs.Lock();
  cs.Lock();
  std::atomic<bool> entered{false};
  std::thread other([&] {
    EXPECT_EQ(cs.IsLockedByCurrentThread(), 0);
    cs.Lock();
    entered = true;
    cs.Unlock();
  });
  // The sleeps give the other thread time to enter if it could; after one Unlock of two the
  // section is still held.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(entered);
  cs.Unlock();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(entered);
  cs.Unlock();
  other.join();
  EXPECT_TRUE(entered);
}

TEST(CriticalSection, AHolderGoingAwayLeavesItAsOftenAsEntered) {
  CCriticalSection cs;
  cs.Lock();
  cs.Lock();
  cs.Lock();
  cs.LeaveAll();
  EXPECT_EQ(cs.RecursionCount(), 0);
  EXPECT_EQ(cs.IsLockedByCurrentThread(), 0);
  std::atomic<bool> entered{false};
  std::thread other([&] {
    cs.Lock();
    entered = true;
    // Another thread's LeaveAll does not touch a section it does not own.
    std::thread([&] { cs.LeaveAll(); }).join();
    // The nested thread's LeaveAll left this thread's single level in place.
    EXPECT_EQ(cs.RecursionCount(), 1);
    cs.Unlock();
  });
  other.join();
  EXPECT_TRUE(entered);
}

class CountingThread : public CThread {
 public:
  // Stopping in the destructor ends Run before periods is destroyed.
  ~CountingThread() override { Stop(); }
  // Each WaitForStop(1) that returns false, with no stop requested, adds one period.
  int Run() override {
    while (!WaitForStop(1)) ++periods;
    return 0;
  }
  std::atomic<int> periods{0};
};

TEST(Thread, StartsLoopsOnItsPeriodAndStopsOnTheEvent) {
  CountingThread t;
  // Start returns 0 on success.
  EXPECT_EQ(t.Start(), 0);
  EXPECT_TRUE(t.Running());
  while (t.periods < 3) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  t.Stop();
  EXPECT_FALSE(t.Running());
  const int after = t.periods;
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // No period is counted after Stop has returned.
  EXPECT_EQ(t.periods, after);
  // Stopping again, or a thread never started, is harmless; a stopped thread restarts.
  t.Stop();
  CountingThread idle;
  idle.Stop();
  EXPECT_EQ(t.Start(), 0);
  t.Stop();
}

}  // namespace
}  // namespace shiori::platform::critical_section_test
