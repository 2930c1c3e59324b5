#include "platform/headless/input_player.h"

#include "platform/messages.h"
#include "platform/scan_codes.h"

namespace shiori::platform::headless {

void InputPlayer::NextFrame() {
  ++frame_;
  while (next_ < events_.size() && events_[next_].frame <= frame_) Apply(events_[next_++]);
}

void InputPlayer::Apply(const ScriptedEvent& ev) {
  switch (ev.action) {
    case ScriptedAction::kKeyDown:
      input_.SetKey(ev.scanCode, true);
      if (ev.scanCode == scan::kF11) window_.PostMessage(kWmKeyDown, kVkF11, 0);
      if (ev.scanCode == scan::kReturn &&
          (input_.IsKeyDown(scan::kLeftAlt) || input_.IsKeyDown(scan::kRightAlt)))
        window_.PostMessage(kWmSysKeyDown, kVkReturn, 0);
      break;
    case ScriptedAction::kKeyUp:
      input_.SetKey(ev.scanCode, false);
      // Released keys that a real window also reports as key messages.
      if (ev.scanCode == scan::kEscape) window_.PostMessage(kWmKeyUp, kVkEscape, 0);
      if (ev.scanCode == scan::kReturn) window_.PostMessage(kWmKeyUp, kVkReturn, 0);
      if (ev.scanCode == scan::kLeftAlt || ev.scanCode == scan::kRightAlt)
        window_.PostMessage(kWmSysKeyUp, kVkMenu, 0);
      break;
    case ScriptedAction::kMove:
      input_.MovePointer({ev.x, ev.y});
      break;
    case ScriptedAction::kButtonDown:
      input_.MovePointer({ev.x, ev.y});
      input_.SetButton(ev.button, true);
      break;
    case ScriptedAction::kButtonUp:
      input_.SetButton(ev.button, false);
      break;
    case ScriptedAction::kWheel:
      window_.PostMessage(kWmMouseWheel,
                          MakeWParam(0, static_cast<uint32_t>(static_cast<uint16_t>(ev.delta))), 0);
      break;
    case ScriptedAction::kClose:
      window_.PostMessage(kWmClose, 0, 0);
      break;
    case ScriptedAction::kActivate:
      window_.Activate();
      break;
    case ScriptedAction::kDeactivate:
      window_.Deactivate();
      break;
    case ScriptedAction::kMinimise:
      window_.Minimise();
      break;
    case ScriptedAction::kRestore:
      window_.Restore();
      break;
    case ScriptedAction::kMaximise:
      window_.PostMessage(kWmSysCommand, kScMaximize, 0);
      break;
    case ScriptedAction::kAnswer:
      boxes_.QueueAnswer(ev.delta);
      break;
    case ScriptedAction::kMessage:
      window_.PostMessage(ev.message, ev.wParam, ev.lParam);
      break;
  }
}

}  // namespace shiori::platform::headless
