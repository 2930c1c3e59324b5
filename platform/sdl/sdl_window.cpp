#include "platform/sdl/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "platform/sdl/sdl_video.h"
#include "platform/text_encoding.h"

namespace shiori::platform::sdl {
namespace {

// An overlapped window (no popup bit) always has a caption, as on Windows;
// a popup has one only when its style asks for it.
bool HasFrame(uint32_t style) {
  return (style & kWsPopup) == 0 || (style & kWsCaption) == kWsCaption;
}

bool IsTopmost(uint32_t exStyle) {
  return (exStyle & kWsExTopmost) != 0;
}

bool IsTextMessage(uint32_t id) {
  return id == kWmTextInput || id == kWmTextEditing;
}

// The keys a text field edits with: held down, they repeat while text input
// is on, so that holding Backspace keeps deleting.
bool RepeatsInText(uint32_t key) {
  return key == kVkBack || key == kVkDelete || key == kVkLeft || key == kVkRight ||
         key == kVkHome || key == kVkEnd;
}

}  // namespace

uint32_t VirtualKeyOf(int32_t key) {
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + static_cast<uint32_t>(key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + static_cast<uint32_t>(key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return 0x70 + static_cast<uint32_t>(key - SDLK_F1);
  switch (key) {
    case SDLK_BACKSPACE:
      return 0x08;
    case SDLK_TAB:
      return 0x09;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return kVkReturn;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return 0x10;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      return 0x11;
    case SDLK_LALT:
    case SDLK_RALT:
      return kVkMenu;
    case SDLK_ESCAPE:
      return kVkEscape;
    case SDLK_SPACE:
      return 0x20;
    case SDLK_PAGEUP:
      return 0x21;
    case SDLK_PAGEDOWN:
      return 0x22;
    case SDLK_END:
      return 0x23;
    case SDLK_HOME:
      return 0x24;
    case SDLK_LEFT:
      return 0x25;
    case SDLK_UP:
      return 0x26;
    case SDLK_RIGHT:
      return 0x27;
    case SDLK_DOWN:
      return 0x28;
    case SDLK_INSERT:
      return 0x2D;
    case SDLK_DELETE:
      return 0x2E;
    default:
      return 0;
  }
}

SdlWindow::~SdlWindow() {
  Destroy();
}

int SdlWindow::Create(const WindowCreateInfo& info) {
  Destroy();
  if (!video_.Acquire()) return kCreateClassFailed;
  style_ = info.style;
  exStyle_ = info.exStyle;
  minimised_ = false;
  strip_ = 0;
  fullScreen_ = FullScreen::kWindowed;

  // Resizable as far as the window manager knows: it offers no maximise for
  // a window of one fixed size, and maximising is how a player with a
  // desktop asks for full screen. The size itself is held (HoldSize).
  uint32_t flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE;
  if (!HasFrame(style_)) flags |= SDL_WINDOW_BORDERLESS;
  if (IsTopmost(exStyle_)) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
  const std::string title = SjisToUtf8(info.sjisTitle);
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             info.clientWidth, info.clientHeight, flags);
  if (!window_) return kCreateWindowFailed;
  heldWidth_ = info.clientWidth;
  heldHeight_ = info.clientHeight;

  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  // ARGB8888 lies in memory as B,G,R,A: the engine's pictures go in unchanged.
  if (renderer_) {
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 info.clientWidth, info.clientHeight);
  }
  if (!texture_) {
    Destroy();
    return kCreateWindowFailed;
  }
  textureWidth_ = info.clientWidth;
  textureHeight_ = info.clientHeight;
  // The engine's alpha byte means nothing; it must not blend with what is below.
  SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);

  void* texels = nullptr;
  int texPitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &texels, &texPitch) == 0) {
    std::memset(texels, 0, static_cast<size_t>(texPitch) * textureHeight_);
    SDL_UnlockTexture(texture_);
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  Redraw();
  return kCreateOk;
}

void SdlWindow::Destroy() {
  EndScaledPicture();
  if (overlay_) SDL_DestroyTexture(overlay_);
  overlay_ = nullptr;
  overlayWidth_ = overlayHeight_ = 0;
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  textureWidth_ = textureHeight_ = 0;
  minimised_ = false;
}

