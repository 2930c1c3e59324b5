// A window without a screen: a message queue, the state a real window has,
// and a copy of every presented pixel so tests can look at the picture.
#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/window.h"

namespace shiori::platform::headless {

class HeadlessWindow : public IWindow {
 public:
  HeadlessWindow() = default;

  int Create(const WindowCreateInfo& info) override;
  void Destroy() override;
  bool Exists() const override { return exists_; }
  void SetTitle(const std::string& sjisTitle) override;
  void SetStyle(uint32_t style) override { style_ = style; }
  void SetExStyle(uint32_t exStyle) override { exStyle_ = exStyle; }
  uint32_t Style() const override { return style_; }
  void SetPos(int x, int y, int width, int height, bool topmost) override;
  void Show(int command) override;
  bool IsVisible() const override { return visible_; }
  bool IsMinimised() const override { return minimised_; }
  void SetForeground() override;
  void SetFocus() override;
  bool IsActive() const override { return exists_ && active_; }
  Rect ClientRect() const override { return {0, 0, clientWidth_, clientHeight_}; }
  Rect WindowRect() const override { return windowRect_; }
  bool PeekMessage(Message& out) override;
  void PostMessage(uint32_t id, uintptr_t wParam, intptr_t lParam) override;
  void PostText(uint32_t id, uintptr_t wParam, std::string utf8) override;
  void PostQuit(int exitCode) override;
  void EnableTextInput(bool enable) override { textInput_ = enable; }
  void SetTextInputRect(const Rect& client) override { textInputRect_ = client; }
  void Present(const uint8_t* pixels, int pitch, const Rect& source, int targetX,
               int targetY) override;
  bool BeginScaledPicture(int pictureWidth, int pictureHeight, const Rect& shown) override;
  void PresentScaled(const uint8_t* pixels, int pitch, const Rect& source, int targetX,
                     int targetY) override;
  void EndScaledPicture() override;
  void SetMenuStrip(int height) override;
  int MenuStrip() const override { return strip_; }
  void SetOverlay(const uint8_t* pixels, int pitch, int width, int height) override;
  void FillBlack(const Rect& area) override;
  bool SetFullScreen(FullScreen kind, const DisplayMode& mode) override;

  // Test controls.
  void FailCreateWith(int result) { failCreate_ = result; }
  void FailScaledPicture(bool fail) { failScaled_ = fail; }
  // Called at the start of every PeekMessage: one pass of the engine's pump.
  void SetFrameHook(std::function<void()> hook) { frameHook_ = std::move(hook); }
  // Queues what the window system would send for a user action.
  void Activate();
  void Deactivate();
  void Minimise();
  void Restore();

  // Observations.
  const std::string& TitleUtf8() const { return titleUtf8_; }
  bool QuitPosted() const { return quitPosted_; }
  int PresentCount() const { return presents_; }
  int ClientWidth() const { return clientWidth_; }
  int ClientHeight() const { return clientHeight_; }
  // The client area as presented so far: B,G,R,A rows of ClientWidth() pixels.
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  // The scaled picture: whether it is on, where it is shown, the kept picture
  // (B,G,R,A rows of its width), and the uploads so far with the last one's
  // rectangle in picture coordinates.
  bool Scaled() const { return scaled_; }
  Rect ScaledShown() const { return shown_; }
  const std::vector<uint8_t>& ScaledPicture() const { return picture_; }
  int ScaledUploads() const { return uploads_; }
  Rect LastUpload() const { return lastUpload_; }
  bool Topmost() const { return topmost_; }
  FullScreen FullScreenKind() const { return fullScreen_; }
  DisplayMode FullScreenMode() const { return fullScreenMode_; }
  // Refuses full screen from now on, as a window system may.
  void RefuseFullScreen(bool refuse) { refuseFullScreen_ = refuse; }
  // What the window shows as a whole: the strip (black where the overlay
  // leaves it) above the client area, with the overlay on top; B,G,R,A rows
  // of ClientWidth() pixels, MenuStrip() + ClientHeight() rows.
  std::vector<uint8_t> WindowPicture() const;
  bool HasOverlay() const { return !overlay_.empty(); }
  uint32_t ExStyle() const { return exStyle_; }
  // What the engine asked of the input method: whether typing goes through
  // it (the scripted editing keys then post key messages too) and where the
  // text is.
  bool TextInputEnabled() const { return textInput_; }
  Rect TextInputRect() const { return textInputRect_; }

 private:
  void Enqueue(uint32_t id, uintptr_t wParam, intptr_t lParam);
  // Shows the kept picture scaled into the client pixels, black around it.
  void DrawScaledPicture();

  std::function<void()> frameHook_;
  mutable std::mutex queueMutex_;
  std::deque<Message> queue_;
  int failCreate_ = kCreateOk;
  bool exists_ = false;
  bool visible_ = false;
  bool minimised_ = false;
  bool active_ = false;
  bool topmost_ = false;
  bool quitPosted_ = false;
  uint32_t style_ = 0;
  uint32_t exStyle_ = 0;
  int clientWidth_ = 0;
  int clientHeight_ = 0;
  Rect windowRect_;
  std::string titleUtf8_;
  std::vector<uint8_t> pixels_;
  int presents_ = 0;
  bool failScaled_ = false;
  bool scaled_ = false;
  int pictureWidth_ = 0;
  int pictureHeight_ = 0;
  Rect shown_;
  std::vector<uint8_t> picture_;
  int uploads_ = 0;
  Rect lastUpload_;
  int strip_ = 0;
  std::vector<uint8_t> overlay_;
  int overlayWidth_ = 0;
  int overlayHeight_ = 0;
  FullScreen fullScreen_ = FullScreen::kWindowed;
  DisplayMode fullScreenMode_;
  bool refuseFullScreen_ = false;
  bool textInput_ = false;
  Rect textInputRect_;
};

}  // namespace shiori::platform::headless
