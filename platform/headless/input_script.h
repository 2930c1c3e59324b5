// Scripted input for headless runs: a text file of timed events.
//
//   # comment
//   <ms> close                     ask to close the window (the close button)
//   <ms> activate | deactivate     the window gains or loses the focus
//   <ms> minimise | restore
//   <ms> key-up <key>              key released: escape, alt or a virtual-key number
//   <ms> wheel <delta>             one wheel turn, 120 per notch (negative: towards the player)
//   <ms> command <id>              a menu command
//   <ms> message <id> [<w> [<l>]]  any window message, numbers decimal or 0x-hex
//
// <ms> is the virtual clock time at which the event becomes due; events must
// come in time order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace shiori::platform::headless {

enum class ScriptedAction { kClose, kActivate, kDeactivate, kMinimise, kRestore, kMessage };

struct ScriptedEvent {
  uint32_t at = 0;
  ScriptedAction action = ScriptedAction::kMessage;
  uint32_t message = 0;
  uintptr_t wParam = 0;
  intptr_t lParam = 0;
};

struct InputScript {
  std::vector<ScriptedEvent> events;
  // Empty on success; otherwise "line N: what is wrong".
  std::string error;
};

InputScript ParseInputScript(std::string_view text);

}  // namespace shiori::platform::headless
