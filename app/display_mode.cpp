/*
 * The display mode is switched between the window and the two full-screen modes, and the window's
 * shape follows it. SetDisplayMode asks the platform for full screen, makes or releases the scaled
 * presenter, and attaches or detaches the menu bar. It then calls ChangeStyle, or
 * PlaceWindowForMode when the style is unchanged, to set the picture offsets, the window rectangle
 * and the mouse area. The mode lives in presenter.displayMode and is copied into the settings. A
 * move from one full-screen mode to the other passes through window mode.
 */
#include "app/display_mode.h"

#include <string>

#include "app/app_base.h"
#include "common/captions.h"
#include "app/menu_bar.h"
#include "app/vom_base.h"
#include "app/window.h"
#include "gfx/display_device.h"
#include "input/key_manager.h"
#include "platform/messages.h"

namespace shiori {
namespace {

using platform::DisplayMode;
using platform::FullScreen;

// Direct3D インターフェースの作成に失敗しました。 (the scaled picture could not be made)
constexpr char kMsgScaledPresenterFailed[] =
    "Direct3D \x83" "C\x83\x93\x83^\x81[\x83t\x83" "F\x81[\x83X\x82\xCC\x8D\xEC\x90\xAC\x82\xC9"
    "\x8E\xB8\x94s\x82\xB5\x82\xDC\x82\xB5\x82\xBD\x81" "B";

// The screen the window covers in a mode: the changed resolution in mode 2,
// the desktop's otherwise.
DisplayMode ScreenFor(const CAppBase& app, int mode) {
  // Every mode other than the centred one uses the screen size recorded at startup.
  if (mode == kModeFullCentred) return CentredModeResolution(app);
  DisplayMode desktop;
  desktop.width = app.vom->startup.screenWidth;
  desktop.height = app.vom->startup.screenHeight;
  return desktop;
}

void TraceMode(CVomBase& vom, const DisplayMode& screen) {
  if (!vom.trace.Enabled()) return;
  std::string line = "mode " + std::to_string(vom.presenter.displayMode);
  line.append(" screen ").append(std::to_string(screen.width)).append("x");
  line.append(std::to_string(screen.height));
  if (vom.keyManager) {
    line.append(" area ").append(std::to_string(vom.keyManager->AreaWidth())).append("x");
    line.append(std::to_string(vom.keyManager->AreaHeight()));
  }
  vom.trace.Add("display", line);
}

}  // namespace

int CurrentDisplayMode(const CAppBase& app) {
  return app.vom ? app.vom->presenter.displayMode : kModeWindow;
}

bool IsFullScreenMode(int mode) {
  return mode == kModeFullScaled || mode == kModeFullCentred;
}

DisplayMode CentredModeResolution(const CAppBase& app) {
  DisplayMode desktop = app.platform.display->Desktop();
  // A startup size greater than 0 takes the place of the desktop's size when the list below offers
  // no usable mode.
  if (app.vom && app.vom->startup.screenWidth > 0) {
    desktop.width = app.vom->startup.screenWidth;
    desktop.height = app.vom->startup.screenHeight;
  }
  const std::vector<DisplayMode> usable =
      UsableDisplayModes(app.platform.display->Modes(), app.platform.display->Desktop());
  // A mode of exactly kScreenWidth x kScreenHeight is taken first.
  for (const DisplayMode& mode : usable)
    if (mode.width == kScreenWidth && mode.height == kScreenHeight) return mode;
  // The list is sorted: the first is the smallest.
  return usable.empty() ? desktop : usable.front();
}

void PlaceWindowForMode(CAppBase& app) {
  if (!app.vom || !app.window) return;
  CVomBase& vom = *app.vom;
  platform::IWindow& os = *app.platform.window;
  const int mode = vom.presenter.displayMode;
  const DisplayMode screen = ScreenFor(app, mode);
  // The mode-2 offsets centre the picture on the screen.
  app.window->SetOffsetX((screen.width - kScreenWidth) / 2);
  app.window->SetOffsetY((screen.height - kScreenHeight) / 2);
  vom.presenter.offsetX = app.window->GetOffsetX();
  vom.presenter.offsetY = app.window->GetOffsetY();
  if (IsFullScreenMode(mode)) {
    os.SetPos(0, 0, screen.width, screen.height, true);
    if (app.keyManager) {
      // The scaled mode gives the mouse the whole screen. The centred mode gives it the picture
      // plus both margins on each axis.
      if (mode == kModeFullScaled)
        app.keyManager->SetMouseArea(screen.width, screen.height);
      else
        app.keyManager->SetMouseArea(kScreenWidth + 2 * vom.presenter.offsetX,
                                     kScreenHeight + 2 * vom.presenter.offsetY);
    }
  } else {
    const platform::Rect frame = os.FrameExtents();
    const int outerWidth = kScreenWidth + frame.left + frame.right;
    const int outerHeight = kScreenHeight + frame.top + frame.bottom;
    // A window larger than the desktop starts at its left or top edge.
    int freeX = screen.width - outerWidth;
    int freeY = screen.height - outerHeight;
    // A negative free space becomes 1, so halving it places the window at 0. A desktop 1280 wide
    // and a window 1296 wide give -16, then 1, then x 0.
    if (freeX < 0) freeX = 1;
    if (freeY < 0) freeY = 1;
    os.SetPos(freeX / 2, freeY / 2, outerWidth, outerHeight, false);
    if (app.keyManager) app.keyManager->SetMouseArea(kScreenWidth, kScreenHeight);
  }
  TraceMode(vom, screen);
}

int ChangeStyle(CAppBase& app, uint32_t clearBits, uint32_t setBits) {
  if (!app.window) return 0;
  const uint32_t old = app.window->Style();
  // Clearing and setting the bits to get the same style returns 0 without the sleep, so callers
  // must place the window themselves.
  const uint32_t style = (old & ~clearBits) | setBits;
  if (style == old) return 0;
  // The display settles before the window takes its new shape.
  app.platform.clock->Sleep(500);
  app.window->SetStyle(style);
  PlaceWindowForMode(app);
  return 1;
}

void RepaintWindow(CVomBase& vom) {
  Presenter& presenter = vom.presenter;
  platform::IWindow& os = *vom.app.platform.window;
  // Only the centred mode has borders. The four fills cover the bands above, below, left and right
  // of the picture.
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

void SetDisplayMode(CAppBase& app, int mode) {
  if (!app.vom || !app.window) return;
  CVomBase& vom = *app.vom;
  platform::IWindow& os = *app.platform.window;
  const int current = vom.presenter.displayMode;
  if (mode == current) return;
  if (IsFullScreenMode(mode)) {
    if (IsFullScreenMode(current)) {
      SetDisplayMode(app, kModeWindow);
      app.platform.clock->Sleep(100);
    }
    const DisplayMode screen = ScreenFor(app, mode);
    const FullScreen kind = mode == kModeFullScaled ? FullScreen::kDesktop : FullScreen::kChangedMode;
    // A refused full screen, or a failed scaled presenter, returns before displayMode is set, so
    // the mode stays as it was.
    if (!os.SetFullScreen(kind, screen)) {
      vom.trace.Add("display", "full screen refused");
      return;
    }
    if (mode == kModeFullScaled && !vom.presenter.CreateScaledPresenter(screen.width, screen.height)) {
      os.SetFullScreen(FullScreen::kWindowed);
      app.platform.messageBox->Show(&os, kMsgScaledPresenterFailed, kCaptionVom, platform::kMbOk);
      return;
    }
    vom.presenter.displayMode = mode;
    // The bar leaves the window first, so that the picture gets the whole screen.
    vom.AttachMenuBar(false);
    // When the style is already right, ChangeStyle places nothing, so the window is placed here.
    if (!ChangeStyle(app, kWindowModeStyleBits, kFullScreenStyleBits)) PlaceWindowForMode(app);
    if (os.IsMinimised()) os.Show(platform::kSwShowMaximized);
  } else if (mode == kModeWindow) {
    vom.presenter.displayMode = kModeWindow;
    // The scaled presenter is released before the platform leaves full screen.
    vom.presenter.ReleaseScaledPresenter();
    // The desktop gets its own resolution back here.
    os.SetFullScreen(FullScreen::kWindowed);
    vom.AttachMenuBar(true);
    if (!ChangeStyle(app, kFullScreenStyleBits, kWindowModeStyleBits)) PlaceWindowForMode(app);
  } else {
    return;
  }
  vom.settings.displayMode = vom.presenter.displayMode;
  vom.DisplayModeChanged();
  RepaintWindow(vom);
}

void CVomBase::EnterSavedDisplayMode() {
  // The window starts centred with its menu bar; a saved full-screen mode
  // is entered from there.
  AttachMenuBar(true);
  PlaceWindowForMode(app);
  const int saved = settings.displayMode;
  // Only a saved full-screen mode needs a switch, because window mode was placed just above.
  if (IsFullScreenMode(saved)) SetDisplayMode(app, saved);
}

void AttachMenuBarForAlt(CAppBase& app) {
  if (app.vom) app.vom->TrackMenuByKeyboard();
}

}  // namespace shiori
