// What the message windows do with text: a text line assembled and started,
// the empty line of text mode 2, the typing tick, the click and cancel
// handlers, the wait icons' tick, window selection, the reset and the
// window fades.
#pragma once

#include <string_view>

#include "common/wait_state.h"
#include "scene/message_context.h"

namespace shiori {

// The least time between two typed characters, by text speed 0-2 (ms);
// speed kShowAtOnceSpeed shows a whole text at once.
inline constexpr uint32_t kCharacterInterval[] = {90, 45, 16};
inline constexpr int kShowAtOnceSpeed = 3;

// A text line of the script (normalised by the loader).
void StartTextLine(MessageContext& ctx, std::string_view line);
// An empty script line (a line break in text mode 2).
void TextModeEmptyLine(MessageContext& ctx);
// One typing step (the frame loop calls it while kind 75 runs).
void TypingTick(MessageContext& ctx);
// The advance click or key; the cancel command.
void ClickText(MessageContext& ctx);
// What a click does to the wait (no system button): typing shown at once,
// a click or page wait passed, a choice or scene button taken. Auto mode,
// skipping and the wheel pass text waits through it.
void AdvanceWait(MessageContext& ctx);
// Skipping through the step that shows a window (effect kinds 1 and 2): the
// window's page cleared with its text home, pendingText empty, no wait.
void SkipWindowStep(MessageContext& ctx);
void CancelWindows(MessageContext& ctx);
// The wait icons' animation on the 33 ms tick: true with the rectangle drawn.
bool WaitIconTick(MessageContext& ctx, int& x, int& y, int& w, int& h);
// `>` with a window number already resolved.
void SelectCurrentWindow(MessageContext& ctx, int number);
// The reset step: every window home and hidden.
void ResetWindows(MessageContext& ctx);
// wndon (show true) / wndoff with a duration in ms (0 means 100).
void FadeCurrentWindow(MessageContext& ctx, bool show, int duration, int& stepToggle);
// `cls`: a window's page cleared and drawn empty.
void ClearWindow(MessageContext& ctx, int number);
// Whether any window is shown (the input dispatch asks).
bool AnyWindowShown(const MessageState& m);

}  // namespace shiori