void SdlWindow::SetTitle(const std::string& sjisTitle) {
  if (window_) SDL_SetWindowTitle(window_, SjisToUtf8(sjisTitle).c_str());
}

void SdlWindow::SetStyle(uint32_t style) {
  style_ = style;
  // A full-screen window has no frame anyway; the style's frame comes back
  // when it is a window again.
  if (window_ && fullScreen_ == FullScreen::kWindowed)
    SDL_SetWindowBordered(window_, HasFrame(style) ? SDL_TRUE : SDL_FALSE);
}

void SdlWindow::SetExStyle(uint32_t exStyle) {
  exStyle_ = exStyle;
  if (window_) SDL_SetWindowAlwaysOnTop(window_, IsTopmost(exStyle) ? SDL_TRUE : SDL_FALSE);
}

void SdlWindow::SetPos(int x, int y, int width, int height, bool topmost) {
  if (!window_) return;
  // A full-screen window has the screen's geometry, whatever is asked.
  if (fullScreen_ == FullScreen::kWindowed) {
    // The rectangle is the outer one; SDL places and sizes the window
    // inside its frame, which holds the strip and the client area.
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) {
      top = left = bottom = right = 0;
    }
    const int innerWidth = width - left - right;
    const int innerHeight = height - top - bottom;
    if (innerWidth > 0 && innerHeight > strip_) SizeWindow(innerWidth, innerHeight);
    SDL_SetWindowPosition(window_, x + left, y + top);
    FitTextureToClient();
    SDL_SetWindowAlwaysOnTop(window_, topmost ? SDL_TRUE : SDL_FALSE);
  }
  exStyle_ = topmost ? (exStyle_ | kWsExTopmost) : (exStyle_ & ~kWsExTopmost);
}

void SdlWindow::Show(int command) {
  if (!window_) return;
  switch (command) {
    case kSwHide:
      SDL_HideWindow(window_);
      return;
    case kSwMinimize:
      SDL_ShowWindow(window_);
      SDL_MinimizeWindow(window_);
      return;
    case kSwRestore:
    case kSwShowMaximized:
      // The window has a fixed size; the engine makes full screen itself, so
      // "maximised" only brings it back.
      SDL_ShowWindow(window_);
      if (minimised_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED)) {
        SDL_RestoreWindow(window_);
      }
      return;
    default:
      SDL_ShowWindow(window_);
      return;
  }
}

bool SdlWindow::IsVisible() const {
  return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) != 0;
}

bool SdlWindow::IsMinimised() const {
  return window_ && minimised_;
}

void SdlWindow::SetForeground() {
  if (window_) SDL_RaiseWindow(window_);
}

void SdlWindow::SetFocus() {
  if (window_) SDL_SetWindowInputFocus(window_);
}

bool SdlWindow::IsActive() const {
  return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

Rect SdlWindow::ClientRect() const {
  if (!window_) return {};
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {0, 0, w, std::max(h - strip_, 0)};
}

Rect SdlWindow::FrameExtents() const {
  int top = 0, left = 0, bottom = 0, right = 0;
  if (!window_ || SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) {
    top = left = bottom = right = 0;
  }
  return {left, top + strip_, right, bottom};
}

Rect SdlWindow::WindowRect() const {
  if (!window_) return {};
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(window_, &x, &y);
  SDL_GetWindowSize(window_, &w, &h);
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) {
    top = left = bottom = right = 0;
  }
  return {x - left, y - top, x + w + right, y + h + bottom};
}

bool SdlWindow::PeekMessage(Message& out) {
  {
    std::lock_guard lock(queueMutex_);
    if (!queue_.empty()) {
      out = queue_.front();
      queue_.pop_front();
      return true;
    }
  }
  // Everything SDL has waiting is translated at once, so that repeated
  // paints of one burst fold into one.
  SDL_Event event;
  while (SDL_PollEvent(&event)) Translate(event);
  std::lock_guard lock(queueMutex_);
  if (queue_.empty()) return false;
  out = queue_.front();
  queue_.pop_front();
  return true;
}

