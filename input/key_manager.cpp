#include "input/key_manager.h"

#include "platform/messages.h"

namespace shiori {

int CKeyManager::Init(platform::IWindow* window) {
  window_ = window;
  if (!window_ || !platform_.input->Open()) return 0;
  opened_ = true;
  RefreshPointer();
  return 1;
}

void CKeyManager::Release() {
  if (opened_) platform_.input->Close();
  opened_ = false;
}

intptr_t CKeyManager::OnMessage(platform::IWindow*, uint32_t message, uintptr_t wParam,
                                intptr_t) {
  if (message == platform::kWmMouseWheel) pendingWheel_ = static_cast<int>(wParam);
  return 0;
}

void CKeyManager::RefreshPointer() {
  if (opened_) pointer_ = platform_.input->PointerPosition();
}

}  // namespace shiori
