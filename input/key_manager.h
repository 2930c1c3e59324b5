// CKeyManager: polls the keyboard and the mouse for the engine. It answers
// whether a logical input (KEY_*) is held now, keeps the pointer position and
// the wheel value the window reports, converts coordinates for the display
// mode and glides the pointer onto buttons.
#pragma once

#include <functional>
#include <memory>

#include "input/key_codes.h"
#include "input/mouse_glide.h"
#include "platform/platform.h"
#include "platform/win_hook.h"

namespace shiori {

class CKeyManager : public platform::IWinHook {
 public:
  // `now` reads the program's clock (for the glide thread's period).
  CKeyManager(platform::Platform& platform, std::function<uint32_t()> now);
  ~CKeyManager() override;

  // Opens the devices for the window and starts the glide thread. 0 after a
  // message captioned "CKeyManagerクラス" when a device cannot be made.
  int Init(platform::IWindow* window);
  // Gives the devices back (final teardown, before the destructor).
  void Release();

  // Stores the wheel value of WM_MOUSEWHEEL; never ends the dispatch.
  intptr_t OnMessage(platform::IWindow* window, uint32_t message, uintptr_t wParam,
                     intptr_t lParam) override;

  // Whether `code` is held now; `position` receives the cached pointer. While
  // OK or Cancel was last found held the pointer is not refreshed, so a click
  // keeps the place where it was pressed.
  int IsPressed(uint32_t code, platform::Point* position = nullptr);
  int IsKeyDown(uint8_t scanCode);
  // A button counts only while the cached pointer lies in the mouse area.
  int IsButtonDown(int button);

  // Reads the pointer anew (client coordinates of the window).
  void RefreshPointer();
  // The same, except while OK or Cancel was last found held: a click keeps
  // the place where it was pressed until it is let go.
  void UpdatePointer() {
    if (!okHeld && !cancelHeld) RefreshPointer();
  }
  platform::Point Pointer() const { return pointer_; }

  platform::Point ClientToVirtualPoint(platform::Point client) const;
  platform::Point CachedPointerToVirtual() const { return ClientToVirtualPoint(pointer_); }
  platform::Point CursorToVirtual() const;
  // Moves the pointer to a virtual-screen point at once.
  void WarpCursor(platform::Point virt);
  // Glides the pointer to a virtual-screen point (when gliding is enabled and
  // the program is active).
  void GlideCursor(platform::Point virt);
  // Runs due glide steps when the clock is virtual (called once per frame).
  void StepGlide();

  void SetMouseArea(int width, int height) {
    areaWidth_ = width;
    areaHeight_ = height;
  }
  int AreaWidth() const { return areaWidth_; }
  int AreaHeight() const { return areaHeight_; }

  int PendingWheel() const { return pendingWheel_; }
  void ClearWheel() { pendingWheel_ = 0; }

  // Pointer mapping between the window's client area and the 1280 x 720
  // virtual screen for the display mode of the moment; the presenter
  // provides it. Unset, the two are the same.
  std::function<platform::Point(platform::Point)> clientToVirtual;
  std::function<platform::Point(platform::Point)> virtualToClient;
  int glideEnabled = 1;
  int okHeld = 0;
  int cancelHeld = 0;
  CMouse& Mouse() { return *mouse_; }

 private:
  bool Key2(uint8_t first, uint8_t second);

  platform::Platform& platform_;
  platform::IWindow* window_ = nullptr;
  std::unique_ptr<CMouse> mouse_;
  std::function<uint32_t()> now_;
  bool opened_ = false;
  int areaWidth_ = 0;
  int areaHeight_ = 0;
  platform::Point pointer_{};
  int pendingWheel_ = 0;
};

}  // namespace shiori