void SdlWindow::PostMessage(uint32_t id, uintptr_t wParam, intptr_t lParam) {
  SDL_Event event;
  SDL_zero(event);
  event.type = video_.PostedEventType();
  event.user.code = static_cast<Sint32>(id);
  event.user.data1 = reinterpret_cast<void*>(wParam);
  event.user.data2 = reinterpret_cast<void*>(lParam);
  // SDL's queue keeps posts in order with the system's events; should it be
  // down or full the message still arrives, after what SDL holds.
  if (event.type == static_cast<uint32_t>(-1) || SDL_PushEvent(&event) != 1) {
    Enqueue(id, wParam, lParam);
  }
}

void SdlWindow::PostText(uint32_t id, uintptr_t wParam, std::string utf8) {
  // The text waits here; SDL's queue carries its ticket, so that the message
  // keeps its place among the posted ones.
  uintptr_t ticket = 0;
  {
    std::lock_guard lock(queueMutex_);
    ticket = ++lastTicket_;
    postedTexts_.emplace(ticket, std::move(utf8));
  }
  SDL_Event event;
  SDL_zero(event);
  event.type = video_.PostedEventType();
  event.user.code = static_cast<Sint32>(id);
  event.user.data1 = reinterpret_cast<void*>(wParam);
  event.user.data2 = reinterpret_cast<void*>(ticket);
  if (event.type == static_cast<uint32_t>(-1) || SDL_PushEvent(&event) != 1) {
    std::lock_guard lock(queueMutex_);
    auto it = postedTexts_.find(ticket);
    queue_.push_back({id, wParam, 0, std::move(it->second)});
    postedTexts_.erase(it);
  }
}

void SdlWindow::PostQuit(int) {
  PostMessage(kWmQuit, 0, 0);
}

void SdlWindow::Present(const uint8_t* pixels, int pitch, const Rect& source, int targetX,
                        int targetY) {
  if (!texture_ || !pixels) return;
  const ClippedCopy copy = ClipCopy(source, targetX, targetY, textureWidth_, textureHeight_);
  const int left = copy.source.left, top = copy.source.top;
  const int width = copy.source.Width(), height = copy.source.Height();
  targetX = copy.targetX;
  targetY = copy.targetY;
  if (width > 0 && height > 0) {
    const SDL_Rect target{targetX, targetY, width, height};
    void* texels = nullptr;
    int texPitch = 0;
    if (SDL_LockTexture(texture_, &target, &texels, &texPitch) == 0) {
      for (int y = 0; y < height; ++y) {
        const uint8_t* src = pixels + static_cast<ptrdiff_t>(top + y) * pitch + left * 4;
        std::memcpy(static_cast<uint8_t*>(texels) + static_cast<ptrdiff_t>(y) * texPitch, src,
                    static_cast<size_t>(width) * 4);
      }
      SDL_UnlockTexture(texture_);
    }
  }
  Redraw();
}

void SdlWindow::Redraw() {
  if (!renderer_ || !texture_) return;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (picture_) {
    const SDL_Rect shown{shown_.left, shown_.top + strip_, shown_.Width(), shown_.Height()};
    SDL_RenderCopy(renderer_, picture_, nullptr, &shown);
  } else {
    const SDL_Rect client{0, strip_, textureWidth_, textureHeight_};
    SDL_RenderCopy(renderer_, texture_, nullptr, &client);
  }
  if (overlay_) {
    const SDL_Rect area{0, 0, overlayWidth_, overlayHeight_};
    SDL_RenderCopy(renderer_, overlay_, nullptr, &area);
  }
  SDL_RenderPresent(renderer_);
}

namespace {

// A streaming texture in the engine's byte order, cleared to black.
SDL_Texture* CreateBlackTexture(SDL_Renderer* renderer, int width, int height) {
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STREAMING, width, height);
  if (!texture) return nullptr;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  void* texels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture, nullptr, &texels, &pitch) == 0) {
    std::memset(texels, 0, static_cast<size_t>(pitch) * height);
    SDL_UnlockTexture(texture);
  }
  return texture;
}

}  // namespace

