// Switching between the window and the two full-screen modes: the window's
// style and place, the mouse area, the menu bar, the presenter.
#include "app/shell/display_mode.h"

#include <string>

#include "app/app_base.h"
#include "app/screens/screens_service.h"
#include "app/shell/shell_service_impl.h"
#include "app/trace.h"
#include "app/window.h"
#include "common/captions.h"
#include "gfx/display_device.h"
#include "input/key_manager.h"
#include "platform/messages.h"
#include "save/system_settings.h"

namespace shiori {
namespace {

using platform::DisplayMode;
using platform::FullScreen;

// Style bits of the window mode, and the one bit full screen keeps.
constexpr uint32_t kWindowModeStyleBits = 0x80CB0000;
constexpr uint32_t kFullScreenStyleBits = 0x80000000;

// Direct3D インターフェースの作成に失敗しました。 (the scaled picture could not be made)
constexpr char kMsgScaledPresenterFailed[] =
    "Direct3D \x83"
    "C\x83\x93\x83^\x81[\x83t\x83"
    "F\x81[\x83X\x82\xCC\x8D\xEC\x90\xAC\x82\xC9"
    "\x8E\xB8\x94s\x82\xB5\x82\xDC\x82\xB5\x82\xBD\x81"
    "B";

}  // namespace

// The centred mode uses the resolution chosen from the display's modes. Every other mode uses
// needs_.desktopWidth and desktopHeight as they stand.
DisplayMode ShellServiceImpl::ScreenFor(int mode) const {
  if (mode == kModeFullCentred) return CentredModeResolution();
  DisplayMode desktop;
  desktop.width = needs_.desktopWidth;
  desktop.height = needs_.desktopHeight;
  return desktop;
}

void ShellServiceImpl::TraceMode(const DisplayMode& screen) {
  if (!needs_.trace.Enabled()) return;
  // Produces a line such as "mode 2 screen 1024x768 area 1024x768"; the area part appears only
  // when a key manager exists.
  std::string line = "mode " + std::to_string(needs_.presenter.displayMode);
  line.append(" screen ").append(std::to_string(screen.width)).append("x");
  line.append(std::to_string(screen.height));
  if (const CKeyManager* keys = needs_.app.keyManager) {
    line.append(" area ").append(std::to_string(keys->AreaWidth())).append("x");
    line.append(std::to_string(keys->AreaHeight()));
  }
  needs_.trace.Add("display", line);
}

int ShellServiceImpl::CurrentDisplayMode() const {
  return needs_.presenter.displayMode;
}

// The desktop size comes from the display unless needs_ gives a positive width. The first usable
// mode exactly kScreenWidth by kScreenHeight wins. Otherwise the smallest usable mode is taken,
// and with none, the desktop. UsableDisplayModes is always given the display's own desktop, not
// the override.
DisplayMode ShellServiceImpl::CentredModeResolution() const {
  platform::IDisplay& display = *needs_.app.platform.display;
  DisplayMode desktop = display.Desktop();
  if (needs_.desktopWidth > 0) {
    desktop.width = needs_.desktopWidth;
    desktop.height = needs_.desktopHeight;
  }
  const std::vector<DisplayMode> usable = UsableDisplayModes(display.Modes(), display.Desktop());
  for (const DisplayMode& mode : usable)
    if (mode.width == kScreenWidth && mode.height == kScreenHeight) return mode;
  // The list is sorted: the first is the smallest.
  return usable.empty() ? desktop : usable.front();
}

void ShellServiceImpl::PlaceWindowForMode() {
  CAppBase& app = needs_.app;
  if (!app.window) return;
  Presenter& presenter = needs_.presenter;
  platform::IWindow& os = *app.platform.window;
  const int mode = presenter.displayMode;
  const DisplayMode screen = ScreenFor(mode);
  // The mode-2 offsets centre the picture on the screen.
  app.window->SetOffsetX((screen.width - kScreenWidth) / 2);
  app.window->SetOffsetY((screen.height - kScreenHeight) / 2);
  presenter.offsetX = app.window->GetOffsetX();
  presenter.offsetY = app.window->GetOffsetY();
  if (IsFullScreenMode(mode)) {
    os.SetPos(0, 0, screen.width, screen.height, true);
    if (app.keyManager) {
      // Scaled mode lets the mouse cover the whole screen. Centred mode covers the picture plus
      // equal margins, which can be one pixel short of the screen: a 225-pixel margin gives
      // offsets of 112 and an area 224 wider than the picture.
      if (mode == kModeFullScaled)
        app.keyManager->SetMouseArea(screen.width, screen.height);
      else
        app.keyManager->SetMouseArea(kScreenWidth + 2 * presenter.offsetX,
                                     kScreenHeight + 2 * presenter.offsetY);
    }
  } else {
    const platform::Rect frame = os.FrameExtents();
    const int outerWidth = kScreenWidth + frame.left + frame.right;
    const int outerHeight = kScreenHeight + frame.top + frame.bottom;
    // A window larger than the desktop starts at its left or top edge.
    int freeX = screen.width - outerWidth;
    int freeY = screen.height - outerHeight;
    // A negative margin becomes 1, and 1 / 2 is 0, so a window too big for the desktop is placed
    // at the left or top edge.
    if (freeX < 0) freeX = 1;
    if (freeY < 0) freeY = 1;
    os.SetPos(freeX / 2, freeY / 2, outerWidth, outerHeight, false);
    if (app.keyManager) app.keyManager->SetMouseArea(kScreenWidth, kScreenHeight);
  }
  TraceMode(screen);
}

// Returns 1 only when the style actually changed, and then it places the window itself. Callers
// place the window only on 0, so placement happens once either way.
int ShellServiceImpl::ChangeStyle(uint32_t clearBits, uint32_t setBits) {
  CAppBase& app = needs_.app;
  if (!app.window) return 0;
  const uint32_t old = app.window->Style();
  const uint32_t style = (old & ~clearBits) | setBits;
  if (style == old) return 0;
  // The display settles before the window takes its new shape.
  app.platform.clock->Sleep(500);
  app.window->SetStyle(style);
  PlaceWindowForMode();
  return 1;
}

void ShellServiceImpl::RepaintWindow() {
  Presenter& presenter = needs_.presenter;
  platform::IWindow& os = *needs_.app.platform.window;
  // Only in centred mode. The top and bottom bands span the full width, while the left and right
  // bands run only between them, so the four rectangles do not overlap.
  if (presenter.displayMode == kModeFullCentred) {
    // Black around the picture: above, below, left and right of it.
    const platform::Rect client = os.ClientRect();
    const int left = presenter.offsetX, top = presenter.offsetY;
    const int right = left + kScreenWidth, bottom = top + kScreenHeight;
    os.FillBlack({0, 0, client.right, top});
    os.FillBlack({0, bottom, client.right, client.bottom});
    os.FillBlack({0, top, left, bottom});
    os.FillBlack({right, top, client.right, bottom});
  }
  presenter.Repaint();
}

void ShellServiceImpl::SetDisplayMode(int mode) {
  CAppBase& app = needs_.app;
  if (!app.window) return;
  Presenter& presenter = needs_.presenter;
  platform::IWindow& os = *app.platform.window;
  const int current = presenter.displayMode;
  if (mode == current) return;
  if (IsFullScreenMode(mode)) {
    // Moving between the two full-screen modes goes through window mode first, with a 100 ms
    // pause.
    if (IsFullScreenMode(current)) {
      SetDisplayMode(kModeWindow);
      app.platform.clock->Sleep(100);
    }
    const DisplayMode screen = ScreenFor(mode);
    const FullScreen kind =
        mode == kModeFullScaled ? FullScreen::kDesktop : FullScreen::kChangedMode;
    // On refusal nothing has changed yet: displayMode, settings and the menu bar keep their old
    // state.
    if (!os.SetFullScreen(kind, screen)) {
      needs_.trace.Add("display", "full screen refused");
      return;
    }
    // If the scaled presenter cannot be made, the screen goes back to windowed and a message is
    // shown. displayMode still holds the previous mode.
    if (mode == kModeFullScaled && !presenter.CreateScaledPresenter(screen.width, screen.height)) {
      os.SetFullScreen(FullScreen::kWindowed);
      app.platform.messageBox->Show(&os, kMsgScaledPresenterFailed, kCaptionVom, platform::kMbOk);
      return;
    }
    // Set only after both steps succeed, so the placement below computes the screen for the new
    // mode.
    presenter.displayMode = mode;
    // The bar leaves the window first, so that the picture gets the whole screen.
    AttachMenuBar(false);
    if (!ChangeStyle(kWindowModeStyleBits, kFullScreenStyleBits)) PlaceWindowForMode();
    if (os.IsMinimised()) os.Show(platform::kSwShowMaximized);
  } else if (mode == kModeWindow) {
    presenter.displayMode = kModeWindow;
    presenter.ReleaseScaledPresenter();
    // The desktop gets its own resolution back here.
    os.SetFullScreen(FullScreen::kWindowed);
    AttachMenuBar(true);
    if (!ChangeStyle(kFullScreenStyleBits, kWindowModeStyleBits)) PlaceWindowForMode();
  } else {
    // Any other mode value is ignored and nothing is saved.
    return;
  }
  // The settings record the mode only after a successful change.
  needs_.settings.displayMode = presenter.displayMode;
  needs_.screens.DisplayModeChanged();
  RepaintWindow();
}

void ShellServiceImpl::EnterSavedDisplayMode() {
  // The window starts centred with its menu bar; a saved full-screen mode
  // is entered from there.
  AttachMenuBar(true);
  PlaceWindowForMode();
  const int saved = needs_.settings.displayMode;
  // Only a saved full-screen mode triggers a switch; a saved window mode keeps the placement just
  // made.
  if (IsFullScreenMode(saved)) SetDisplayMode(saved);
}

void ShellServiceImpl::RestoreDesktop() {
  if (!IsFullScreenMode(needs_.presenter.displayMode)) return;
  needs_.presenter.ReleaseScaledPresenter();
  needs_.app.platform.window->SetFullScreen(FullScreen::kWindowed);
}

void ShellServiceImpl::MaximiseRequest() {
  // Maximising means the scaled full screen.
  if (CurrentDisplayMode() == kModeFullScaled) return;
  // From centred full screen, the window is restored first and there is a 100 ms pause before
  // going to scaled.
  if (CurrentDisplayMode() == kModeFullCentred) {
    SetDisplayMode(kModeWindow);
    needs_.app.platform.clock->Sleep(100);
  }
  SetDisplayMode(kModeFullScaled);
}

void ShellServiceImpl::LeaveFullScreen() {
  // A call made while one is already under way returns at once; the flag is cleared only after
  // SetDisplayMode returns.
  if (leavingFullScreen_) return;
  leavingFullScreen_ = true;
  SetDisplayMode(kModeWindow);
  leavingFullScreen_ = false;
}

void ShellServiceImpl::ToggleFullScreen() {
  // Ignored while the menu bar is tracking.
  if (menuBar_.tracking) return;
  if (IsFullScreenMode(CurrentDisplayMode())) {
    LeaveFullScreen();
  } else {
    MaximiseRequest();
  }
}

}  // namespace shiori
