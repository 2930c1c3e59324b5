/*
 * Turns scripted events into device state and window messages. NextFrame advances the frame
 * counter and applies every loaded event that is due, in order. Apply sets keys, buttons and the
 * pointer on HeadlessInput, posts the messages a real window adds for some keys, the wheel,
 * closing and text, drives activation through the window's own methods, and queues message-box
 * answers. Events must be sorted by frame, as ParseInputScript leaves them, because NextFrame
 * stops at the first event not yet due.
 */
#include "platform/headless/input_player.h"

#include <string>

#include "platform/messages.h"
#include "platform/scan_codes.h"

namespace shiori::platform::headless {
namespace {

// The keys a text field edits with, which a real window reports as key
// messages while text input is on; otherwise the engine reads keys from
// the devices, and scripted runs stay as they were.
uint32_t EditingKeyOf(uint8_t scanCode) {
  // Both Enter keys map to return. Any other key gives 0, which means no key message is posted.
  switch (scanCode) {
    case scan::kBackspace:
      return kVkBack;
    case scan::kTab:
      return kVkTab;
    case scan::kReturn:
    case scan::kPadEnter:
      return kVkReturn;
    case scan::kDelete:
      return kVkDelete;
    case scan::kLeft:
      return kVkLeft;
    case scan::kRight:
      return kVkRight;
    case scan::kHome:
      return kVkHome;
    case scan::kEnd:
      return kVkEnd;
    default:
      return 0;
  }
}

// The input method puts its cursor at the end of what it composes.
uintptr_t CharactersOf(const std::string& utf8) {
  uintptr_t count = 0;
  // Counts UTF-8 code points by skipping continuation bytes (10xxxxxx): "aé" is three bytes but
  // counts as 2.
  for (const char c : utf8) count += (static_cast<uint8_t>(c) & 0xC0) != 0x80;
  return count;
}

}  // namespace

void InputPlayer::NextFrame() {
  ++frame_;
  while (next_ < events_.size() && events_[next_].frame <= frame_) Apply(events_[next_++]);
}

void InputPlayer::Apply(const ScriptedEvent& ev) {
  switch (ev.action) {
    case ScriptedAction::kKeyDown: {
      input_.SetKey(ev.scanCode, true);
      // Alt is read from the device state, so Alt+Return needs Alt held down by an earlier
      // key-down.
      const bool alt = input_.IsKeyDown(scan::kLeftAlt) || input_.IsKeyDown(scan::kRightAlt);
      if (ev.scanCode == scan::kF11) window_.PostMessage(kWmKeyDown, kVkF11, 0);
      // Alt+Return posts a system key and takes the else branch out, so no editing Return is
      // posted as well.
      if (ev.scanCode == scan::kReturn && alt) {
        window_.PostMessage(kWmSysKeyDown, kVkReturn, 0);
      } else if (const uint32_t key = EditingKeyOf(ev.scanCode);
                 key != 0 && window_.TextInputEnabled()) {
        // Editing keys post messages only while text input is on; with Alt held they go as system
        // keys.
        window_.PostMessage(alt ? kWmSysKeyDown : kWmKeyDown, key, 0);
      }
      break;
    }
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
    case ScriptedAction::kType:
      window_.PostText(kWmTextInput, 0, ev.text);
      break;
    case ScriptedAction::kCompose:
      // wParam carries the composition's length in characters, which is where the cursor sits.
      window_.PostText(kWmTextEditing, CharactersOf(ev.text), ev.text);
      break;
  }
}

}  // namespace shiori::platform::headless