void SdlWindow::FitTextureToClient() {
  if (!renderer_) return;
  int width = 0, height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  height -= strip_;
  if (width <= 0 || height <= 0 || (width == textureWidth_ && height == textureHeight_)) return;
  SDL_Texture* texture = CreateBlackTexture(renderer_, width, height);
  if (!texture) return;  // keep the old one, stretched, rather than none
  SDL_DestroyTexture(texture_);
  texture_ = texture;
  textureWidth_ = width;
  textureHeight_ = height;
}

void SdlWindow::SizeWindow(int width, int height) {
  heldWidth_ = width;
  heldHeight_ = height;
  SDL_SetWindowSize(window_, width, height);
}

void SdlWindow::HoldSize() {
  if (!window_ || fullScreen_ != FullScreen::kWindowed || heldWidth_ <= 0) return;
  // A maximised window is on its way to full screen (see MAXIMIZED).
  if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return;
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  if (w != heldWidth_ || h != heldHeight_) SDL_SetWindowSize(window_, heldWidth_, heldHeight_);
}

bool SdlWindow::BeginScaledPicture(int pictureWidth, int pictureHeight, const Rect& shown) {
  if (!renderer_ || pictureWidth <= 0 || pictureHeight <= 0 || shown.Empty()) return false;
  EndScaledPicture();
  picture_ = CreateBlackTexture(renderer_, pictureWidth, pictureHeight);
  if (!picture_) return false;
  // Bilinear filtering when the picture is drawn at another size.
  SDL_SetTextureScaleMode(picture_, SDL_ScaleModeLinear);
  pictureWidth_ = pictureWidth;
  pictureHeight_ = pictureHeight;
  shown_ = shown;
  return true;
}

void SdlWindow::PresentScaled(const uint8_t* pixels, int pitch, const Rect& source, int targetX,
                              int targetY) {
  if (!picture_ || !pixels) return;
  // Only the changed rectangle goes up; the whole picture is drawn.
  const int width = std::min(source.Width(), pictureWidth_ - targetX);
  const int height = std::min(source.Height(), pictureHeight_ - targetY);
  if (width > 0 && height > 0 && targetX >= 0 && targetY >= 0) {
    const SDL_Rect target{targetX, targetY, width, height};
    const uint8_t* first = pixels + static_cast<ptrdiff_t>(source.top) * pitch + source.left * 4;
    SDL_UpdateTexture(picture_, &target, first, pitch);
  }
  Redraw();
}

void SdlWindow::EndScaledPicture() {
  if (picture_) SDL_DestroyTexture(picture_);
  picture_ = nullptr;
  pictureWidth_ = pictureHeight_ = 0;
}

void SdlWindow::SetMenuStrip(int height) {
  height = std::max(height, 0);
  if (!window_ || height == strip_) {
    strip_ = height;
    return;
  }
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  const int client = h - strip_;
  strip_ = height;
  if (fullScreen_ == FullScreen::kWindowed) SizeWindow(w, client + strip_);
  FitTextureToClient();
  Redraw();
}

void SdlWindow::SetOverlay(const uint8_t* pixels, int pitch, int width, int height) {
  if (!renderer_) return;
  if (!pixels || width <= 0 || height <= 0) {
    if (overlay_) SDL_DestroyTexture(overlay_);
    overlay_ = nullptr;
    overlayWidth_ = overlayHeight_ = 0;
    Redraw();
    return;
  }
  if (!overlay_ || width != overlayWidth_ || height != overlayHeight_) {
    if (overlay_) SDL_DestroyTexture(overlay_);
    overlay_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 width, height);
    overlayWidth_ = overlay_ ? width : 0;
    overlayHeight_ = overlay_ ? height : 0;
    if (!overlay_) return;
    // Here the alpha byte is the opacity.
    SDL_SetTextureBlendMode(overlay_, SDL_BLENDMODE_BLEND);
  }
  SDL_UpdateTexture(overlay_, nullptr, pixels, pitch);
  Redraw();
}

