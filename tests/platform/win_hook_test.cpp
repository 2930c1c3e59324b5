/*
 * Checks CWinHookList with RecordingHook, which writes its name to a shared log on each call, may
 * run an action, and returns a fixed result, so the log shows which hooks ran and in what order.
 */
#include "platform/win_hook.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace shiori::platform::win_hook_test {
namespace {

// log refers to a vector owned by the test, so every hook of one case appends to the same
// sequence.
struct RecordingHook : IWinHook {
  RecordingHook(std::string n, intptr_t r, std::vector<std::string>& l)
      : name(std::move(n)), result(r), log(l) {}
  intptr_t OnMessage(IWindow*, uint32_t, uintptr_t, intptr_t) override {
    log.push_back(name);
    if (action) action();
    return result;
  }
  std::string name;
  intptr_t result;
  std::vector<std::string>& log;
  std::function<void()> action;
};

TEST(WinHookList, FirstNonZeroResultEndsTheDispatch) {
  struct Case {
    intptr_t first, second, third;
    intptr_t expected;
    std::vector<std::string> called;
  };
  // Any non-zero result, -1 included, stops at that hook and is returned: {0, 7, 9} returns 7 and
  // never calls c, while all zeros call every hook and return 0.
  const Case cases[] = {
      {0, 0, 0, 0, {"a", "b", "c"}},
      {0, 7, 9, 7, {"a", "b"}},
      {-1, 5, 0, -1, {"a"}},
      {0, 0, 1, 1, {"a", "b", "c"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> log;
    RecordingHook a("a", c.first, log), b("b", c.second, log), d("c", c.third, log);
    CWinHookList list;
    list.Add(&a);
    list.Add(&b);
    list.Add(&d);
    EXPECT_EQ(list.Dispatch(nullptr, 1, 0, 0), c.expected);
    EXPECT_EQ(log, c.called);
  }
}

TEST(WinHookList, RemoveTakesEveryEntryOfTheHook) {
  std::vector<std::string> log;
  RecordingHook a("a", 0, log), b("b", 0, log);
  CWinHookList list;
  list.Add(&a);
  list.Add(&b);
  // a is added twice, so Remove must drop both entries to leave Count at 1.
  list.Add(&a);
  list.Remove(&a);
  EXPECT_EQ(list.Count(), 1u);
  list.Dispatch(nullptr, 1, 0, 0);
  EXPECT_EQ(log, std::vector<std::string>{"b"});
  list.Clear();
  EXPECT_EQ(list.Dispatch(nullptr, 1, 0, 0), 0);
}

TEST(WinHookList, HooksMayChangeTheListWhileItDispatches) {
  std::vector<std::string> log;
  RecordingHook a("a", 0, log), b("b", 0, log), late("late", 0, log);
  CWinHookList list;
  // The first hook removes the second and adds another: the removed one is
  // not called, the added one waits for the next message.
  a.action = [&] {
    list.Remove(&b);
    list.Add(&late);
    // The action clears itself, so the list changes only during the first dispatch.
    a.action = nullptr;
  };
  list.Add(&a);
  list.Add(&b);
  list.Dispatch(nullptr, 1, 0, 0);
  EXPECT_EQ(log, std::vector<std::string>{"a"});
  log.clear();
  list.Dispatch(nullptr, 1, 0, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "late"}));
}

}  // namespace
}  // namespace shiori::platform::win_hook_test
