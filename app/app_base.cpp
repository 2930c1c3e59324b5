/*
 * CAppBase is the first window hook, and it turns the window's messages into the application's
 * state. Destroy hides the window, posts the quit and marks the state destroyed. Activation moves
 * the state between active and inactive. When the application loses the focus in a full-screen
 * mode, the mode is kept in modeToRestore, the window drops to window mode and is minimised, and
 * minimisedFromFullScreen is set. An activation or a restore command then brings that mode back
 * once. While the state is APP_NONE, these display changes are skipped.
 */
#include "app/app_base.h"

#include "app/message_pump.h"
#include "app/shell/display_mode.h"
#include "app/shell/shell_service.h"
#include "app/single_instance.h"
#include "app/vom_base.h"
#include "app/window.h"
#include "input/key_codes.h"
#include "input/key_manager.h"
#include "platform/messages.h"

namespace shiori {

using namespace platform;

namespace {

// The engine's display mode, once the engine exists.
void SwitchDisplayMode(CAppBase& app, int mode) {
  // Before the engine exists there is no display mode to change, so the call does nothing.
  if (app.vom) app.vom->shell->SetDisplayMode(mode);
}

}  // namespace

CAppBase::CAppBase(Platform& p, RunOptions o) : platform(p), options(std::move(o)) {}

CAppBase::~CAppBase() {
  // The single-instance lock is given back here if the teardown did not.
  ReleaseSingleInstance(*this);
}

uint32_t CAppBase::Now() const {
  return coarseTimer ? platform.clock->TickCount() : platform.clock->MultimediaTime();
}

intptr_t CAppBase::OnMessage(IWindow*, uint32_t message, uintptr_t wParam, intptr_t) {
  switch (message) {
    // The window is hidden and given the popup style before the quit is posted. APP_DESTROYED also
    // ends the menu-loop wait below.
    case kWmDestroy:
      if (window) {
        window->Show(kSwHide);
        window->SetStyle(kWsPopup);
        const Rect r = platform.window->WindowRect();
        platform.window->SetPos(r.left, r.top, r.Width(), r.Height(), false);
      }
      platform.window->PostQuit(0);
      state = APP_DESTROYED;
      return 0;
    case kWmActivate:
      OnActivate(wParam);
      return 0;
    case kWmEraseBkgnd:
      if (!backgroundErased) {
        backgroundErased = true;
        return 0;
      }
      return 1;
    case kWmActivateApp:
      OnActivateApp(wParam);
      return 0;
    case kWmNcLButtonDown:
    case kWmNcLButtonDblClk:
      // A click or double click on the frame's system-menu area answers 1; every other frame click
      // answers 0.
      return wParam == kHtSysMenu ? 1 : 0;
    case kWmSysKeyUp:
      // Releasing Alt opens the menu for the keyboard, unless the shell takes that release itself.
      if (wParam == kVkMenu && vom && !vom->shell->ConsumeMenuKeyUp(kVkMenu))
        vom->shell->TrackMenuByKeyboard();
      return 0;
    case kWmSysCommand: {
      // The low four bits of a system command are masked off before it is compared.
      const uint32_t command = static_cast<uint32_t>(wParam) & 0xFFF0;
      if (command == kScScreenSave) return 1;
      // The flag is cleared before the switch, so a later activation does not restore the mode a
      // second time.
      if (command == kScRestore && platform.window->IsMinimised() && minimisedFromFullScreen &&
          state != APP_NONE) {
        minimisedFromFullScreen = 0;
        SwitchDisplayMode(*this, modeToRestore);
      }
      return 0;
    }
    case kWmExitMenuLoop:
      // Swallow the click that closed the menu: wait until it is released.
      while (state != APP_DESTROYED && keyManager && keyManager->IsPressed(KEY_OK)) {
        PumpOnce(*this, lastPumpTime);
      }
      return 0;
    default:
      return 0;
  }
}

void CAppBase::OnActivate(uintptr_t wParam) {
  const uint32_t how = LowWord(wParam);
  if (how == kWaInactive) {
    // The closing and destroyed states are never turned back into inactive or active.
    if (state != APP_NONE && state != APP_CLOSING && state != APP_DESTROYED) state = APP_INACTIVE;
    return;
  }
  if (state == APP_NONE) return;
  if (how == kWaActive && minimisedFromFullScreen && HighWord(wParam) == 0) {
    minimisedFromFullScreen = 0;
    if (window) window->Show(kSwRestore);
    SwitchDisplayMode(*this, modeToRestore);
  }
  if (state != APP_CLOSING && state != APP_DESTROYED) state = APP_ACTIVE;
}

void CAppBase::OnActivateApp(uintptr_t wParam) {
  if (state == APP_NONE || state == APP_DESTROYED) return;
  if (wParam) {
    appActive = 1;
    return;
  }
  appActive = 0;
  const int mode = vom ? vom->shell->CurrentDisplayMode() : kModeWindow;
  // This is skipped while a dialog is open or the application is closing. The 100 ms sleep comes
  // after the minimise and before the flag is set.
  if (IsFullScreenMode(mode) && dialogOpen == 0 && state != APP_CLOSING) {
    modeToRestore = mode;
    SwitchDisplayMode(*this, kModeWindow);
    if (window) window->Show(kSwMinimize);
    platform.clock->Sleep(100);
    minimisedFromFullScreen = 1;
  }
}

}  // namespace shiori
