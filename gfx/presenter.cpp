/*
 * Keeps the four virtual screen buffers and puts the display screen on the window. In the window
 * and centred modes ShowRegion copies at once through BlitToWindow and CopyVirtualScreen. In the
 * scaled mode it only adds rectangles to the shared CDrawRect, which PresentPending later takes
 * and uploads in one go; that path needs a successful CreateScaledPresenter first. Both paths hold
 * screenLock while the window reads the pixels, and the fit made by CreateScaledPresenter also
 * drives the mouse coordinate conversions.
 */
#include "gfx/presenter.h"

#include <algorithm>

#include "gfx/blit.h"
#include "gfx/presenter_messages.h"

namespace shiori {
namespace {

// Overlap of two half-open rectangles; when they do not meet, the width or height comes out zero
// or negative, which callers test.
platform::Rect Intersect(const platform::Rect& a, const platform::Rect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

// Half-open, so right and bottom are 1280 and 720 themselves.
constexpr platform::Rect kWholeScreen{0, 0, kScreenWidth, kScreenHeight};

}  // namespace

void Presenter::CreateScreens() {
  for (int i = 0; i < kScreenCount; ++i) {
    CBuffer& screen = screens_[i];
    // A screen that already exists is kept, so calling again only fills in the missing ones.
    if (screen.pixels) continue;
    // A forced failure from the platform takes the same path as a failed Create: the buffer is
    // released so its pixels stay null and Screen() returns null for it, and one box is shown per
    // failed screen.
    if (platform_.ShouldFail("screen.create") ||
        Create(screen, BufferStorage::kDibSection, kScreenWidth, kScreenHeight, &MmxSwitch) !=
            kBufferOk) {
      Release(screen);
      platform_.messageBox->Show(platform_.window.get(), kMsgScreenCreateFailed,
                                 kCaptionScreenLibrary, platform::kMbOk);
    }
  }
  // When the display screen is missing, Display() is null and FillVirtualScreen skips it.
  FillVirtualScreen(Display(), 0);
}

void Presenter::ReleaseScreens() {
  for (CBuffer& screen : screens_) Release(screen);
}

void Presenter::ShowRegion(int sourceLeft, int sourceTop, int targetLeft, int targetTop, int width,
                           int height) {
  // In the scaled mode nothing is copied here; PresentPending shows the rectangle later.
  if (displayMode == kModeFullScaled) {
    pending_.Add(sourceLeft, sourceTop, targetLeft, targetTop, width, height);
    return;
  }
  if (displayMode == kModeFullCentred) {
    targetLeft += offsetX;
    targetTop += offsetY;
  }
  // Width and height become inclusive corners: a region 10 wide starting at column 5 ends at
  // column 14.
  BlitToWindow(sourceLeft, sourceTop, sourceLeft + width - 1, sourceTop + height - 1, targetLeft,
               targetTop);
}

void Presenter::BlitToWindow(int left, int top, int right, int bottom, int targetX, int targetY) {
  CopyVirtualScreen(Display(), nullptr, left, top, right, bottom, targetX, targetY);
}

void Presenter::CopyVirtualScreen(const CBuffer* from, CBuffer* to, int left, int top, int right,
                                  int bottom, int targetX, int targetY) {
  if (!from || !from->pixels) return;
  if (to) {
    // A copy between buffers passes the inclusive corners on as a size, right - left + 1, with no
    // clamping in this function.
    BlitCopy(*to, targetX, targetY, right - left + 1, bottom - top + 1, *from, left, top);
    return;
  }
  if (!platform_.window->Exists()) return;
  left = std::clamp(left, 0, kScreenWidth);
  right = std::clamp(right, 0, kScreenWidth);
  top = std::clamp(top, 0, kScreenHeight);
  bottom = std::clamp(bottom, 0, kScreenHeight);
  targetX = std::clamp(targetX, 0, kScreenWidth);
  targetY = std::clamp(targetY, 0, kScreenWidth);
  // Inclusive corners clamped to the size itself would name one column and
  // one row past the picture: stop at its last ones.
  right = std::min(right, from->Width() - 1);
  // Example: right 2000 is clamped to 1280, then cut to 1279 for a 1280-wide screen.
  bottom = std::min(bottom, from->Height() - 1);
  // Nothing is left once clamping has crossed the corners.
  if (right < left || bottom < top) return;
  platform::ScopedLock lock(screenLock);
  // Present takes a half-open rectangle, hence the + 1 on the inclusive corners.
  platform_.window->Present(from->pixels, from->pitch, {left, top, right + 1, bottom + 1}, targetX,
                            targetY);
}

void Presenter::FillVirtualScreen(CBuffer* screen, uint32_t colour) {
  // Only 32-bit screens are filled; the colour is handed to FillColour as it is.
  if (!screen || screen->bitDepth != 32) return;
  FillColour(*screen, 0, 0, screen->Width(), screen->Height(), colour);
}

int Presenter::CreateScaledPresenter(int screenWidth, int screenHeight) {
  // Any earlier scaled presenter is ended first, so a failure below leaves none at all.
  ReleaseScaledPresenter();
  if (screenWidth <= 0 || screenHeight <= 0) return 0;
  // The fit is stored even when BeginScaledPicture then fails.
  fit_ = FitToScreen(screenWidth, screenHeight);
  const platform::Rect shown{fit_.offsetX, fit_.offsetY, fit_.offsetX + fit_.shownWidth,
                             fit_.offsetY + fit_.shownHeight};
  if (!platform_.window->BeginScaledPicture(kScreenWidth, kScreenHeight, shown)) return 0;
  scaledReady_ = true;
  return 1;
}

void Presenter::ReleaseScaledPresenter() {
  // EndScaledPicture is called only after a successful BeginScaledPicture.
  if (scaledReady_) platform_.window->EndScaledPicture();
  scaledReady_ = false;
}

void Presenter::PresentPending(const platform::Rect* region, const CBuffer* pixels) {
  if (displayMode != kModeFullScaled || !scaledReady_) return;
  platform::Rect source, target;
  if (region) {
    // A given region serves as both source and target, and the collected rectangles are left
    // untouched.
    source = target = *region;
  } else if (!pending_.Take(source, target)) {
    return;
  }
  source = Intersect(source, kWholeScreen);
  target = Intersect(target, kWholeScreen);
  // The smaller of the two sizes, so neither the source nor the target is overrun.
  const int width = std::min(source.Width(), target.Width());
  const int height = std::min(source.Height(), target.Height());
  if (width <= 0 || height <= 0) return;
  const CBuffer* from = pixels ? pixels : Display();
  // The buffer must cover the whole virtual screen, because the rectangles are in screen
  // coordinates.
  if (!from || !from->pixels || from->Width() < kScreenWidth || from->Height() < kScreenHeight)
    return;
  platform::ScopedLock lock(screenLock);
  platform_.window->PresentScaled(
      from->pixels, from->pitch,
      {source.left, source.top, source.left + width, source.top + height}, target.left, target.top);
}

void Presenter::Repaint() {
  if (displayMode == kModeFullScaled && scaledReady_) {
    // The whole screen is uploaded, whatever was collected.
    PresentPending(&kWholeScreen);
    return;
  }
  // Otherwise this goes through ShowRegion, which in the scaled mode without a presenter only
  // collects the whole screen.
  ShowRegion(0, 0, 0, 0, kScreenWidth, kScreenHeight);
}

platform::Point Presenter::ClientToVirtual(platform::Point client) const {
  switch (displayMode) {
    case kModeFullScaled:
      // Example: on a 1920 x 1200 monitor the fit is 1920 x 1080 at offset (0, 60), so client
      // (960, 600) maps to (640, 360).
      if (fit_.shownWidth <= 0 || fit_.shownHeight <= 0) return client;
      return {(client.x - fit_.offsetX) * kScreenWidth / fit_.shownWidth,
              (client.y - fit_.offsetY) * kScreenHeight / fit_.shownHeight};
    case kModeFullCentred:
      return {client.x - offsetX, client.y - offsetY};
    default:
      return client;
  }
}

platform::Point Presenter::VirtualToClient(platform::Point screen) const {
  switch (displayMode) {
    case kModeFullScaled:
      // The inverse of the mapping above, with each division rounding towards zero.
      return {fit_.shownWidth * screen.x / kScreenWidth + fit_.offsetX,
              fit_.shownHeight * screen.y / kScreenHeight + fit_.offsetY};
    case kModeFullCentred:
      return {screen.x + offsetX, screen.y + offsetY};
    default:
      return screen;
  }
}

}  // namespace shiori
