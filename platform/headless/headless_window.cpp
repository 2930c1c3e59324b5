#include "platform/headless/headless_window.h"

#include <algorithm>
#include <cstring>

#include "platform/text_encoding.h"

namespace shiori::platform::headless {

int HeadlessWindow::Create(const WindowCreateInfo& info) {
  if (failCreate_ != kCreateOk) return failCreate_;
  exists_ = true;
  style_ = info.style;
  exStyle_ = info.exStyle;
  topmost_ = (info.exStyle & kWsExTopmost) != 0;
  clientWidth_ = info.clientWidth;
  clientHeight_ = info.clientHeight;
  windowRect_ = {0, 0, clientWidth_, clientHeight_};
  titleUtf8_ = SjisToUtf8(info.sjisTitle);
  pixels_.assign(static_cast<size_t>(clientWidth_) * clientHeight_ * 4, 0);
  return kCreateOk;
}

void HeadlessWindow::Destroy() {
  exists_ = false;
  visible_ = false;
  active_ = false;
}

void HeadlessWindow::SetTitle(const std::string& sjisTitle) { titleUtf8_ = SjisToUtf8(sjisTitle); }

void HeadlessWindow::SetPos(int x, int y, int width, int height, bool topmost) {
  windowRect_ = {x, y, x + width, y + height};
  topmost_ = topmost;
}

void HeadlessWindow::Show(int command) {
  if (!exists_) return;
  switch (command) {
    case kSwHide:
      visible_ = false;
      return;
    case kSwMinimize:
      Minimise();
      return;
    case kSwRestore:
    case kSwShowMaximized:
      if (minimised_) Restore();
      break;
    default:
      break;
  }
  if (!visible_) {
    visible_ = true;
    // A window that appears is painted; its background is erased first.
    Enqueue(kWmEraseBkgnd, 0, 0);
    Enqueue(kWmPaint, 0, 0);
  }
}

void HeadlessWindow::SetForeground() {
  if (exists_ && visible_ && !active_) Activate();
}

void HeadlessWindow::SetFocus() {
  if (exists_ && visible_) active_ = true;
}

void HeadlessWindow::Activate() {
  if (!exists_) return;
  active_ = true;
  Enqueue(kWmActivateApp, 1, 0);
  Enqueue(kWmActivate, MakeWParam(kWaActive, minimised_ ? 1 : 0), 0);
}

void HeadlessWindow::Deactivate() {
  if (!exists_ || !active_) return;
  active_ = false;
  Enqueue(kWmActivate, MakeWParam(kWaInactive, minimised_ ? 1 : 0), 0);
  Enqueue(kWmActivateApp, 0, 0);
}

void HeadlessWindow::Minimise() {
  if (!exists_ || minimised_) return;
  minimised_ = true;
  Deactivate();
}

void HeadlessWindow::Restore() {
  if (!exists_ || !minimised_) return;
  minimised_ = false;
  Enqueue(kWmSysCommand, kScRestore, 0);
  Activate();
}

bool HeadlessWindow::PeekMessage(Message& out) {
  if (frameHook_) frameHook_();
  std::lock_guard lock(queueMutex_);
  if (queue_.empty()) return false;
  out = queue_.front();
  queue_.pop_front();
  return true;
}

void HeadlessWindow::Enqueue(uint32_t id, uintptr_t wParam, intptr_t lParam) {
  std::lock_guard lock(queueMutex_);
  queue_.push_back({id, wParam, lParam});
}

void HeadlessWindow::PostMessage(uint32_t id, uintptr_t wParam, intptr_t lParam) {
  Enqueue(id, wParam, lParam);
}

void HeadlessWindow::PostQuit(int) {
  quitPosted_ = true;
  Enqueue(kWmQuit, 0, 0);
}

void HeadlessWindow::Present(const uint8_t* pixels, int pitch, const Rect& source, int targetX,
                             int targetY) {
  if (!exists_ || !pixels) return;
  ++presents_;
  // Clip the copy to the client area.
  int left = source.left, top = source.top;
  int width = source.Width(), height = source.Height();
  if (targetX < 0) { left -= targetX; width += targetX; targetX = 0; }
  if (targetY < 0) { top -= targetY; height += targetY; targetY = 0; }
  width = std::min(width, clientWidth_ - targetX);
  height = std::min(height, clientHeight_ - targetY);
  if (width <= 0 || height <= 0) return;
  for (int y = 0; y < height; ++y) {
    const uint8_t* src = pixels + static_cast<ptrdiff_t>(top + y) * pitch + left * 4;
    uint8_t* dst = &pixels_[(static_cast<size_t>(targetY + y) * clientWidth_ + targetX) * 4];
    std::memcpy(dst, src, static_cast<size_t>(width) * 4);
  }
}

}  // namespace shiori::platform::headless
