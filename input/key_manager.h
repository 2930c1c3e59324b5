// CKeyManager: polls the keyboard and the mouse for the engine, and keeps
// the wheel value the window reports. The input codes, the pointer glide and
// the per-frame input dispatch grow here.
#pragma once

#include "platform/platform.h"
#include "platform/win_hook.h"

namespace shiori {

class CKeyManager : public platform::IWinHook {
 public:
  explicit CKeyManager(platform::Platform& platform) : platform_(platform) {}
  ~CKeyManager() override { Release(); }

  // Opens the devices for the window; 0 when they cannot be used.
  int Init(platform::IWindow* window);
  // Gives the devices back (final teardown, before the destructor).
  void Release();

  // Stores the wheel value of WM_MOUSEWHEEL; never ends the dispatch.
  intptr_t OnMessage(platform::IWindow* window, uint32_t message, uintptr_t wParam,
                     intptr_t lParam) override;

  void SetMouseArea(int width, int height) {
    areaWidth_ = width;
    areaHeight_ = height;
  }
  int AreaWidth() const { return areaWidth_; }
  int AreaHeight() const { return areaHeight_; }

  // Reads the pointer anew (client coordinates of the window).
  void RefreshPointer();
  platform::Point Pointer() const { return pointer_; }

  int PendingWheel() const { return pendingWheel_; }
  void ClearWheel() { pendingWheel_ = 0; }

  // Whether the confirm or cancel input is held now (asked by the activation
  // and menu-loop guards so that the click that got there is not game input).
  bool IsConfirmHeld() { return false; }
  bool IsCancelHeld() { return false; }

  int glideEnabled = 1;

 private:
  platform::Platform& platform_;
  platform::IWindow* window_ = nullptr;
  bool opened_ = false;
  int areaWidth_ = 0;
  int areaHeight_ = 0;
  platform::Point pointer_{};
  int pendingWheel_ = 0;
};

}  // namespace shiori
