#include "platform/win_hook.h"

#include <algorithm>
#include <vector>

namespace shiori::platform {

void CWinHookList::Add(IWinHook* hook) {
  ScopedLock lock(section_);
  hooks_.push_back(hook);
}

void CWinHookList::Remove(IWinHook* hook) {
  ScopedLock lock(section_);
  hooks_.remove(hook);
}

void CWinHookList::Clear() {
  ScopedLock lock(section_);
  hooks_.clear();
}

size_t CWinHookList::Count() {
  ScopedLock lock(section_);
  return hooks_.size();
}

intptr_t CWinHookList::Dispatch(IWindow* window, uint32_t message, uintptr_t wParam,
                                intptr_t lParam) {
  ScopedLock lock(section_);
  // Walk a snapshot: a hook may add or remove hooks (itself included) while it
  // runs. Hooks added meanwhile wait for the next message; a hook removed
  // meanwhile is not called again, since its owner may already be gone.
  const std::vector<IWinHook*> snapshot(hooks_.begin(), hooks_.end());
  for (IWinHook* hook : snapshot) {
    if (std::find(hooks_.begin(), hooks_.end(), hook) == hooks_.end()) continue;
    if (intptr_t result = hook->OnMessage(window, message, wParam, lParam)) return result;
  }
  return 0;
}

}  // namespace shiori::platform
