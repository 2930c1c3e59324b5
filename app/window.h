// CWindow: the engine's side of the top-level window. Its window procedure
// does no work itself: every message goes to the hook list, and the default
// handling runs only when no hook answered.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "platform/win_hook.h"

namespace shiori {

// What the window is created with.
struct WindowCreateRecord {
  int height = 720;
  int width = 1280;
  int y = 0;
  int x = 0;
  uint32_t style = 0;
  std::string title;  // Shift-JIS
  std::string className;
  uint32_t exStyle = 0;
};

// The window's style at start: a captioned popup with the system buttons.
inline constexpr uint32_t kStartupStyle = platform::kWsPopup | platform::kWsClipChildren |
                                          platform::kWsCaption | platform::kWsSysMenu |
                                          platform::kWsMinimizeBox | platform::kWsMaximizeBox;
static_assert(kStartupStyle == 0x82CB0000);

class CWindow {
 public:
  explicit CWindow(platform::IWindow& os) : os_(os) {}
  // Detaches the hooks; an OS window still open (start-up failed after
  // creating it) is closed without telling the hooks.
  virtual ~CWindow();
  CWindow(const CWindow&) = delete;
  CWindow& operator=(const CWindow&) = delete;

  // 0 on success, 1 when the window system cannot be set up, 2 when the
  // window cannot be created.
  virtual int Create(const WindowCreateRecord& record);

  // The window procedure: hooks first, then the default handling.
  intptr_t Deliver(uint32_t message, uintptr_t wParam, intptr_t lParam);
  // Destroys the OS window; the hooks see WM_DESTROY first, at once.
  void Destroy();

  void SetStyle(uint32_t style);
  void SetExStyle(uint32_t exStyle) { os_.SetExStyle(exStyle); }
  bool IsVisible() const { return os_.IsVisible(); }
  void Show(int command) { os_.Show(command); }
  void SetForeground() { os_.SetForeground(); }
  void SetFocus() { os_.SetFocus(); }
  platform::Rect GetClientRect() const { return os_.ClientRect(); }
  int GetOffsetX() const { return offsetX_; }
  int GetOffsetY() const { return offsetY_; }
  void SetOffsetX(int v) { offsetX_ = v; }
  void SetOffsetY(int v) { offsetY_ = v; }
  // Offsets that centre the 1280 x 720 picture on a screen of that size.
  void CentreOn(int width, int height);

  platform::IWindow* Handle() { return created_ ? &os_ : nullptr; }
  platform::IWindow& Os() { return os_; }
  platform::CWinHookList& Hooks() { return hooks_; }
  const WindowCreateRecord& Record() const { return record_; }
  uint32_t Style() const { return style_; }

  int centreVertically = 1;

 private:
  platform::IWindow& os_;
  bool created_ = false;
  bool attached_ = false;
  bool destroying_ = false;  // messages reach the hooks only after Create stored us
  WindowCreateRecord record_;
  uint32_t style_ = 0;
  int offsetX_ = 0;
  int offsetY_ = 0;
  platform::CWinHookList hooks_;
};

}  // namespace shiori
