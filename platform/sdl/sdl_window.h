// The one top-level window on SDL2: a hidden-at-first SDL window with a
// renderer and one streaming texture of the client size that keeps the last
// presented picture. SDL's events become the engine's classic window
// messages here, one message per PeekMessage.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>

#include "platform/window.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace shiori::platform::sdl {

class SdlVideo;

// The classic virtual-key code of an SDL key, or 0 when it has none here.
uint32_t VirtualKeyOf(int32_t sdlKeycode);

class SdlWindow : public IWindow {
 public:
  explicit SdlWindow(SdlVideo& video) : video_(video) {}
  ~SdlWindow() override;

  int Create(const WindowCreateInfo& info) override;
  void Destroy() override;
  bool Exists() const override { return window_ != nullptr; }
  void SetTitle(const std::string& sjisTitle) override;
  void SetStyle(uint32_t style) override;
  void SetExStyle(uint32_t exStyle) override;
  uint32_t Style() const override { return style_; }
  void SetPos(int x, int y, int width, int height, bool topmost) override;
  void Show(int command) override;
  bool IsVisible() const override;
  bool IsMinimised() const override;
  void SetForeground() override;
  void SetFocus() override;
  bool IsActive() const override;
  Rect ClientRect() const override;
  Rect WindowRect() const override;
  bool PeekMessage(Message& out) override;
  void PostMessage(uint32_t id, uintptr_t wParam, intptr_t lParam) override;
  void PostText(uint32_t id, uintptr_t wParam, std::string utf8) override;
  void PostQuit(int exitCode) override;
  void EnableTextInput(bool enable) override;
  void SetTextInputRect(const Rect& client) override;
  void Present(const uint8_t* pixels, int pitch, const Rect& source, int targetX,
               int targetY) override;
  bool BeginScaledPicture(int pictureWidth, int pictureHeight, const Rect& shown) override;
  void PresentScaled(const uint8_t* pixels, int pitch, const Rect& source, int targetX,
                     int targetY) override;
  void EndScaledPicture() override;
  void SetMenuStrip(int height) override;
  int MenuStrip() const override { return strip_; }
  Rect FrameExtents() const override;
  void SetOverlay(const uint8_t* pixels, int pitch, int width, int height) override;
  void FillBlack(const Rect& area) override;
  bool SetFullScreen(FullScreen kind, const DisplayMode& mode) override;

  // For the other SDL services and tests; null while there is no window.
  SDL_Window* Handle() const { return window_; }
  SDL_Renderer* Renderer() const { return renderer_; }

 private:
  void Enqueue(uint32_t id, uintptr_t wParam, intptr_t lParam, std::string text = {});
  void Translate(const SDL_Event& event);
  void TranslateWindowEvent(const SDL_Event& event);
  void QueuePaint();
  // Shows the last picture on the window: the client-sized texture 1:1, or
  // the scaled picture in its rectangle with black around it.
  void Redraw();
  // Makes the 1:1 texture match the client size (black) after a resize.
  void FitTextureToClient();
  // SDL_SetWindowSize for a size the engine chose, which the window keeps.
  void SizeWindow(int width, int height);
  // A window-mode size the engine did not choose (a drag on the frame) goes
  // back to the one it did.
  void HoldSize();

  SdlVideo& video_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0;
  int textureHeight_ = 0;
  // The scaled picture (full-screen mode 1), null outside it.
  SDL_Texture* picture_ = nullptr;
  int pictureWidth_ = 0;
  int pictureHeight_ = 0;
  Rect shown_;
  // The menu bar's strip above the client area, and the picture over all.
  int strip_ = 0;
  SDL_Texture* overlay_ = nullptr;
  int overlayWidth_ = 0;
  int overlayHeight_ = 0;
  // The window-mode size the engine chose (client area with the strip).
  int heldWidth_ = 0;
  int heldHeight_ = 0;
  FullScreen fullScreen_ = FullScreen::kWindowed;
  uint32_t style_ = 0;
  uint32_t exStyle_ = 0;
  bool minimised_ = false;
  // Set by EnableTextInput: editing keys held down then repeat.
  bool textInput_ = false;
  // Messages translated but not yet taken; also holds posts SDL could not queue.
  std::mutex queueMutex_;
  std::deque<Message> queue_;
  // The texts of PostText while their events wait in SDL's queue, by the
  // ticket the event carries as its lParam (under queueMutex_).
  std::map<uintptr_t, std::string> postedTexts_;
  uintptr_t lastTicket_ = 0;
};

}  // namespace shiori::platform::sdl
