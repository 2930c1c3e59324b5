// Scripted input for headless runs: a plain-text file, one event per line.
// The format is described in docs/scripted-input.md.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace shiori::platform::headless {

enum class ScriptedAction {
  kKeyDown,     // key: scanCode
  kKeyUp,       // key: scanCode
  kMove,        // x, y
  kButtonDown,  // button, x, y
  kButtonUp,    // button
  kWheel,       // delta
  kClose,
  kActivate,
  kDeactivate,
  kMinimise,
  kRestore,
  kMessage,   // message, wParam, lParam
  kMaximise,  // the window manager's maximise request
  kAnswer,    // the answer (delta) for the next message box
  kType,      // text: committed by the input method
  kCompose,   // text: the input method's composition (empty: it ended)
};

struct ScriptedEvent {
  uint64_t frame = 0;
  ScriptedAction action = ScriptedAction::kMessage;
  uint8_t scanCode = 0;
  int button = 0;
  int x = 0;
  int y = 0;
  int delta = 0;
  uint32_t message = 0;
  uintptr_t wParam = 0;
  intptr_t lParam = 0;
  std::string text{};  // UTF-8
};

struct InputScript {
  // In the order they apply (stable for events of the same frame).
  std::vector<ScriptedEvent> events;
  // Empty on success; otherwise "LINE: reason".
  std::string error;
};

// Frames a tapped key or a click stays down.
inline constexpr uint64_t kTapFrames = 2;

InputScript ParseInputScript(std::string_view text);

}  // namespace shiori::platform::headless
