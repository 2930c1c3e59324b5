#include "gfx/presenter.h"

#include <algorithm>
#include <cstring>

#include "gfx/presenter_messages.h"

namespace shiori {

void Presenter::CreateScreens() {
  for (int i = 0; i < kScreenCount; ++i) {
    CBuffer& screen = screens_[i];
    if (screen.pixels) continue;
    if (platform_.ShouldFail("screen.create") ||
        Create(screen, BufferStorage::kDibSection, kScreenWidth, kScreenHeight, &MmxSwitch) !=
            kBufferOk) {
      Release(screen);
      platform_.messageBox->Show(platform_.window.get(), kMsgScreenCreateFailed,
                                 kCaptionScreenLibrary, platform::kMbOk);
    }
  }
  // New buffers are zero-filled: black, which is what the display starts as.
}

void Presenter::ReleaseScreens() {
  for (CBuffer& screen : screens_) Release(screen);
}

void Presenter::ShowRegion(int sourceLeft, int sourceTop, int targetLeft, int targetTop,
                           int width, int height) {
  if (displayMode == kModeFullScaled) {
    pending_.Add(sourceLeft, sourceTop, targetLeft, targetTop, width, height);
    return;
  }
  if (displayMode == kModeFullCentred) {
    targetLeft += offsetX;
    targetTop += offsetY;
  }
  BlitToWindow(sourceLeft, sourceTop, sourceLeft + width - 1, sourceTop + height - 1, targetLeft,
               targetTop);
}

void Presenter::BlitToWindow(int left, int top, int right, int bottom, int targetX, int targetY) {
  CBuffer* display = Display();
  if (!display || !platform_.window->Exists()) return;
  left = std::clamp(left, 0, kScreenWidth);
  right = std::clamp(right, 0, kScreenWidth);
  top = std::clamp(top, 0, kScreenHeight);
  bottom = std::clamp(bottom, 0, kScreenHeight);
  targetX = std::clamp(targetX, 0, kScreenWidth);
  targetY = std::clamp(targetY, 0, kScreenWidth);
  // Inclusive corners; clamping to the size itself may leave one column past
  // the picture, which the copy below never reads.
  right = std::min(right, kScreenWidth - 1);
  bottom = std::min(bottom, kScreenHeight - 1);
  if (right < left || bottom < top) return;
  platform::ScopedLock lock(screenLock);
  platform_.window->Present(display->pixels, display->pitch,
                            {left, top, right + 1, bottom + 1}, targetX, targetY);
}

void Presenter::PresentPending() {
  if (displayMode != kModeFullScaled) return;
  platform::Rect source, target;
  if (!pending_.Take(source, target)) return;
  // The scaled presenter arrives with the display-mode work; until then the
  // collected area is shown 1:1.
  BlitToWindow(source.left, source.top, source.right - 1, source.bottom - 1, target.left,
               target.top);
}

void Presenter::Repaint() {
  ShowRegion(0, 0, 0, 0, kScreenWidth, kScreenHeight);
}

}  // namespace shiori
