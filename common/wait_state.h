// What the script is waiting for, as the engine's waitState holds it. The
// run step executes lines only while it is 0; whoever owns a wait clears it.
// Save files store the value as it is, so these numbers never change.
#pragma once

#include <cstdint>

namespace shiori {

inline constexpr uint32_t kWaitEffect = 1;        // a transition, effect, fade or held sound effect
inline constexpr uint32_t kWaitTime = 2;          // `wait`: a number of milliseconds
inline constexpr uint32_t kWaitPause = 4;         // `pause`: any click
inline constexpr uint32_t kWaitTextClick = 8;     // a click inside or after a text
inline constexpr uint32_t kWaitPage = 16;         // a click at the end of a page
inline constexpr uint32_t kWaitChoice = 32;       // a choice of the current window
inline constexpr uint32_t kWaitButton = 64;       // a scene button
inline constexpr uint32_t kWaitTyping = 128;      // a text being typed
inline constexpr uint32_t kWaitTitle = 4096;      // the return to the title, or a movie
inline constexpr uint32_t kWaitSoundFade = 8192;  // music or ambience fading out
// The backlog is open: the wait it replaced is kept aside until it closes.
inline constexpr uint32_t kWaitBacklog = 0x80000000u;

// The text waits a click, auto mode or skipping ends.
constexpr bool IsTextWait(uint32_t waitState) {
  return waitState == kWaitTextClick || waitState == kWaitPage;
}

// The waits in which a message window shows text or choices to the player:
// the save, load and backlog keys act only then.
constexpr bool IsTextOrChoiceWait(uint32_t waitState) {
  return IsTextWait(waitState) || waitState == kWaitChoice;
}

// The waits only the player's own pick ends (skipping passes every other).
constexpr bool IsChoiceOrButtonWait(uint32_t waitState) {
  return waitState == kWaitChoice || waitState == kWaitButton;
}

// Whether the typing tick runs: not while a text waits for its click or the
// backlog covers the window.
constexpr bool TypingMayRun(uint32_t waitState) {
  return !IsTextWait(waitState) && waitState != kWaitBacklog;
}

}  // namespace shiori
