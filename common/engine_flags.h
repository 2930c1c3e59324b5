// The flags through which the frame loop, the interpreter, the scene and the
// message windows hand control to one another. The engine core owns the one
// record and hands it by reference to whoever reads or sets them, so every
// part sees the same values at once.
#pragma once

#include <cstdint>

namespace shiori {

struct EngineFlags {
  // What the script waits for (common/wait_state.h); saved with the game.
  uint32_t waitState = 0;
  // How far skipping has gone (common/skip_state.h).
  int skipState = 0;
  // `mode`: 2 makes every script line a text line of its own.
  int textMode = 0;
  // The interpreter runs another line in this frame while it is 1.
  int runAgain = 0;
  // The script steps on every second frame; 1 makes the next frame step too.
  int stepToggle = 0;
  // Set while a script builds a scene that must not be shown half-built.
  int scenePending = 0;
  // 0 normal, 1 faded to black, 2 to white: the idle redraw rests meanwhile.
  int faded = 0;
};

}  // namespace shiori
