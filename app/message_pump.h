// One pass of the paced message pump, shared by the engine's pump and the
// application object's own (menu loop).
#pragma once

#include <cstdint>

namespace shiori {

class CAppBase;

// Handles at most one window message, then sleeps: 1 ms while active and
// within 33 ms of the previous pass (0 ms when later), 30 ms while inactive.
// `lastPumpEnd` is the caller's own record of the previous pass.
void PumpOnce(CAppBase& app, uint32_t& lastPumpEnd);

}  // namespace shiori
