/*
 * Emulates a window in memory. Create sizes a B,G,R,A client buffer, Present copies clipped
 * rectangles into it, and the scaled path keeps a separate picture that DrawScaledPicture
 * stretches into the client pixels after each upload. Show, Activate, Deactivate, Minimise and
 * Restore queue the messages a window system would send, and PeekMessage hands them out in order
 * after running the frame hook. The menu strip and the overlay appear only in WindowPicture, which
 * composes the whole window. Only the message queue is guarded by a mutex.
 */
#include "platform/headless/headless_window.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/text_encoding.h"

namespace shiori::platform::headless {

int HeadlessWindow::Create(const WindowCreateInfo& info) {
  // An injected failure returns before any state changes, so the window keeps its earlier
  // existence and buffers.
  if (failCreate_ != kCreateOk) return failCreate_;
  exists_ = true;
  style_ = info.style;
  exStyle_ = info.exStyle;
  topmost_ = (info.exStyle & kWsExTopmost) != 0;
  clientWidth_ = info.clientWidth;
  clientHeight_ = info.clientHeight;
  // Create resets the strip, the overlay and full screen, so a re-created window starts plain and
  // windowed; with no frame, the window rectangle equals the client rectangle.
  strip_ = 0;
  overlay_.clear();
  fullScreen_ = FullScreen::kWindowed;
  windowRect_ = {0, 0, clientWidth_, clientHeight_};
  titleUtf8_ = SjisToUtf8(info.sjisTitle);
  // Four bytes per pixel, all zero: a 640x480 window holds 1,228,800 bytes of black.
  pixels_.assign(static_cast<size_t>(clientWidth_) * clientHeight_ * 4, 0);
  return kCreateOk;
}

void HeadlessWindow::Destroy() {
  exists_ = false;
  visible_ = false;
  active_ = false;
}

void HeadlessWindow::SetTitle(const std::string& sjisTitle) {
  titleUtf8_ = SjisToUtf8(sjisTitle);
}

void HeadlessWindow::SetPos(int x, int y, int width, int height, bool topmost) {
  windowRect_ = {x, y, x + width, y + height};
  topmost_ = topmost;
  // The strip is part of the requested height: SetPos(0, 0, 640, 500, ...) with a 20-row strip
  // gives a 480-row client area. The buffer is reallocated only for an existing window whose size
  // really changes, and non-positive sizes leave it alone.
  height -= strip_;
  // No frame here: the client area is the window. A new size starts black,
  // as a real window's new area does until it is painted.
  if (exists_ && width > 0 && height > 0 && (width != clientWidth_ || height != clientHeight_)) {
    clientWidth_ = width;
    clientHeight_ = height;
    pixels_.assign(static_cast<size_t>(clientWidth_) * clientHeight_ * 4, 0);
  }
}

void HeadlessWindow::Show(int command) {
  if (!exists_) return;
  // Hide and minimise return without painting. Restore and show-maximised first undo a minimise,
  // and every other command just shows the window.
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
  // Paint messages are queued only when the window goes from hidden to visible, so repeated Show
  // calls add nothing.
  if (!visible_) {
    visible_ = true;
    // A window that appears is painted; its background is erased first.
    Enqueue(kWmEraseBkgnd, 0, 0);
    Enqueue(kWmPaint, 0, 0);
  }
}

void HeadlessWindow::SetForeground() {
  // Activation happens only when the window isn't active yet, so repeated calls queue no duplicate
  // activation messages.
  if (exists_ && visible_ && !active_) Activate();
}

void HeadlessWindow::SetFocus() {
  // Unlike Activate, this marks the window active without queuing any message.
  if (exists_ && visible_) active_ = true;
}

void HeadlessWindow::Activate() {
  if (!exists_) return;
  active_ = true;
  // App activation is queued before window activation, and Deactivate uses the reverse order. The
  // second part of wParam tells whether the window is minimised.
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
  // Deactivate queues messages only if the window was active.
  Deactivate();
}

void HeadlessWindow::Restore() {
  if (!exists_ || !minimised_) return;
  minimised_ = false;
  // The restore command is queued ahead of the activation messages.
  Enqueue(kWmSysCommand, kScRestore, 0);
  Activate();
}

bool HeadlessWindow::PeekMessage(Message& out) {
  // The hook runs before the lock is taken, so messages it posts can be returned by this same
  // call.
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

void HeadlessWindow::PostText(uint32_t id, uintptr_t wParam, std::string utf8) {
  std::lock_guard lock(queueMutex_);
  // Text messages carry their UTF-8 payload next to the ids, with lParam zero.
  queue_.push_back({id, wParam, 0, std::move(utf8)});
}

void HeadlessWindow::PostQuit(int) {
  // The exit code is dropped. The flag lets tests see that a quit was asked for even after the
  // message has been consumed.
  quitPosted_ = true;
  Enqueue(kWmQuit, 0, 0);
}

namespace {

// Copies `source` of a picture to (targetX, targetY) of an image of
// width x height pixels, clipped to the image.
void CopyClipped(const uint8_t* pixels, int pitch, const Rect& source, int targetX, int targetY,
                 std::vector<uint8_t>& image, int imageWidth, int imageHeight) {
  // ClipCopy gives the part of the source that lands inside the image and where it lands; an empty
  // result copies nothing.
  const ClippedCopy copy = ClipCopy(source, targetX, targetY, imageWidth, imageHeight);
  const int width = copy.source.Width(), height = copy.source.Height();
  if (width <= 0 || height <= 0) return;
  for (int y = 0; y < height; ++y) {
    // Source rows are pitch bytes apart, while destination rows are imageWidth * 4 bytes apart.
    const uint8_t* src =
        pixels + static_cast<ptrdiff_t>(copy.source.top + y) * pitch + copy.source.left * 4;
    uint8_t* dst = &image[(static_cast<size_t>(copy.targetY + y) * imageWidth + copy.targetX) * 4];
    std::memcpy(dst, src, static_cast<size_t>(width) * 4);
  }
}

}  // namespace

void HeadlessWindow::Present(const uint8_t* pixels, int pitch, const Rect& source, int targetX,
                             int targetY) {
  // Presents to a destroyed window, or with no pixels, are neither counted nor copied.
  if (!exists_ || !pixels) return;
  ++presents_;
  CopyClipped(pixels, pitch, source, targetX, targetY, pixels_, clientWidth_, clientHeight_);
}

bool HeadlessWindow::BeginScaledPicture(int pictureWidth, int pictureHeight, const Rect& shown) {
  // When this refuses, any earlier scaled state stays as it was.
  if (!exists_ || failScaled_ || pictureWidth <= 0 || pictureHeight <= 0 || shown.Empty())
    return false;
  scaled_ = true;
  pictureWidth_ = pictureWidth;
  pictureHeight_ = pictureHeight;
  shown_ = shown;
  // Each scaled session starts with a black picture and an upload count of zero.
  picture_.assign(static_cast<size_t>(pictureWidth) * pictureHeight * 4, 0);
  uploads_ = 0;
  lastUpload_ = {};
  return true;
}

void HeadlessWindow::PresentScaled(const uint8_t* pixels, int pitch, const Rect& source,
                                   int targetX, int targetY) {
  if (!exists_ || !scaled_ || !pixels) return;
  ++presents_;
  ++uploads_;
  // The rectangle is recorded unclipped, in picture coordinates, even if part of it falls outside
  // the picture.
  lastUpload_ = {targetX, targetY, targetX + source.Width(), targetY + source.Height()};
  CopyClipped(pixels, pitch, source, targetX, targetY, picture_, pictureWidth_, pictureHeight_);
  // Every upload redraws the whole client area from the kept picture, so parts never uploaded show
  // black.
  DrawScaledPicture();
}

void HeadlessWindow::EndScaledPicture() {
  scaled_ = false;
  // With scaled_ cleared, later PresentScaled calls do nothing, and the client pixels keep the
  // last frame drawn.
  picture_.clear();
}

void HeadlessWindow::DrawScaledPicture() {
  // Bilinear, sampling at pixel centres as a GPU's linear filter does, with
  // the edges clamped.
  std::fill(pixels_.begin(), pixels_.end(), 0);
  // This is the number of picture pixels per client pixel: a 320-wide picture shown 640 wide gives
  // 0.5.
  const float scaleX = static_cast<float>(pictureWidth_) / static_cast<float>(shown_.Width());
  const float scaleY = static_cast<float>(pictureHeight_) / static_cast<float>(shown_.Height());
  // Only the rows and columns of shown_ that lie inside the client area are drawn.
  for (int y = std::max(shown_.top, 0); y < std::min(shown_.bottom, clientHeight_); ++y) {
    // Client row y maps to (y - top + 0.5) * scale - 0.5, clamped. At scale 0.5, row 0 gives
    // -0.25, which becomes 0, and row 3 gives 1.25, a blend of rows 1 and 2 with weight 0.25.
    const float v = std::clamp((static_cast<float>(y - shown_.top) + 0.5f) * scaleY - 0.5f, 0.0f,
                               static_cast<float>(pictureHeight_ - 1));
    // y1 is clamped so that the last row blends with itself instead of reading past the picture;
    // x1 is clamped the same way.
    const int y0 = static_cast<int>(v), y1 = std::min(y0 + 1, pictureHeight_ - 1);
    const float fy = v - static_cast<float>(y0);
    for (int x = std::max(shown_.left, 0); x < std::min(shown_.right, clientWidth_); ++x) {
      const float u = std::clamp((static_cast<float>(x - shown_.left) + 0.5f) * scaleX - 0.5f, 0.0f,
                                 static_cast<float>(pictureWidth_ - 1));
      const int x0 = static_cast<int>(u), x1 = std::min(x0 + 1, pictureWidth_ - 1);
      const float fx = u - static_cast<float>(x0);
      auto at = [this](int px, int py, int c) {
        return static_cast<float>(picture_[(static_cast<size_t>(py) * pictureWidth_ + px) * 4 + c]);
      };
      uint8_t* out = &pixels_[(static_cast<size_t>(y) * clientWidth_ + x) * 4];
      for (int c = 0; c < 4; ++c) {
        const float top = at(x0, y0, c) + (at(x1, y0, c) - at(x0, y0, c)) * fx;
        const float bottom = at(x0, y1, c) + (at(x1, y1, c) - at(x0, y1, c)) * fx;
        // Adding 0.5 before truncation rounds to the nearest value.
        out[c] = static_cast<uint8_t>(top + (bottom - top) * fy + 0.5f);
      }
    }
  }
}

void HeadlessWindow::SetMenuStrip(int height) {
  // A negative height counts as no strip.
  height = std::max(height, 0);
  // The strip is added to the window; the client area keeps its size.
  windowRect_.bottom += height - strip_;
  strip_ = height;
}

void HeadlessWindow::SetOverlay(const uint8_t* pixels, int pitch, int width, int height) {
  // A null picture or a non-positive size removes the overlay.
  if (!pixels || width <= 0 || height <= 0) {
    overlay_.clear();
    overlayWidth_ = overlayHeight_ = 0;
    return;
  }
  overlayWidth_ = width;
  overlayHeight_ = height;
  // The overlay is repacked without row padding, width * 4 bytes per row, whatever the pitch.
  overlay_.resize(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    std::memcpy(&overlay_[static_cast<size_t>(y) * width * 4],
                pixels + static_cast<ptrdiff_t>(y) * pitch, static_cast<size_t>(width) * 4);
}

void HeadlessWindow::FillBlack(const Rect& area) {
  // The area is clipped to the client area; an area wholly outside it writes nothing.
  const int left = std::max(area.left, 0), right = std::min(area.right, clientWidth_);
  const int top = std::max(area.top, 0), bottom = std::min(area.bottom, clientHeight_);
  for (int y = top; y < bottom && left < right; ++y)
    std::memset(&pixels_[(static_cast<size_t>(y) * clientWidth_ + left) * 4], 0,
                static_cast<size_t>(right - left) * 4);
}

bool HeadlessWindow::SetFullScreen(FullScreen kind, const DisplayMode& mode) {
  // Going back to windowed is always allowed for an existing window, even while full screen is
  // refused.
  if (!exists_ || (kind != FullScreen::kWindowed && refuseFullScreen_)) return false;
  fullScreen_ = kind;
  // A mode is kept only for a changed display mode; other kinds store a default-constructed one.
  fullScreenMode_ = kind == FullScreen::kChangedMode ? mode : DisplayMode{};
  return true;
}

std::vector<uint8_t> HeadlessWindow::WindowPicture() const {
  const int width = clientWidth_, height = strip_ + clientHeight_;
  std::vector<uint8_t> out(static_cast<size_t>(width) * height * 4, 0);
  if (!pixels_.empty())
    std::memcpy(&out[static_cast<size_t>(strip_) * width * 4], pixels_.data(), pixels_.size());
  // The overlay is drawn from the top-left corner of the whole window, so it covers the strip
  // first and is clipped to the window.
  for (int y = 0; y < std::min(height, overlayHeight_); ++y) {
    for (int x = 0; x < std::min(width, overlayWidth_); ++x) {
      const uint8_t* o = &overlay_[(static_cast<size_t>(y) * overlayWidth_ + x) * 4];
      uint8_t* d = &out[(static_cast<size_t>(y) * width + x) * 4];
      // The overlay's alpha is its opacity, as a window system blends it.
      for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>((o[c] * o[3] + d[c] * (255 - o[3]) + 127) / 255);
      // Each pixel the overlay covers comes out opaque.
      d[3] = 255;
    }
  }
  return out;
}

}  // namespace shiori::platform::headless
