// The frame loop's own values: what the pump, the frame body and the input
// dispatch hand between passes.
#pragma once

#include <cstdint>
#include <vector>

namespace shiori {

struct FrameLoopState {
  // Passes of the message pump so far: the frames of scripted input, of
  // --frames and of --screenshot-at, modal loops included.
  uint64_t pumpPasses = 0;
  // Which of the --screenshot-at pictures were written.
  std::vector<bool> screenshotsTaken;
  uint32_t lastPumpEnd = 0;
  // The window went (1): every loop ends.
  int quitRequested = 0;
  // "タイトルに戻る" was chosen (1): the script step ends at once.
  int titleRequested = 0;
  // 1 while the frame body runs.
  int inFrame = 0;
  // The last 33 ms tick, engine clock.
  uint32_t lastTick = 0;
  // The pointer in game coordinates.
  int mouseX = 0;
  int mouseY = 0;
  // The content variant the menu and the script switch.
  int contentVariant = 0;
};

// How often each part of the frame ran (trace output and tests).
struct FrameCounters {
  uint64_t frameBodies = 0;
  uint64_t scriptSteps = 0;
  uint64_t frameTicks = 0;
  uint64_t typingTicks = 0;
  uint64_t notBuiltYet = 0;  // calls into parts not built yet
};

}  // namespace shiori
