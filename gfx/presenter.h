// The four 1280 x 720 virtual screens and the operations that put the
// display screen on the window: 1:1 copies in the window mode and the
// centred full-screen mode, a bilinear scale to the monitor in the scaled
// full-screen mode, where the changed rectangles of a frame are merged and
// uploaded once.
#pragma once

#include <array>

#include "gfx/buffer.h"
#include "gfx/draw_rect.h"
#include "gfx/screen_fit.h"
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
  Presenter(platform::Platform& platform, CDrawRect& pending)
      : platform_(platform), pending_(pending) {}
  ~Presenter() {
    ReleaseScaledPresenter();
    ReleaseScreens();
  }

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
  // Inclusive source rectangle of the display screen, clamped to the screen,
  // copied 1:1 to the window under the screen lock.
  void BlitToWindow(int left, int top, int right, int bottom, int targetX, int targetY);
  // Scaled mode only: uploads the union of what was collected since the last
  // call (or `region`, when given, as both source and target) from `pixels`
  // (default: the display screen) and shows the frame. Nothing happens when
  // there is nothing to show.
  void PresentPending(const platform::Rect* region = nullptr, const CBuffer* pixels = nullptr);
  // Shows the whole display screen (window repaint).
  void Repaint();

  // Inclusive source rectangle of `from` to (targetX, targetY) of `to`, or of
  // the window when `to` is null (1:1, under the screen lock).
  void CopyVirtualScreen(const CBuffer* from, CBuffer* to, int left, int top, int right, int bottom,
                         int targetX, int targetY);
  // The COLORREF `colour` over a whole screen (alpha 0); a missing screen is skipped.
  void FillVirtualScreen(CBuffer* screen, uint32_t colour);

  // The scaled presenter of mode 1 for a screen of that size: 1 when the
  // window can show a scaled picture, 0 when not (the caller stays out of
  // mode 1). Release is safe when there is none.
  int CreateScaledPresenter(int screenWidth, int screenHeight);
  void ReleaseScaledPresenter();
  bool HasScaledPresenter() const { return scaledReady_; }
  const ScaledFit& Fit() const { return fit_; }

  // Mouse coordinates between the window's client area and the virtual screen.
  platform::Point ClientToVirtual(platform::Point client) const;
  platform::Point VirtualToClient(platform::Point screen) const;

  int displayMode = kModeWindow;
  // The picture's offset in the window in mode 2 (set by the display-mode switch).
  int offsetX = 0;
  int offsetY = 0;
  // Held while the display screen is copied out; the movie thread presents too.
  platform::CCriticalSection screenLock;

 private:
  platform::Platform& platform_;
  CDrawRect& pending_;
  std::array<CBuffer, kScreenCount> screens_;
  ScaledFit fit_;
  bool scaledReady_ = false;
};

}  // namespace shiori
