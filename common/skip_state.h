// How far skipping has gone, as the engine's skipState holds it. The other
// values (0, 1, 2) are the text's own: no skip, a skip that just ended, the
// rest of the text shown at once.
#pragma once

namespace shiori {

inline constexpr int kSkipCtrlHeld = 4;  // while Ctrl is held
inline constexpr int kSkipButton = 8;    // from the skip button until it is pressed again

// Whether texts, waits and effects are being skipped.
constexpr bool IsSkipping(int skipState) {
  return skipState == kSkipCtrlHeld || skipState == kSkipButton;
}

}  // namespace shiori
