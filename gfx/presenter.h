// The four 1280 x 720 virtual screens and the operation that puts a
// rectangle of the display screen on the window.
#pragma once

#include <array>

#include "gfx/buffer.h"
#include "gfx/draw_rect.h"
#include "platform/critical_section.h"
#include "platform/platform.h"

namespace shiori {

inline constexpr int kScreenWidth = 1280;
inline constexpr int kScreenHeight = 720;
inline constexpr int kScreenCount = 4;
inline constexpr int kDisplayScreen = 3;

// Display modes: a window, full screen scaled, full screen at the display's own resolution.
inline constexpr int kModeWindow = 0;
inline constexpr int kModeFullScaled = 1;
inline constexpr int kModeFullCentred = 2;

class Presenter {
 public:
  Presenter(platform::Platform& platform, CDrawRect& pending) : platform_(platform), pending_(pending) {}
  ~Presenter() { ReleaseScreens(); }

  // Creates the screens in order (the fourth is the display screen) and
  // clears the display screen to black. A screen that cannot be made is
  // reported and stays missing; drawing to it does nothing.
  void CreateScreens();
  void ReleaseScreens();
  CBuffer* Screen(int index) { return screens_[index].pixels ? &screens_[index] : nullptr; }
  CBuffer* Display() { return Screen(kDisplayScreen); }

  // Requests that a rectangle of the display screen appear: copied at once in
  // the window modes (at the window's offsets in mode 2), collected for the
  // next PresentPending in the scaled mode.
  void ShowRegion(int sourceLeft, int sourceTop, int targetLeft, int targetTop, int width,
                  int height);
  // Inclusive source rectangle, clamped to the screen, under the screen lock.
  void BlitToWindow(int left, int top, int right, int bottom, int targetX, int targetY);
  // Scaled mode only: uploads what was collected since the last call.
  void PresentPending();
  // Shows the whole display screen (window repaint).
  void Repaint();

  int displayMode = kModeWindow;
  int offsetX = 0;
  int offsetY = 0;
  // Held while the display screen is copied out; the movie thread presents too.
  platform::CCriticalSection screenLock;

 private:
  platform::Platform& platform_;
  CDrawRect& pending_;
  std::array<CBuffer, kScreenCount> screens_;
};

}  // namespace shiori
