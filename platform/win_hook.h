// Window-message hooks: the window procedure hands each message to an ordered
// list of hooks, and the first non-zero answer decides it.
#pragma once

#include <cstdint>
#include <list>

#include "platform/critical_section.h"

namespace shiori::platform {

class IWindow;

class IWinHook {
 public:
  virtual ~IWinHook() = default;
  // 0: not handled, the next hook sees the message. Anything else ends the
  // dispatch and becomes the window procedure's result.
  virtual intptr_t OnMessage(IWindow* window, uint32_t message, uintptr_t wParam,
                             intptr_t lParam) = 0;
};

class IWinHookList {
 public:
  virtual void Add(IWinHook* hook) = 0;
  // Removes every entry of that hook.
  virtual void Remove(IWinHook* hook) = 0;
  virtual void Clear() = 0;
  virtual intptr_t Dispatch(IWindow* window, uint32_t message, uintptr_t wParam,
                            intptr_t lParam) = 0;
  virtual ~IWinHookList() = default;
};

// The list does not own its hooks. It is locked during every operation, so
// other threads may add or remove hooks; a hook may change the list from
// inside OnMessage because the lock is re-entrant.
class CWinHookList : public IWinHookList {
 public:
  void Add(IWinHook* hook) override;
  void Remove(IWinHook* hook) override;
  void Clear() override;
  intptr_t Dispatch(IWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam) override;
  size_t Count();

 private:
  CCriticalSection section_;
  std::list<IWinHook*> hooks_;
};

}  // namespace shiori::platform