void SdlWindow::FillBlack(const Rect& area) {
  if (!texture_) return;
  const int left = std::max(area.left, 0), right = std::min(area.right, textureWidth_);
  const int top = std::max(area.top, 0), bottom = std::min(area.bottom, textureHeight_);
  if (left >= right || top >= bottom) return;
  const SDL_Rect target{left, top, right - left, bottom - top};
  void* texels = nullptr;
  int texPitch = 0;
  if (SDL_LockTexture(texture_, &target, &texels, &texPitch) != 0) return;
  for (int y = 0; y < target.h; ++y)
    std::memset(static_cast<uint8_t*>(texels) + static_cast<ptrdiff_t>(y) * texPitch, 0,
                static_cast<size_t>(target.w) * 4);
  SDL_UnlockTexture(texture_);
}

bool SdlWindow::SetFullScreen(FullScreen kind, const DisplayMode& mode) {
  if (!window_) return false;
  uint32_t flags = 0;
  if (kind == FullScreen::kDesktop) flags = SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (kind == FullScreen::kChangedMode) {
    SDL_DisplayMode wanted{};
    wanted.w = mode.width;
    wanted.h = mode.height;
    wanted.refresh_rate = mode.refreshRate;
    SDL_DisplayMode closest{};
    const int display = std::max(SDL_GetWindowDisplayIndex(window_), 0);
    if (!SDL_GetClosestDisplayMode(display, &wanted, &closest) ||
        SDL_SetWindowDisplayMode(window_, &closest) != 0)
      return false;
    flags = SDL_WINDOW_FULLSCREEN;
  }
  if (kind != FullScreen::kWindowed && fullScreen_ == FullScreen::kWindowed) {
    // The window is first made to cover the screen itself, as a frameless
    // window on top: the window manager's full-screen state does the rest,
    // and where no window manager runs this is all there is.
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &bounds) == 0) {
      if (kind == FullScreen::kChangedMode) {
        bounds.w = mode.width;
        bounds.h = mode.height;
      }
      SDL_SetWindowBordered(window_, SDL_FALSE);
      SDL_SetWindowAlwaysOnTop(window_, SDL_TRUE);
      SDL_SetWindowPosition(window_, bounds.x, bounds.y);
      SDL_SetWindowSize(window_, bounds.w, bounds.h);
    }
  }
  // Leaving SDL_WINDOW_FULLSCREEN gives the desktop its resolution back.
  if (SDL_SetWindowFullscreen(window_, flags) != 0) return false;
  fullScreen_ = kind;
  if (kind == FullScreen::kWindowed)
    SDL_SetWindowBordered(window_, HasFrame(style_) ? SDL_TRUE : SDL_FALSE);
  FitTextureToClient();
  return true;
}

void SdlWindow::Enqueue(uint32_t id, uintptr_t wParam, intptr_t lParam, std::string text) {
  std::lock_guard lock(queueMutex_);
  queue_.push_back({id, wParam, lParam, std::move(text)});
}

void SdlWindow::QueuePaint() {
  std::lock_guard lock(queueMutex_);
  for (const Message& m : queue_) {
    if (m.id == kWmPaint) return;
  }
  queue_.push_back({kWmEraseBkgnd, 0, 0});
  queue_.push_back({kWmPaint, 0, 0});
}

