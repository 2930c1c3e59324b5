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
  void PostQuit(int exitCode) override;
  void Present(const uint8_t* pixels, int pitch, const Rect& source, int targetX,
               int targetY) override;

  // Test controls.
  void FailCreateWith(int result) { failCreate_ = result; }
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
  bool Topmost() const { return topmost_; }
  uint32_t ExStyle() const { return exStyle_; }

 private:
  void Enqueue(uint32_t id, uintptr_t wParam, intptr_t lParam);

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
};

}  // namespace shiori::platform::headless
