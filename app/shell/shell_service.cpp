// The shell service: the window's messages it answers, and its making.
#include "app/app_base.h"
#include "app/shell/shell_service_impl.h"
#include "platform/messages.h"

namespace shiori {

std::unique_ptr<ShellService> MakeShellService(const ShellServiceNeeds& needs) {
  return std::make_unique<ShellServiceImpl>(needs);
}

ShellServiceImpl::ShellServiceImpl(const ShellServiceNeeds& needs) : needs_(needs) {}

ShellServiceImpl::~ShellServiceImpl() {
  Release(menuBar_.picture);
}

// Close is the only message whose result is not 0: ConfirmExit gives 1 when the question is
// already up or declined and 0 once the window has been closed.
intptr_t ShellServiceImpl::OnMessage(uint32_t message, uintptr_t wParam) {
  using namespace platform;
  switch (message) {
    case kWmClose:
      return ConfirmExit();
    case kWmKeyUp:
      // An Escape release taken by the menu does not also leave full screen.
      if (ConsumeMenuKeyUp(static_cast<uint32_t>(wParam))) return 0;
      if (wParam == kVkEscape) LeaveFullScreen();
      return 0;
    case kWmKeyDown:
      if (wParam == kVkF11) ToggleFullScreen();
      return 0;
    case kWmSysKeyDown:
      if (wParam == kVkReturn) {
        // The Alt of Alt+Enter was not pressed for the menu.
        menuBar_.altUpPending = true;
        ToggleFullScreen();
      }
      return 0;
    case kWmCommand:
      // A command that arrives while one is running, for instance from a message pumped while a
      // dialog is open, is dropped, not run nested.
      if (!runningMenuCommand_) {
        runningMenuCommand_ = true;
        OnMenuCommand(LowWord(wParam));
        runningMenuCommand_ = false;
      }
      return 0;
    case kWmSysCommand: {
      // The low four bits are masked off before comparing with the maximise value.
      const uint32_t command = static_cast<uint32_t>(wParam) & 0xFFF0;
      if (command == kScMaximize) MaximiseRequest();
      return 0;
    }
    default:
      return 0;
  }
}

}  // namespace shiori
