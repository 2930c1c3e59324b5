// How far skipping has gone, as the engine's skipState holds it.
#pragma once

namespace shiori {

inline constexpr int kSkipNotAllowed = 0;  // `skipdisable`
inline constexpr int kSkipAllowed = 1;     // allowed, not skipping
inline constexpr int kSkipRestOfText = 2;  // the rest of the current text shown at once
inline constexpr int kSkipCtrlHeld = 4;    // while Ctrl is held
inline constexpr int kSkipButton = 8;      // from the skip button until it is pressed again

// Whether texts, waits and effects are being skipped.
constexpr bool IsSkipping(int skipState) {
  return skipState == kSkipCtrlHeld || skipState == kSkipButton;
}

}  // namespace shiori