void SdlWindow::Translate(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      Enqueue(kWmClose, 0, 0);
      return;
    case SDL_WINDOWEVENT:
      if (window_ && event.window.windowID == SDL_GetWindowID(window_)) {
        TranslateWindowEvent(event);
      }
      return;
    case SDL_KEYDOWN: {
      // Key presses as the classic window reports them: with Alt held they
      // are system keys (Alt+Enter). Auto-repeats are not passed on, except
      // those of a text field's editing keys while text input is on, marked
      // as a classic window marks a repeat.
      const uint32_t key = VirtualKeyOf(event.key.keysym.sym);
      if (key == 0 || key == kVkMenu) return;
      intptr_t lParam = 0;
      if (event.key.repeat) {
        if (!textInput_ || !RepeatsInText(key)) return;
        lParam = kKeyRepeatBit;
      }
      Enqueue((event.key.keysym.mod & KMOD_ALT) ? kWmSysKeyDown : kWmKeyDown, key, lParam);
      return;
    }
    case SDL_TEXTINPUT:
      Enqueue(kWmTextInput, 0, 0, event.text.text);
      return;
    case SDL_TEXTEDITING:
      Enqueue(kWmTextEditing, static_cast<uintptr_t>(std::max(event.edit.start, 0)), 0,
              event.edit.text);
      return;
    case SDL_TEXTEDITING_EXT:
      // A composition too long for SDL_TEXTEDITING: the text is ours to free.
      Enqueue(kWmTextEditing, static_cast<uintptr_t>(std::max(event.editExt.start, 0)), 0,
              event.editExt.text ? event.editExt.text : "");
      SDL_free(event.editExt.text);
      return;
    case SDL_KEYUP: {
      const uint32_t key = VirtualKeyOf(event.key.keysym.sym);
      if (key == kVkMenu) {
        Enqueue(kWmSysKeyUp, key, 0);
      } else if (key != 0) {
        Enqueue(kWmKeyUp, key, 0);
      }
      return;
    }
    case SDL_MOUSEWHEEL: {
      int notches = event.wheel.y;
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      if (notches == 0) return;
      const int delta = std::clamp(notches * kWheelDelta, -32768, 32767);
      Enqueue(kWmMouseWheel, MakeWParam(0, static_cast<uint16_t>(static_cast<int16_t>(delta))), 0);
      return;
    }
    default:
      if (event.type == video_.PostedEventType()) {
        const auto id = static_cast<uint32_t>(event.user.code);
        const auto wParam = reinterpret_cast<uintptr_t>(event.user.data1);
        if (IsTextMessage(id)) {
          // Posted by PostText: data2 is the text's ticket.
          std::lock_guard lock(queueMutex_);
          std::string text;
          if (auto it = postedTexts_.find(reinterpret_cast<uintptr_t>(event.user.data2));
              it != postedTexts_.end()) {
            text = std::move(it->second);
            postedTexts_.erase(it);
          }
          queue_.push_back({id, wParam, 0, std::move(text)});
        } else {
          Enqueue(id, wParam, reinterpret_cast<intptr_t>(event.user.data2));
        }
      }
      return;
  }
}

void SdlWindow::TranslateWindowEvent(const SDL_Event& event) {
  switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
      Enqueue(kWmClose, 0, 0);
      return;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      Enqueue(kWmActivateApp, 1, 0);
      Enqueue(kWmActivate, MakeWParam(kWaActive, minimised_ ? 1 : 0), 0);
      return;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      Enqueue(kWmActivate, MakeWParam(kWaInactive, minimised_ ? 1 : 0), 0);
      Enqueue(kWmActivateApp, 0, 0);
      return;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      // A size the window system chose (full screen, a window manager): the
      // 1:1 picture follows it, black until painted. In window mode the
      // window goes back to its own size.
      HoldSize();
      FitTextureToClient();
      QueuePaint();
      return;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
      // The window system keeps no copy of the picture: show the last one
      // again right away, then let the engine paint.
      Redraw();
      QueuePaint();
      return;
    case SDL_WINDOWEVENT_MINIMIZED:
      if (minimised_) return;
      minimised_ = true;
      Enqueue(kWmSysCommand, kScMinimize, 0);
      return;
    case SDL_WINDOWEVENT_RESTORED:
      if (!minimised_) return;
      minimised_ = false;
      Enqueue(kWmSysCommand, kScRestore, 0);
      return;
    case SDL_WINDOWEVENT_MAXIMIZED:
      // The engine decides what maximising means (full screen or not); the
      // window itself keeps its size.
      minimised_ = false;
      Enqueue(kWmSysCommand, kScMaximize, 0);
      SDL_RestoreWindow(window_);
      return;
    default:
      return;
  }
}

void SdlWindow::EnableTextInput(bool enable) {
  // SDL starts with text input on; without a text field it only costs the
  // player an input-method window popping up over the game.
  textInput_ = enable;
  if (enable) {
    // A composition of more than a few characters comes whole, not cut at
    // SDL_TEXTEDITING's 32 bytes.
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
}

void SdlWindow::SetTextInputRect(const Rect& client) {
  // SDL places the candidate list in window coordinates, where the client
  // area starts below the menu strip.
  SDL_Rect rect{client.left, client.top + strip_, client.Width(), client.Height()};
  SDL_SetTextInputRect(&rect);
}

}  // namespace shiori::platform::sdl
