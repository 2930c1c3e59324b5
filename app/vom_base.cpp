#include "app/vom_base.h"

#include "app/app_base.h"
#include "app/display_mode.h"
#include "app/frame_loop.h"
#include "app/shell_messages.h"
#include "app/sound/sound_service.h"
#include "app/window.h"
#include "common/captions.h"
#include "common/menu_ids.h"
#include "input/key_codes.h"
#include "input/key_manager.h"
#include "platform/messages.h"

namespace shiori {

using namespace platform;

CVomBase::CVomBase(CAppBase& a)
    : currentStep([](CVomBase& vom) { vom.ScriptResetStep(); }),
      app(a),
      presenter(a.platform, *a.drawRect) {
  trace.Enable(a.options.trace);
  sound = MakeSoundService({resources, settings, a.platform.audio.get(), *a.platform.messageBox,
                            *a.platform.clock, [&a] { return a.Now(); }, a.lipSync, skipState,
                            waitState, scene.sprites, *this});
}

CVomBase::~CVomBase() {
  Release(workBuffer);
  Release(menuBar.picture);
}

intptr_t CVomBase::OnMessage(IWindow*, uint32_t message, uintptr_t wParam, intptr_t) {
  switch (message) {
    case kWmDestroy:
      quitRequested = 1;
      return 0;
    case kWmActivate: {
      const uint32_t how = LowWord(wParam);
      if (how == kWaActive || how == kWaClickActive) {
        // The click that activated the window is not game input.
        while (keyManager && (keyManager->IsPressed(KEY_OK) || keyManager->IsPressed(KEY_CANCEL)) &&
               Pump()) {
        }
      }
      return 0;
    }
    case kWmPaint:
      if (!modeActive) presenter.Repaint();
      return 0;
    case kWmClose:
      return ConfirmExit();
    case kWmKeyUp:
      if (ConsumeMenuKeyUp(static_cast<uint32_t>(wParam))) return 0;
      if (wParam == kVkEscape) LeaveFullScreen();
      return 0;
    case kWmKeyDown:
      if (wParam == kVkF11) ToggleFullScreen();
      return 0;
    case kWmSysKeyDown:
      if (wParam == kVkReturn) {
        // The Alt of Alt+Enter was not pressed for the menu.
        menuBar.altUpPending = true;
        ToggleFullScreen();
      }
      return 0;
    case kWmCommand:
      if (!runningMenuCommand_) {
        runningMenuCommand_ = true;
        OnMenuCommand(LowWord(wParam));
        runningMenuCommand_ = false;
      }
      return 0;
    case kWmSysCommand: {
      const uint32_t command = static_cast<uint32_t>(wParam) & 0xFFF0;
      if (command == kScMaximize) MaximiseRequest();
      return 0;
    }
    case kWmSoundEnded:
      sound->OnSoundEnded(static_cast<int>(wParam));
      return 0;
    default:
      return 0;
  }
}

void CVomBase::MaximiseRequest() {
  // Maximising means the scaled full screen.
  if (CurrentDisplayMode(app) == kModeFullScaled) return;
  if (CurrentDisplayMode(app) == kModeFullCentred) {
    SetDisplayMode(app, kModeWindow);
    app.platform.clock->Sleep(100);
  }
  SetDisplayMode(app, kModeFullScaled);
}

void CVomBase::LeaveFullScreen() {
  if (leavingFullScreen_) return;
  leavingFullScreen_ = true;
  SetDisplayMode(app, kModeWindow);
  leavingFullScreen_ = false;
}

void CVomBase::ToggleFullScreen() {
  if (menuBar.tracking) return;
  if (IsFullScreenMode(CurrentDisplayMode(app))) {
    LeaveFullScreen();
  } else {
    MaximiseRequest();
  }
}

intptr_t CVomBase::ConfirmExit() {
  if (confirmingExit_) return 1;
  confirmingExit_ = true;
  int answer = RunConfirmDialog(1);
  if (answer == -1) {
    const int box =
        app.platform.messageBox->Show(window ? window->Handle() : nullptr, kMsgConfirmExit,
                                      kCaptionConfirm, kMbOkCancel | kMbIconQuestion);
    answer = box == kIdOk ? 1 : 0;
  }
  confirmingExit_ = false;
  if (answer != 1) return 1;
  CloseWithoutConfirmation(app);
  return 0;
}

void CVomBase::OnMenuCommand(uint32_t id) {
  switch (id) {
    case kMenuExit:
      app.platform.window->PostMessage(kWmClose, 0, 0);
      break;
    case kMenuContentVariant:
      contentVariant = contentVariant ? 0 : 1;
      // Kept in the settings, so that the next start comes up the same way.
      settings.contentVariant = contentVariant;
      ApplyContentVariant();
      break;
    case kMenuAbout:
      ShowAboutBox();
      break;
    case kMenuBackToTitle:
      if (menu.Enabled(kMenuBackToTitle)) ReturnToTitleFromMenu();
      break;
    case kMenuHomePage:
      OpenHomePage();
      break;
    default:
      break;
  }
}

}  // namespace shiori
